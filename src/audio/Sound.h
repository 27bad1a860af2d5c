#pragma once
// One playable sound bound to one voice of the audio system. Two kinds: SoundSample decodes the
// whole file at load, SoundStream decodes while it plays. Volumes are 0..64, panning 0..254
// with 128 in the centre. Sounds are used from the main thread; a stream's refill thread is its
// own business.

#include <atomic>

#include "audio/AudioSystem.h"
#include "audio/AudioTypes.h"
#include "audio/PcmSource.h"
#include "core/MemoryManager.h"
#include "core/Stream.h"

// Hears the decoded PCM of a streamed sound (lip sync). OnData runs on the refill thread, before
// the data is handed to the voice; a listener guards what it shares with the main thread.
class PcmListener {
 public:
  virtual ~PcmListener() = default;
  virtual void OnFormat(int rate, int bitsPerSample, bool stereo, int totalFrames) = 0;
  // `position` is the byte position of the data within the whole decoded sound.
  virtual void OnData(const void* pcm, int bytes, int position) = 0;
};

class Sound : public EngineObject {
 public:
  explicit Sound(AudioSystem* audio) : audio_(audio) {}
  virtual ~Sound() = default;
  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;

  // From an open engine stream, not owned. 0 or an AudioError.
  virtual int LoadFromStream(Stream* stream) = 0;
  // 0, or kAudioBadFile when the file cannot be opened or holds no decodable audio.
  virtual int Load(const char* name, bool packaged);
  // From a decoded source, which the sound owns from now on (and deletes on failure too).
  virtual int LoadFromSource(PcmSource* source) = 0;
  virtual void Unload() = 0;
  virtual void Play(bool loop) = 0;
  virtual void Stop() = 0;
  virtual void SetVolume(int volume);
  // Stops a playing sound where it is, for Resume.
  virtual void Pause();
  virtual void Resume() = 0;
  virtual bool IsPlaying() = 0;
  virtual bool IsActive() = 0;
  // Seconds played.
  virtual float GetTime() { return 0.0f; }
  virtual float GetLength() = 0;
  virtual void SetPanning(int panning) = 0;
  virtual void SetPcmListener(PcmListener*) {}
  virtual void PlayFrom(float) {}

  int Voice() const { return voice_; }
  // The volume last set, played or not.
  int Volume() const { return volume_; }
  VoiceData* Data() const { return data_; }

 protected:
  int BytesPerSecond() const { return (stereo_ ? 4 : 2) * rate_; }
  int FrameSize() const { return stereo_ ? 4 : 2; }
  // Opens the source of Load, or null.
  static PcmSource* OpenFile(const char* name, bool packaged);
  static PcmSource* OpenStream(Stream* stream);
  // Takes the source's format for LoadFromSource; kAudioBadFile, with the source deleted, when
  // there is no source or its rate is unusable.
  int TakeFormat(PcmSource* source);
  // A record of `length` bytes of 16-bit PCM in the sound's format, its loop the whole buffer,
  // made known to the audio system; `flags` adds kAudioLoop.
  void NewVoiceData(uint32_t length, uint16_t flags);
  // Stops the voice and gives back its record, its PCM and the voice itself.
  void ReleaseVoice();

  AudioSystem* audio_;
  int voice_ = 0;
  VoiceData* data_ = nullptr;
  PcmSource* source_ = nullptr;
  int rate_ = 0;
  bool stereo_ = false;
  float length_ = 0.0f;
  uint32_t pausedPosition_ = 0;
  // Atomic because a stream's refill thread reads them too.
  std::atomic<int> volume_{64};
  std::atomic<bool> paused_{false};
};
