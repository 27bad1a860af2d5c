// In-game movies: the cutscene player as the adventure frame and PlayMovie drive it.

#include "audio/SoundManager.h"
#include "core/GameClock.h"
#include "world/Game.h"

namespace {

// Screen messages of the "adventure" screen around a movie.
enum MovieMessage {
  kSubtitleBoxIn = 1,
  kSubtitleBoxOut = 2,
  kSubtitleBoxAtOnce = 4,
  kDrawerClose = 11,
  kDrawerAtOnce = 13,
};

}  // namespace

// True from the moment the movie is open, so also while it still waits for the scene's fade.
bool Game::CutscenePlaying() const { return cutscene_.IsOpen(); }

bool Game::CutsceneOpened() const { return cutscene_.IsOpen() && !cutscene_.IsStarted(); }

void Game::StartCutscene() { cutscene_.Start(); }

bool Game::UpdateCutscene() { return cutscene_.Update(); }

bool Game::StartMovie(const char* name, bool fade, SoundCallback* callback, void* data) {
  if (!fade) {
    // Play comes first: when it fails, the interface, dialogues, sounds and clock are left as they
    // were.
    if (!cutscene_.Play(name, callback, data)) return false;
    SendAdventure(kDrawerAtOnce, 0);
    SendAdventure(kSubtitleBoxAtOnce, cutscene_.HasSubtitles() ? 1 : 0);
    StopTopicDialogue();
    HideSimpleDialogue();
    SetMouseActive(false);
    StopNarration();
    if (g_SoundManager != nullptr) g_SoundManager->PauseAllSounds();
    if (g_gameClock != nullptr) g_gameClock->Pause();
    return true;
  }
  // Open loads the movie without starting it, which makes CutsceneOpened true until StartCutscene
  // runs.
  if (!cutscene_.Open(name, callback, data)) return false;
  SendAdventure(kDrawerClose);
  SendAdventure(cutscene_.HasSubtitles() ? kSubtitleBoxIn : kSubtitleBoxOut);
  StopTopicDialogue();
  HideSimpleDialogue();
  SetMouseActive(false);
  // Direction 0 fades out. Narration, sounds and clock are not touched here; RunMovieFadeFrame
  // stops them when the fade has ended.
  if (scene_ != nullptr) SceneStartFade(scene_, 0);
  return true;
}
