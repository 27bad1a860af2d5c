/*
 * Plays the logo movies as numbered stages, with one movie player at a time on one shared sound
 * channel. Start opens the first stage, Update runs once a frame and calls Next when a movie ends
 * or is skipped, and Next opens the following stage or closes everything. A null player_ marks the
 * end.
 */
#include "app/IntroPlayer.h"

#include <string>

#include "RenderDX8/RenderDx8.h"
#include "RenderDX8/RendererGlobal.h"
#include "audio/SoundManager.h"
#include "core/Config.h"
#include "core/DiskFile.h"
#include "core/FileSystem.h"
#include "core/InputDevice.h"
#include "core/Math.h"
#include "movie/MoviePlayer.h"

namespace {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
constexpr int kLeftButton = 1;
constexpr int kEscape = 27;

const char* const kMovieNames[] = {"publisher.kmv", "studio.kmv", "Vorn.kmv"};

// Stages count from 1 to 3, so stage 2 takes kMovieNames[1], "studio.kmv".
std::string MoviePath(int stage) {
  char root[1024] = "";
  if (g_FileSystem != nullptr) g_FileSystem->GetRoot(root, sizeof root);
  return std::string(root) + "\\System\\Intro\\" + kMovieNames[stage - 1];
}

// A folder of that name does not count: a disk file never opens on one.
bool IsFile(const std::string& enginePath) {
  DiskFile file;
  return file.Open(enginePath.c_str(), kStreamRead);
}

}  // namespace

MoviePlayer* IntroPlayer::NewPlayer(Sound* sound, bool lowQuality) {
  return new MoviePlayer(sound, lowQuality);
}

bool IntroPlayer::OpenStage(int stage) {
  delete player_;
  player_ = NewPlayer(channel_ != nullptr ? channel_->sound : nullptr,
                      g_config != nullptr && g_config->lowQuality);
  // Cleared for each movie, so the press that skipped the last one does not skip this one too.
  mousePressed_ = false;
  escapePressed_ = false;
  return player_->Open(MoviePath(stage).c_str());
}

bool IntroPlayer::Start() {
  if (g_SoundManager != nullptr) channel_ = g_SoundManager->NewChannel(kSoundMovie, true);
  stage_ = IsFile(MoviePath(1)) ? 1 : 2;
  if (!OpenStage(stage_)) return false;
  if (g_renderer != nullptr) {
    g_renderer->SetRenderState(kStateLighting, 0);
    g_renderer->SetRenderState(kStateDepthWrite, 0);
    g_renderer->SetRenderState(kStateDepthTest, 0);
    g_renderer->SetSamplerState(kSamplerFilter, 0);
    // With world and view as identity, the movie is positioned directly in 800 x 600 screen units.
    Matrix4 identity;
    MatrixIdentity(identity);
    g_renderer->SetTransform(kTransformWorld, identity);
    g_renderer->SetTransform(kTransformView, identity);
    Matrix4 projection;
    MatrixOrtho(projection, 0.0f, 0.0f, static_cast<float>(kScreenWidth),
                static_cast<float>(kScreenHeight), -1.0f, 1.0f);
    g_renderer->SetTransform(kTransformProjection, projection);
  }
  Layout();
  return true;
}

void IntroPlayer::Layout() {
  if (player_ == nullptr) return;
  player_->Start(false, true);
  PlaceOnScreen(*player_);
}

void IntroPlayer::Update() {
  if (player_ == nullptr) return;
  player_->Update();
  const bool mouseDown = g_inputDevice != nullptr && g_inputDevice->IsButtonDown(kLeftButton);
  const bool escapeDown = g_inputDevice != nullptr && g_inputDevice->IsKeyDown(kEscape);
  if (mouseDown) mousePressed_ = true;
  if (escapeDown) escapePressed_ = true;
  // A skip takes effect on release: while the button is down, mousePressed_ and mouseDown are both
  // true and the movie stays; in the first update with it up, `keep` turns false.
  const bool keep = player_->IsPlaying() && (!mousePressed_ || mouseDown) &&
                    (!escapePressed_ || escapeDown);
  if (!keep) Next();
}

void IntroPlayer::Next() {
  if (stage_ >= 3) {
    Close();
    return;
  }
  // A movie that does not open is passed over by the next update: its player does not play.
  if (OpenStage(stage_ + 1)) Layout();
  // Advances even if the movie did not open, or the same stage would be tried again at each
  // update.
  ++stage_;
}

void IntroPlayer::Close() {
  // The player goes before the channel whose sound it was given. Both pointers end up null, so the
  // destructor can call this again after Next has.
  delete player_;
  player_ = nullptr;
  if (channel_ != nullptr && g_SoundManager != nullptr) g_SoundManager->CloseSound(channel_);
  channel_ = nullptr;
}
