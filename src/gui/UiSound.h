#pragma once
// One named interface sound, opened from the interface sound folder the first time it plays
// and kept open until released.

#include "core/MemoryManager.h"

struct SoundChannel;

class UiSound : public EngineObject {
 public:
  static constexpr int kNameSize = 100;

  UiSound() = default;
  ~UiSound() { Release(); }
  UiSound(const UiSound&) = delete;
  UiSound& operator=(const UiSound&) = delete;

  // Names the file for the next Play; nothing is opened.
  void SetName(const char* file);
  // Opens "System\Screens\Sounds\<file>" (not streamed, Noise volume) in place of what was
  // open; the file already loaded (any letter case) answers at once. True when a channel is
  // held.
  bool Load(const char* file);
  // Loads its own name first when nothing is loaded; a missing file plays nothing.
  void Play(bool loop);
  // Closes the channel; the next Play opens the file again.
  void Release();

  const char* Name() const { return name_; }
  SoundChannel* Channel() const { return channel_; }

 private:
  char name_[kNameSize] = {};
  bool loaded_ = false;
  SoundChannel* channel_ = nullptr;
};
