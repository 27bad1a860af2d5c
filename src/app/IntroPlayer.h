#pragma once
// The logo movies before the game: the publisher's (only when its file exists), the studio's
// and the product's, one after the other, each skipped by a click or Escape (a press and its
// release). The movies are plain files under the Data folder. An intro player without a movie
// player has finished.

#include "core/MemoryManager.h"

class MoviePlayer;
class Sound;
struct SoundChannel;

class IntroPlayer : public EngineObject {
 public:
  IntroPlayer() = default;
  virtual ~IntroPlayer() { Close(); }
  IntroPlayer(const IntroPlayer&) = delete;
  IntroPlayer& operator=(const IntroPlayer&) = delete;

  // Opens the first movie and starts it; false when neither the publisher's nor the studio's
  // movie opens (the program then ends).
  bool Start();
  // Once an application frame, between BeginScene and EndScene.
  void Update();
  // The next movie, or the end.
  void Next();
  // Deletes the movie player and gives the sound channel back.
  void Close();
  // Starts the open movie and places it on the 800 x 600 screen.
  void Layout();

  bool IsFinished() const { return player_ == nullptr; }
  int Stage() const { return stage_; }

 protected:
  // The player of the next movie on the intro's sound.
  virtual MoviePlayer* NewPlayer(Sound* sound, bool lowQuality);

 private:
  // Replaces the movie player with a new one and opens the movie of that stage.
  bool OpenStage(int stage);

  MoviePlayer* player_ = nullptr;
  SoundChannel* channel_ = nullptr;
  bool mousePressed_ = false;
  bool escapePressed_ = false;
  int stage_ = 0;
};
