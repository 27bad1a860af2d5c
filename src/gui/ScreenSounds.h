#pragma once
// The interface sounds of one screen controller: a bank of channels filled when the screen
// opens, played by index when its widgets ask (Controller::PlaySound) and closed again when it
// closes. Indices come from screen files, so any index is safe to play.

#include "core/MemoryManager.h"

struct SoundChannel;

class ScreenSounds : public EngineObject {
 public:
  // The folder of the interface sound files.
  static constexpr const char* kFolder = "System\\Screens\\Sounds\\";

  ScreenSounds() = default;
  ~ScreenSounds();
  ScreenSounds(const ScreenSounds&) = delete;
  ScreenSounds& operator=(const ScreenSounds&) = delete;

  // Room for `n` entries, empty. Entries still open are closed first; the array is kept when
  // `n` equals the count, so a bank released and filled again allocates nothing.
  void Reserve(int n);
  // Opens the interface sound file (not streamed, Noise volume) as the next entry; a missing
  // file leaves a null entry. Beyond the reserved room nothing is opened.
  void Add(const char* file);
  // The current level's Fx sound of that name as the next entry (null without one).
  void AddGameSound(const char* name);
  // Plays entry i once. Null entries and indices outside the bank play nothing.
  void Play(int i);
  // Closes every entry and leaves it null; the count stays.
  void ReleaseAll();

  int Count() const { return count_; }
  SoundChannel* Entry(int i) const { return i >= 0 && i < count_ ? entries_[i] : nullptr; }

 private:
  void Append(SoundChannel* channel);

  SoundChannel** entries_ = nullptr;
  int capacity_ = 0;  // entries allocated
  int reserved_ = 0;  // entries the last Reserve asked for, at most the capacity
  int count_ = 0;
};
