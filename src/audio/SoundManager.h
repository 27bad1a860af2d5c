#pragma once
// The one audio service game code sees. It owns the audio system, hands out channels in four
// volume categories, opens sound files into them, starts them with an optional finish
// notification and delivers those notifications from PollFinishedSounds, once per adventure
// frame. Volumes are 0..64 everywhere; the category volumes live in the SOUND section of
// VORN.ini, read when the manager starts and written back when it is deleted.
//
// Everything runs on the main thread; the refill threads of streamed sounds never call the
// manager.

#include "audio/AudioSystem.h"
#include "audio/Sound.h"
#include "audio/SoundCallback.h"
#include "core/MemoryManager.h"

enum SoundCategory {
  kSoundMusic = 0,
  kSoundNoise = 1,
  kSoundSpeech = 2,
  kSoundMovie = 3,
  kSoundCategoryCount = 4,
};

// One pending finish notification; free when its callback is null.
struct SoundNotifyEntry {
  void* userData = nullptr;
  Sound* sound = nullptr;
  SoundCallback* callback = nullptr;
};

// The handle callers keep. The manager owns the storage; a channel is free when its sound is
// null, and its sound belongs to it until SoundManager::CloseSound.
struct SoundChannel {
  Sound* sound = nullptr;
  int volume = 0;                      // the channel's own volume, before any fade
  SoundNotifyEntry* notify = nullptr;  // the entry last registered for it
};

class SoundManager : public EngineObject, public SoundCallback {
 public:
  static constexpr int kChannelsPerCategory = 50;
  static constexpr int kNotifyEntries = 50;

  // Opens the first audio device that answers (the mute one last) for 16-bit stereo at
  // 44100 Hz, then reads the volumes and opens the voices. `window` goes to the DirectSound
  // driver (null: the foreground window).
  explicit SoundManager(void* window);
  // Writes the volumes back and closes the device. Channels still open are their owners' to
  // close before this.
  ~SoundManager() override;
  SoundManager(const SoundManager&) = delete;
  SoundManager& operator=(const SoundManager&) = delete;

  // False when no device could be opened; the program then does not start.
  bool IsReady() const { return ready_; }
  AudioSystem* Audio() const { return audio_; }

  // The first free channel of the category with an empty sound object (a stream when
  // `streamed`) at the category volume, for callers that load it themselves (the movie and
  // intro players). Null when all 50 are in use or the category is unknown.
  SoundChannel* NewChannel(int category, bool streamed);
  // A channel holding the named file, read through the package file system, not yet started.
  // Null when no channel is free or the file does not load.
  SoundChannel* OpenSound(const char* name, int category, bool streamed);
  // Cancels every notification still watching the channel's sound, then destroys the sound,
  // which frees the channel. Null and free channels are ignored.
  void CloseSound(SoundChannel* channel);
  // Plays once and registers `callback` to hear when the sound has stopped. False when all 50
  // entries are taken: the sound plays all the same, but nothing will be told.
  bool PlayWithCallback(SoundChannel* channel, SoundCallback* callback, void* userData);
  // Plays once and closes the channel when the sound has ended (fire and forget). False as
  // PlayWithCallback; the channel then stays open until closed some other way.
  bool PlayAndClose(SoundChannel* channel);
  // Delivers the notifications of sounds that have stopped, each once, in entry order. A
  // callback may close channels and register new notifications while this runs.
  void PollFinishedSounds();

  // Scales the live channels of the category by new / old (or sets them to the new volume when
  // the old one was 0).
  void SetCategoryVolume(int category, int volume);
  int CategoryVolume(int category) const;
  // Pause, resume and fades touch Music, Noise and Speech; movies keep playing at their volume.
  void PauseAllSounds();
  void ResumeAllSounds();
  // Plays every channel at trunc(channel volume * factor) without changing the channel
  // volumes; screen fades pass 0..1.
  void SetFadeFactor(float factor);
  // Channel volume = trunc(category volume * factor), applied to its sound: sounds that fade
  // with distance or direction.
  void SetChannelVolume(float factor, SoundChannel* channel, int category);
  // Plays every channel at its own volume again, ending a fade.
  void ReapplyVolumes();

  // Closes the channel given as user data: the end of a PlayAndClose sound.
  void Notify(void* userData) override;

 private:
  void ReadVolumes();
  void WriteVolumes();
  // Calls `apply` on every open channel of Music, Noise and Speech.
  template <class Apply>
  void ForEachGameChannel(Apply apply);

  AudioSystem* audio_ = nullptr;
  bool ready_ = false;
  int categoryVolume_[kSoundCategoryCount] = {};
  SoundChannel channels_[kSoundCategoryCount][kChannelsPerCategory];
  SoundNotifyEntry notifications_[kNotifyEntries];
};

// The program's sound manager, published by the shell from start-up to shut-down.
extern SoundManager* g_SoundManager;

// Start-up: installs the MPEG decoder as the sounds' source opener (unless one is installed),
// creates the manager on the game window and publishes it in g_SoundManager. False when it did
// not start; the manager stays published so that DestroySoundManager still runs.
bool CreateSoundManager(void* window);
// Shut-down: deletes the manager (which writes the SOUND section of VORN.ini), clears
// g_SoundManager and removes the opener that CreateSoundManager installed.
void DestroySoundManager();
