/*
 * Shows the configuration in the option widgets and writes their positions back on apply.
 * GetControlId records which widgets the screen has, OnOpen sets their positions, and Apply reads
 * back those that were recorded. ApplyDisplay changes only the configuration and reports whether
 * the display settings differ; ChangeDisplay then sets them on the renderer. Volumes go straight
 * to the sound manager and are handled even without a configuration. Cancel just closes the
 * screen, since nothing is stored before apply.
 */
#include "screens/OptionsController.h"

#include <cstring>

#include "RenderDX8/RenderDx8.h"
#include "RenderDX8/RendererGlobal.h"
#include "audio/SoundManager.h"
#include "core/Config.h"
#include "core/CopyCut.h"
#include "gui/Gui.h"
#include "platform/AsciiCase.h"
#include "platform/Window.h"
#include "world/GameServices.h"

namespace {

const ControlName kNames[] = {
    {"subtitle", OptionsController::kSubtitle},
    {"noise", OptionsController::kNoise},
    {"music", OptionsController::kMusic},
    {"speech", OptionsController::kSpeech},
    {"color", OptionsController::kColor},
    {"aliasing", OptionsController::kAliasing},
    {"screen", OptionsController::kScreen},
    {"tspeed", OptionsController::kTransSpeed},
    {"level", OptionsController::kLevel},
    {"apply", OptionsController::kApply},
    {"cancel", OptionsController::kCancel},
};

// Selector commands.
constexpr int kSetPosition = 0;
constexpr int kSetOptionCount = 2;

struct VolumeWidget {
  int id;
  int category;
};
const VolumeWidget kVolumes[] = {{OptionsController::kNoise, kSoundNoise},
                                 {OptionsController::kMusic, kSoundMusic},
                                 {OptionsController::kSpeech, kSoundSpeech}};
constexpr int kVolumeMax = 64;

// Anti-aliasing by position: none, 2, 4 and 8 samples.
const int kSamples[] = {0, 2, 4, 8};
// The transition speeds by position, compared as the stored 32-bit floats.
const float kTransSpeeds[] = {0.0033f, 0.0066f, 0.0132f};

constexpr int kFullScreenRefreshRate = 83;
constexpr int kTrueColor = 32;
constexpr int kHighColor = 16;

// The reverse of kSamples for showing a stored value: 8 and above give position 3, and a count
// without a position of its own, such as 6, gives 0.
int AliasingPosition(int samples) {
  if (samples >= 8) return 3;
  if (samples == 4) return 2;
  if (samples == 2) return 1;
  return 0;
}

// How many anti-aliasing choices the adapter offers, from its multisample mask.
int AliasingChoices(uint16_t mask) {
  // The highest of the three bits found decides: a mask of 0x0A has 0x08 set, which gives three
  // choices, none, 2 and 4 samples.
  if (mask & 0x80) return 4;
  if (mask & 0x08) return 3;
  if (mask & 0x02) return 2;
  return 1;
}

// Four bytes a pixel count as 32 bits, whatever depth the desktop reports.
int DesktopBits() {
  // Without an answer from the adapter the result is 0, and the colour widget then shows position
  // 0.
  if (g_renderer == nullptr || g_renderer->adapter() == nullptr) return 0;
  platform::GfxDisplayMode mode;
  if (g_renderer->adapter()->GetAdapterDisplayMode(&mode) != platform::kGfxOk) return 0;
  switch (mode.format) {
    case platform::kGfxFmtX8R8G8B8:
    case platform::kGfxFmtA8R8G8B8:
      return kTrueColor;
    case platform::kGfxFmtR8G8B8:
      return 24;
    default:
      return kHighColor;
  }
}

}  // namespace

OptionsController::OptionsController()
    : MenuController(kNames, static_cast<int>(sizeof(kNames) / sizeof(kNames[0]))) {}

int OptionsController::GetControlId(const char* name) {
  const int id = MenuController::GetControlId(name);
  // The bounds keep -1, the result for an unknown name, and ids past the bitset out of present_.
  if (id >= 0 && id < kMaxId) present_[id] = true;
  return id;
}

