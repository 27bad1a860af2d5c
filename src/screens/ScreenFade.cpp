/*
 * Runs a one-second fade to or from black on a stopwatch, one direction at a time. Starting a
 * fade-out turns the pointer off. DrawOut can lower the sound with the picture, and at the end it
 * turns the pointer back on and returns true once.
 */
#include "screens/ScreenFade.h"

#include "audio/SoundManager.h"
#include "gui/CursorManager.h"
#include "gui/FadeOverlay.h"

void ScreenFade::SetPointerActive(bool active) {
  if (g_cursorManager != nullptr) g_cursorManager->SetMouseActive(active);
}

void ScreenFade::StartOut(bool fadeSound) {
  fadingOut_ = true;
  fadingIn_ = false;
  done_ = false;
  fadeSound_ = fadeSound;
  stopwatch_.Restart();
  SetPointerActive(false);
}

void ScreenFade::StartIn() {
  fadingIn_ = true;
  fadingOut_ = false;
  done_ = false;
  stopwatch_.Restart();
}

void ScreenFade::Clear() {
  fadingOut_ = false;
  fadingIn_ = false;
  done_ = false;
}

bool ScreenFade::DrawOut() {
  if (!fadingOut_) return false;
  const float t = static_cast<float>(stopwatch_.Elapsed());
  // Only the draw after the one that reached 1.0 is due, so the finished fade is drawn once before
  // the caller acts.
  const bool due = done_;
  if (due) {
    fadingOut_ = false;
    SetPointerActive(true);
  } else if (fadeSound_ && g_SoundManager != nullptr) {
    // The frame that first sees the end may be past it: no volume below silence.
    g_SoundManager->SetFadeFactor(t < 1.0f ? 1.0f - t : 0.0f);
  }
  DrawFadeOverlay(t);
  // With kStays the flag stays set until the next start or Clear.
  if (due && doneFlag_ == DoneFlag::kToggles) {
    done_ = false;
  } else if (t >= 1.0f) {
    done_ = true;
  }
  return due;
}

void ScreenFade::DrawIn() {
  if (!fadingIn_) return;
  const float t = static_cast<float>(stopwatch_.Elapsed());
  DrawFadeOverlay(1.0f - t);
  if (t >= 1.0f) fadingIn_ = false;
}
