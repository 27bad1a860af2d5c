#pragma once
// The spoken remarks of the player character in one level: named speech sounds, each with an
// optional subtitle in the current text language. At most one plays at a time; each remembers
// whether it has been played, and single ones play only once.

#include <string>
#include <utility>
#include <vector>

#include "audio/SoundCallback.h"
#include "core/MemoryManager.h"

class Stream;
struct SoundChannel;

class Narration : public EngineObject {
 public:
  static constexpr int kTextSize = 100;

  char name[kTextSize] = {};
  char file[kTextSize] = {};  // in the level's Narration folder
  bool hasSubtitle = false;
  std::string subtitle;
  bool single = false;
  bool played = false;
};

class NarrationList : public EngineObject, public SoundCallback {
 public:
  NarrationList() = default;
  // Closes the channel, so that no finish notification reaches a deleted list.
  ~NarrationList() override;
  NarrationList(const NarrationList&) = delete;
  NarrationList& operator=(const NarrationList&) = delete;
  // A level record moves with its list: the narrations and the folder move, a channel stays
  // with the list that opened it, since its notification names that list.
  NarrationList(NarrationList&& other) noexcept
      : narrations_(std::move(other.narrations_)), folder_(std::move(other.folder_)) {}

  // "<folder>\<file>" through the file system; a missing file leaves the level without
  // narrations. The folder is where the sounds and subtitle files are looked for.
  void Load(const char* file, const char* folder);
  void Load(Stream& narrationsXml, const char* folder);
  // "<folder>\Narration\narration_<language>.xml"; "none" (any case) only clears. In the
  // texts "@" becomes the byte 0x94 and "^" a line break.
  void LoadSubtitles(const char* language);
  void LoadSubtitles(Stream& subtitlesXml);

  // The sound's length in seconds, or 0 when nothing was started: an unknown name, a single
  // narration already played, another one playing without `force`, or a sound that does not
  // open (the narration then stays unplayed).
  float Play(const char* name, bool force);
  bool IsPlaying() const;
  // Stops the sound, keeping the channel; its finish notification then hides the subtitle.
  void StopPlaying();
  // Closes the channel (level loads, back to the menu).
  void Stop();
  Narration* Find(const char* name);
  void ResetPlayed();

  // The save block: count, then per narration its name (16-bit length with the NUL, the
  // bytes, the NUL) and its played flag.
  bool Save(Stream& stream) const;
  // False, and nothing changed, when the block is cut short or a name is empty, longer than
  // the names narrations have, or not terminated. Unknown names are passed over.
  bool LoadState(Stream& stream);

  // The narration's sound has ended: its subtitle goes.
  void Notify(void* userData) override;

  int Count() const { return static_cast<int>(narrations_.size()); }
  Narration& At(int index) { return narrations_[static_cast<size_t>(index)]; }
  SoundChannel* Channel() const { return channel_; }

 private:
  // Closes the current channel; a subtitle it showed is hidden, since closing also cancels
  // the notification that would have hidden it.
  void CloseChannel();

  std::vector<Narration> narrations_;
  SoundChannel* channel_ = nullptr;
  bool subtitleShown_ = false;
  std::string folder_;
};

// The current level's list, published by the game while the level is current.
extern NarrationList* g_narrations;