bool OptionsController::OnOpen() {
  for (const VolumeWidget& v : kVolumes) {
    const int volume = g_SoundManager != nullptr ? g_SoundManager->CategoryVolume(v.category) : 0;
    // Scales 0 to 64 down to positions 0 to 4, rounding down: 48 * 4 / 64 is 3, and Apply turns 3
    // back into 3 * 16 = 48.
    Send(v.id, kSetPosition, volume * (kVolumeSteps - 1) / kVolumeMax);
  }
  multisampleMask_ = g_renderer != nullptr ? g_renderer->GetMultisampleMask() : 0;
  // The count travels in the last argument, not in the one that carries a position.
  Send(kAliasing, kSetOptionCount, 0, AliasingChoices(multisampleMask_));
  if (g_config != nullptr) {
    const Config& c = *g_config;
    Send(kAliasing, kSetPosition, AliasingPosition(c.display.multisampleType));
    // A switch to a window stores a depth of 0, so a window shows the desktop's depth instead.
    const int bits = c.fullScreen ? c.display.bitsPerPixel : DesktopBits();
    Send(kColor, kSetPosition, bits == kTrueColor ? 1 : 0);
    Send(kScreen, kSetPosition, c.fullScreen ? 0 : 1);
    // A stored speed that matches neither of the first two shows as position 2.
    const int speed = c.transSpeed == kTransSpeeds[0] ? 0 : c.transSpeed == kTransSpeeds[1] ? 1 : 2;
    Send(kTransSpeed, kSetPosition, speed);
    Send(kLevel, kSetPosition, c.difficulty == 1 ? 1 : 0);
    Send(kSubtitle, kSetPosition, platform::EqualNoCase(c.subtitle, "none") ? 1 : 0);
  }
  FillBank({"mouse_over.mp3", "on_click.mp3", "options_close.mp3", "select_item.mp3"});
  spotLight_.Start();
  return true;
}

void OptionsController::OnClose() {
  spotLight_.Stop();
  ReleaseBank();
}

void OptionsController::OnCommand(int id, int value) {
  if (id != kApply && id != kCancel) return;
  if (value == 1 || value == 2) {
    spotLight_.SetOn(value);
  } else if (value == 0) {
    if (id == kApply) {
      Apply();
    } else {
      Pop();
    }
  }
}

void OptionsController::DrawOverlay() { spotLight_.Draw(); }

void OptionsController::Apply() {
  if (g_SoundManager != nullptr) {
    for (const VolumeWidget& v : kVolumes) {
      if (Has(v.id)) g_SoundManager->SetCategoryVolume(v.category, Position(v.id) * 16);
    }
  }
  if (g_config != nullptr) {
    Config& c = *g_config;
    bool changed = false;
    ApplyDisplay(changed);
    if (Has(kTransSpeed)) {
      const int speed = Position(kTransSpeed);
      // An answer outside the table leaves the stored speed alone.
      if (speed >= 0 && speed < 3) c.transSpeed = kTransSpeeds[speed];
    }
    if (Has(kLevel)) c.difficulty = Position(kLevel) == 1 ? 1 : 0;
    if (Has(kSubtitle)) {
      // Position 0 stores the suffix of the first language; with no languages the old value stays.
      if (Position(kSubtitle) != 0) {
        CopyCut(c.subtitle, sizeof(c.subtitle), "none");
      } else if (c.LanguageCount() > 0) {
        CopyCut(c.subtitle, sizeof(c.subtitle), c.Languages()[0].suffix);
      }
    }
    if (g_game != nullptr) g_game->ReloadTexts();
    if (changed) ChangeDisplay();
    // Written even when the new display could not be set: the window stays as it was, and
    // the choice stands for the next start.
    c.Save();
  }
  Pop();
}

void OptionsController::ApplyDisplay(bool& changed) {
  // Without the screen choice the mode stays; colour and aliasing follow only in full screen.
  Config& c = *g_config;
  const bool windowed = Has(kScreen) ? Position(kScreen) != 0 : !c.fullScreen;
  // Equal values mean a switch, as the two flags are opposites: windowed true with fullScreen true
  // leaves full screen.
  if (windowed == c.fullScreen) {
    // A mode switch takes no colour or aliasing choice with it.
    c.fullScreen = !windowed;
    if (c.fullScreen) {
      c.display.refreshRate = kFullScreenRefreshRate;
      c.display.bitsPerPixel = kTrueColor;
      c.fullDepth = kTrueColor;
      if (g_renderer != nullptr) g_renderer->FindDisplayMode(&c.display, true);
    } else {
      c.display.bitsPerPixel = 0;
    }
    changed = true;
    return;
  }
  if (!c.fullScreen) return;
  if (Has(kColor)) {
    const int depth = Position(kColor) == 1 ? kTrueColor : kHighColor;
    // Only a real difference sets changed, so applying the same depth does not set the display
    // again.
    if (depth != c.display.bitsPerPixel) {
      c.display.bitsPerPixel = depth;
      c.fullDepth = depth;
      changed = true;
    }
  }
  if (Has(kAliasing)) {
    const int position = Position(kAliasing);
    // A position outside the four means no anti-aliasing.
    const int samples = position >= 0 && position < 4 ? kSamples[position] : 0;
    if (samples != c.display.multisampleType) {
      c.display.multisampleType = samples;
      changed = true;
    }
  }
}

void OptionsController::ChangeDisplay() {
  // Apply calls this only with a configuration, so g_config is not tested here.
  if (g_renderer == nullptr) return;
  platform::WindowHandle* window = g_renderer->window();
  // The window is raised before the full-screen mode is set, but centred only after a windowed one
  // was set successfully.
  if (g_config->fullScreen) platform::RaiseWindowForFullScreen(window);
  if (g_renderer->SetDisplay(g_config->display) && !g_config->fullScreen) {
    platform::PlaceWindowCentred(window, Gui::kWidth, Gui::kHeight);
  }
}
