#pragma once
// The device layer between the sounds and the audio drivers: opens one device, numbers its
// voices with handles (index + 1; 0 is no voice) and forwards every buffer and voice call to the
// device's driver under one lock, so the main thread and the refill threads of streamed sounds
// may call it at the same time. Opening, closing and reading capabilities happen on the main
// thread at start-up and shut-down and take no lock.

#include <cstdint>

#include "audio/AudioDriver.h"
#include "audio/AudioError.h"
#include "audio/AudioTypes.h"
#include "core/MemoryManager.h"
#include "core/ScopedLock.h"
#include "platform/Threads.h"

class Sound;

enum SoundKind { kSoundSample = 1, kSoundStream = 2 };

class AudioSystem : public EngineObject {
 public:
  static constexpr int kMaxDevices = 8;

  // `window` is handed to the DirectSound driver for its cooperative level (null: the
  // foreground window). Registers device 0, DirectSound, and device 1, the mute null driver.
  explicit AudioSystem(void* window = nullptr);
  // The owner closes the device first.
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  int GetAudioDeviceCaps(uint32_t deviceId, AudioDeviceCaps* caps);
  int ProbeAudioDevice(uint32_t* deviceId);
  int OpenAudioDevice(AudioOpenRequest* request);
  // Tries `deviceId`, then the next device; reads the capabilities of the one that opened.
  bool OpenAudio(uint32_t deviceId, uint16_t format, uint16_t rate);
  int CloseAudioDevice();
  uint32_t OpenDeviceId() const { return deviceId_; }
  const AudioDeviceCaps& OpenedCaps() const { return caps_; }

  int OpenVoices(int count);
  int CreateVoiceData(VoiceData* data);
  int DestroyVoiceData(VoiceData* data);
  int WriteVoiceData(VoiceData* data, uint32_t offset, uint32_t count);
  int CreateVoice(int* handle);
  int DestroyVoice(int handle);

  // Prime, frequency = the record's rate, start; the first failing step's code.
  int PlayVoice(int handle, VoiceData* data);
  // As PlayVoice, with the cursor moved to `position` before the start, all under the lock,
  // so the mixer never plays a chunk from 0 first.
  int PlayVoiceAt(int handle, VoiceData* data, uint32_t position);
  int PrimeVoice(int handle, VoiceData* data);
  int StartVoice(int handle);
  int StopVoice(int handle);
  int SetVoicePosition(int handle, uint32_t bytes);
  int SetVoiceFrequency(int handle, uint32_t hz);
  int SetVoiceVolume(int handle, int volume);
  int SetVoicePanning(int handle, int panning);
  int GetVoicePosition(int handle, uint32_t* bytes);
  // *stopped is nonzero when the voice has stopped.
  int GetVoiceStatus(int handle, int* stopped);

  // Copies the code's text (strncpy-like, at most `maxLength` bytes). An unknown code copies the
  // text of 0 and returns 2.
  static int GetAudioErrorText(int code, char* buffer, int maxLength);

  // A new empty sound bound to this system: kSoundSample or kSoundStream; null otherwise.
  Sound* CreateSound(int kind);
  void DestroySound(Sound* sound);

  // The lock around every driver call; a sound holds it over a sequence that must not be split.
  platform::CriticalSection* Lock() { return &lock_; }

 private:
  struct Device {
    AudioDeviceDriver* device;
    AudioVoiceDriver* voice;
  };

  int Reset(int code);
  // Runs one driver call under the lock. The voice calls leave the handle check to the driver,
  // which refuses any index outside its voices, the -1 of a sound that got no voice included.
  template <class Call>
  int WithVoices(Call call) {
    ScopedLock lock(&lock_);
    if (openVoices_ == nullptr) return kAudioBadCall;
    return call(openVoices_);
  }
  bool IsRegistered(uint32_t deviceId) const { return deviceId < static_cast<uint32_t>(deviceCount_); }

  Device devices_[kMaxDevices] = {};
  int deviceCount_ = 0;
  uint32_t deviceId_ = kNoAudioDevice;
  AudioDeviceDriver* openDevice_ = nullptr;
  AudioVoiceDriver* openVoices_ = nullptr;
  uint32_t voices_[kAudioVoiceCount] = {};
  int openedVoices_ = 0;
  AudioDeviceCaps caps_;
  platform::CriticalSection lock_;
};
