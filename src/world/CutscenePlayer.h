#pragma once
// Plays a level movie full-screen with its soundtrack and its subtitle track, lets the player
// skip it (a full click or Escape), unlocks the notebook note that belongs to it and tells its
// caller when it has ended. Movies are plain files under "<root>\<level>\Movie"; their
// subtitles "<level>\Movie\<movie>_<language>.srt" come through the package file system.

#include <string>

#include "core/MemoryManager.h"
#include "world/SubtitleTrack.h"

class MoviePlayer;
class Sound;
class SoundCallback;
struct SoundChannel;

class CutscenePlayer : public EngineObject {
 public:
  CutscenePlayer() = default;
  // Closes a movie still open without telling its caller.
  virtual ~CutscenePlayer();
  CutscenePlayer(const CutscenePlayer&) = delete;
  CutscenePlayer& operator=(const CutscenePlayer&) = delete;

  void SetFolder(const char* levelFolder);
  // Ends any movie still open, then opens `name` without starting it. When the movie cannot
  // be opened (or no Movie channel is free) the callback is told at once and the result is
  // false.
  bool Open(const char* name, SoundCallback* callback, void* data);
  // Starts the open movie and places it: 600 x 300 fills 800 x 400 at (0, 100), other sizes
  // are centred unscaled on the 800 x 600 screen.
  void Start();
  // Open, then Start.
  bool Play(const char* name, SoundCallback* callback, void* data);
  void SetPosition(float x, float y);
  // Once an adventure frame while a movie is open: draws it, watches for a skip and shows the
  // subtitles on the movie's clock. True when the movie ended in this update.
  bool Update();
  // Closes the movie, unlocks its note and tells the caller; nothing without a movie.
  void End();
  // Closes the movie without unlocking or telling anyone.
  void Close();

  float GetDuration() const;
  float GetTime() const;
  bool IsOpen() const { return player_ != nullptr; }
  bool IsStarted() const { return player_ != nullptr && started_; }
  bool HasSubtitles() const { return track_.IsActive(); }
  const SubtitleTrack& Track() const { return track_; }
  const char* NoteKey() const { return noteKey_.c_str(); }
  const char* Folder() const { return folder_.c_str(); }

  // "level_01\Movie\end_movie_en.srt" gives "Movie\end_movie": after the first backslash, cut
  // at the last "_", each doubled backslash made single.
  static std::string NoteKeyOf(const std::string& subtitlePath);
  // "<level>\Movie\<name without its last four characters>_<language>.srt"; names shorter
  // than four characters are kept whole.
  static std::string SubtitlePathOf(const char* levelFolder, const char* name,
                                    const char* language);

 protected:
  virtual MoviePlayer* NewPlayer(Sound* sound, bool lowQuality);
  // Notebook::UnlockBySubtitle (key, 1), defined beside the notebook (Notebook.cpp).
  virtual void UnlockNote(const char* key);

 private:
  SubtitleTrack track_;
  MoviePlayer* player_ = nullptr;
  SoundCallback* callback_ = nullptr;
  void* data_ = nullptr;
  SoundChannel* channel_ = nullptr;
  std::string folder_;
  bool skipRequested_ = false;
  bool started_ = false;
  std::string noteKey_;
};
