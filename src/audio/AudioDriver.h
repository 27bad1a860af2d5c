#pragma once
// The two faces of an audio device. Each driver is one object implementing both; the audio
// system opens a device through each of them in turn, so a second Open must be harmless.
// Every call reaches a driver under the audio system's lock; drivers take no lock of their own.
// Voice indices are handle - 1 and valid only from 0 to 49; a driver answers 1 for any other.

#include "audio/AudioError.h"
#include "audio/AudioTypes.h"

class AudioDeviceDriver {
 public:
  virtual ~AudioDeviceDriver() = default;
  virtual int GetCaps(AudioDeviceCaps* caps) = 0;
  // 0 when the device could open now.
  virtual int Ping() = 0;
  virtual int Open(AudioOpenRequest* request) = 0;
  virtual int Close() = 0;
  // The timer tick.
  virtual int Update() = 0;
};

class AudioVoiceDriver : public AudioDeviceDriver {
 public:
  using TimerCallback = void (*)(int periodMs);

  virtual int OpenVoices(int count) = 0;
  virtual int CloseVoices() = 0;
  virtual int SetTimerCallback(TimerCallback callback) = 0;
  virtual int SetTimerRate(int rate) = 0;
  virtual int SetMixerValue(int type, int value) = 0;
  virtual int CreateBuffer(VoiceData* data) = 0;
  virtual int ReleaseBuffer(VoiceData* data) = 0;
  virtual int WriteBuffer(VoiceData* data, uint32_t offset, uint32_t count) = 0;
  // Binds the record's buffer to the voice, at position 0 with the voice's frequency, volume
  // and panning.
  virtual int PrimeVoice(int index, VoiceData* data) = 0;
  // Starts, looping when the bound record has the loop flag.
  virtual int StartVoice(int index) = 0;
  // Stops and keeps the position.
  virtual int StopVoice(int index) = 0;
  virtual int SetVoicePosition(int index, uint32_t bytes) = 0;
  virtual int SetVoiceFrequency(int index, uint32_t hz) = 0;
  virtual int SetVoiceVolume(int index, int volume) = 0;    // 0..64
  virtual int SetVoicePanning(int index, int panning) = 0;  // 0..254, 128 centre
  virtual int GetVoicePosition(int index, uint32_t* bytes) = 0;
  virtual int GetVoiceFrequency(int index, uint32_t* hz) = 0;
  virtual int GetVoiceVolume(int index, int* volume) = 0;
  virtual int GetVoicePanning(int index, int* panning) = 0;
  // *stopped is nonzero when the voice is not playing.
  virtual int GetVoiceStatus(int index, int* stopped) = 0;
};

inline bool IsVoiceIndex(int index) { return index >= 0 && index < kAudioVoiceCount; }
