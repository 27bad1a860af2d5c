#pragma once
// The timed lines of one SRT subtitle file, shown through the game's subtitle service as the
// owner's clock (a movie's, a sound's) passes them. The files are a strict form of SubRip:
// every entry is exactly four lines (number, times, one line of text, an empty line that the
// last entry may leave out), the times in fixed columns.

#include <cstddef>
#include <string>
#include <vector>

#include "core/MemoryManager.h"

class Stream;

struct SubtitleEntry {
  float start = 0.0f;  // seconds
  float end = 0.0f;
  std::string text;  // UTF-8 as in the file
};

class SubtitleTrack : public EngineObject {
 public:
  // Through the package file system. True when the file was found; a missing file leaves the
  // track empty and inactive.
  bool Load(const char* path);
  bool Load(Stream& stream);
  // Replaces the entries with those of the data and starts the track from its first line.
  void Parse(const char* data, size_t size);
  // Shows the line due at `seconds` once, clears each line whose end has passed, and goes
  // inactive after the last one.
  void Update(float seconds);
  // Empty and inactive: nothing will be shown until the next Load.
  void Clear();

  bool IsActive() const { return active_; }
  int Count() const { return static_cast<int>(entries_.size()); }
  const SubtitleEntry& Entry(int index) const { return entries_[static_cast<size_t>(index)]; }
  int Current() const { return current_; }
  int Shown() const { return shown_; }

 private:
  std::vector<SubtitleEntry> entries_;
  int shown_ = -1;
  int current_ = 0;
  bool active_ = false;
};
