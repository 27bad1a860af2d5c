/*
 * Gives callers numbered devices and voice handles and passes the work to the driver of the open
 * device. Opening a device fills openDevice_ and openVoices_; OpenVoices then sizes the handle
 * table, and only after that can CreateVoice hand out handles. Sample data takes a separate path,
 * from CreateVoiceData to PlayVoice, which binds it to a voice and starts it. Failures come back
 * as AudioError codes, and a failed opening leaves the system closed.
 */
#include "audio/AudioSystem.h"

#include <cstring>

#include "audio/DirectSoundDriver.h"
#include "audio/NullAudioDriver.h"
#include "audio/SoundSample.h"
#include "audio/SoundStream.h"
#include "core/ScopedLock.h"

AudioSystem::AudioSystem(void* window) {
  DirectSoundDriver* directSound = DirectSoundDriver::Instance();
  directSound->SetWindow(window);
  // The array index is the device id and also the probing order, so DirectSound is tried before
  // the null driver. One object serves as both faces.
  devices_[0] = {directSound, directSound};
  NullAudioDriver* null = NullAudioDriver::Instance();
  devices_[1] = {null, null};
  deviceCount_ = 2;
}

AudioSystem::~AudioSystem() = default;

// Hands its argument back, so a failing path can clear the state and return its code in one
// statement. It closes no driver; that has to happen before.
int AudioSystem::Reset(int code) {
  deviceId_ = kNoAudioDevice;
  openDevice_ = nullptr;
  openVoices_ = nullptr;
  std::memset(voices_, 0, sizeof voices_);
  openedVoices_ = 0;
  return code;
}

int AudioSystem::GetAudioDeviceCaps(uint32_t deviceId, AudioDeviceCaps* caps) {
  if (caps == nullptr) return kAudioBadParameter;
  *caps = AudioDeviceCaps{};
  // The record has been reset by now, so a bad id leaves the caller with defaults and not with old
  // values.
  if (!IsRegistered(deviceId)) return kAudioBadDevice;
  const Device& d = devices_[deviceId];
  return d.device != nullptr ? d.device->GetCaps(caps) : d.voice->GetCaps(caps);
}

int AudioSystem::ProbeAudioDevice(uint32_t* deviceId) {
  if (deviceId == nullptr) return kAudioBadParameter;
  *deviceId = kProbeFailedDevice;
  // Probing is allowed only while no device is open; OpenAudioDevice relies on this by setting
  // deviceId_ last.
  if (deviceId_ != kNoAudioDevice) return kAudioBadCall;
  for (int i = 0; i < deviceCount_; ++i) {
    AudioDeviceDriver* driver = devices_[i].device != nullptr ? devices_[i].device : devices_[i].voice;
    if (driver->Ping() == kAudioOk) {
      *deviceId = static_cast<uint32_t>(i);
      return kAudioOk;
    }
  }
  return kAudioNoDevice;
}

int AudioSystem::OpenAudioDevice(AudioOpenRequest* request) {
  // Returns without Reset, which would forget the device that is open.
  if (deviceId_ != kNoAudioDevice) return kAudioBadCall;
  if (request == nullptr) return Reset(kAudioBadParameter);
  if (request->deviceId == kAnyAudioDevice) {
    // The probe writes the id it found into the request, where the lines below and the caller can
    // read it.
    int code = ProbeAudioDevice(&request->deviceId);
    if (code != kAudioOk) return Reset(code);
  }
  if (!IsRegistered(request->deviceId)) return Reset(kAudioBadDevice);
  openDevice_ = devices_[request->deviceId].device;
  openVoices_ = devices_[request->deviceId].voice;
  if (openDevice_ != nullptr) {
    int code = openDevice_->Open(request);
    if (code != kAudioOk) return Reset(code);
  }
  // Where both faces are one object this second open finds the device open already.
  int code = openVoices_->Open(request);
  if (code != kAudioOk) {
    // Undoes the first opening, so that no half-open device stays behind.
    if (openDevice_ != nullptr) openDevice_->Close();
    return Reset(code);
  }
  std::memset(voices_, 0, sizeof voices_);
  openedVoices_ = 0;
  deviceId_ = request->deviceId;
  return kAudioOk;
}

// Falls back once to the next id: when device 0 can't open, device 1 is tried with the same format
// and rate. The second attempt uses a fresh request, because the first may have been changed on
// the way.
bool AudioSystem::OpenAudio(uint32_t deviceId, uint16_t format, uint16_t rate) {
  AudioOpenRequest request;
  request.deviceId = deviceId;
  request.format = format;
  request.rate = rate;
  if (OpenAudioDevice(&request) == kAudioOk) {
    GetAudioDeviceCaps(deviceId_, &caps_);
    return true;
  }
  AudioOpenRequest next;
  next.deviceId = deviceId + 1;
  next.format = format;
  next.rate = rate;
  return OpenAudioDevice(&next) == kAudioOk;
}

int AudioSystem::CloseAudioDevice() {
  AudioDeviceDriver* device = openDevice_;
  AudioVoiceDriver* voices = openVoices_;
  deviceId_ = kNoAudioDevice;
  // The second face is closed only if the first closed without error. Where both are one object it
  // gets Close twice.
  if (voices != nullptr && voices->Close() == kAudioOk && device != nullptr) device->Close();
  return Reset(kAudioOk);
}

int AudioSystem::OpenVoices(int count) {
  ScopedLock lock(&lock_);
  if (openVoices_ == nullptr) return kAudioBadCall;
  // Earlier handles end here, even if the call fails below; then openedVoices_ stays 0 and
  // CreateVoice finds no slot.
  std::memset(voices_, 0, sizeof voices_);
  openedVoices_ = 0;
  // The table has room for 50 whatever the driver would accept.
  if (count < 0 || count > kAudioVoiceCount) return kAudioBadParameter;
  int code = openVoices_->OpenVoices(count);
  if (code == kAudioOk) openedVoices_ = count;
  return code;
}

int AudioSystem::CreateVoiceData(VoiceData* data) {
  ScopedLock lock(&lock_);
  if (data == nullptr) return kAudioBadParameter;
  int code = openVoices_ != nullptr ? openVoices_->CreateBuffer(data) : kAudioBadCall;
  if (code != kAudioOk) {
    // On failure the samples are freed here, so the caller must not free them again. They have to
    // come from the MemoryManager.
    MemoryManager::Free(data->pcm);
    data->pcm = nullptr;
  }
  return code;
}

int AudioSystem::DestroyVoiceData(VoiceData* data) {
  ScopedLock lock(&lock_);
  if (data == nullptr) return kAudioBadHandle;
  int code = openVoices_ != nullptr ? openVoices_->ReleaseBuffer(data) : kAudioBadCall;
  // The samples go whatever the driver answered, even with no device open; the code only reports
  // the driver's side.
  MemoryManager::Free(data->pcm);
  data->pcm = nullptr;
  return code;
}

int AudioSystem::WriteVoiceData(VoiceData* data, uint32_t offset, uint32_t count) {
  ScopedLock lock(&lock_);
  if (data == nullptr || data->pcm == nullptr) return kAudioBadHandle;
  if (count == 0) return kAudioBadParameter;
  if (openVoices_ == nullptr) return kAudioBadCall;
  return openVoices_->WriteBuffer(data, offset, count);
}

// Takes the lowest free slot; 0 marks a free one. Handles are slot + 1, so 0 is never a valid
// handle. With slots 0 and 2 taken, the next handle is 2.
int AudioSystem::CreateVoice(int* handle) {
  ScopedLock lock(&lock_);
  if (handle == nullptr) return kAudioBadParameter;
  for (int i = 0; i < openedVoices_; ++i) {
    if (voices_[i] == 0) {
      voices_[i] = static_cast<uint32_t>(i + 1);
      *handle = i + 1;
      return kAudioOk;
    }
  }
  return kAudioNoMemory;
}

int AudioSystem::DestroyVoice(int handle) {
  ScopedLock lock(&lock_);
  if (handle < 1 || handle > openedVoices_) return kAudioBadHandle;
  // Only the slot is freed. The driver isn't told, so a playing voice has to be stopped first.
  voices_[handle - 1] = 0;
  return kAudioOk;
}

int AudioSystem::PlayVoice(int handle, VoiceData* data) {
  ScopedLock lock(&lock_);
  if (data == nullptr) return kAudioBadHandle;
  int code = PrimeVoice(handle, data);
  // Priming applies the voice's previous frequency, so the data's own rate has to be set after it
  // and before the start.
  if (code == kAudioOk) code = SetVoiceFrequency(handle, data->rate);
  if (code == kAudioOk) code = StartVoice(handle);
  return code;
}

int AudioSystem::PlayVoiceAt(int handle, VoiceData* data, uint32_t position) {
  ScopedLock lock(&lock_);
  if (data == nullptr) return kAudioBadHandle;
  int code = PrimeVoice(handle, data);
  if (code == kAudioOk) code = SetVoiceFrequency(handle, data->rate);
  // Priming puts the voice at 0, so an earlier position would be lost.
  if (code == kAudioOk) code = SetVoicePosition(handle, position);
  if (code == kAudioOk) code = StartVoice(handle);
  return code;
}

// This and the calls below turn the handle into the driver's index and don't consult voices_.
// Handle 0 becomes index -1, which the driver answers with kAudioBadHandle; a handle already
// destroyed still reaches its voice.
int AudioSystem::PrimeVoice(int handle, VoiceData* data) {
  return WithVoices([&](AudioVoiceDriver* d) { return d->PrimeVoice(handle - 1, data); });
}
int AudioSystem::StartVoice(int handle) {
  return WithVoices([&](AudioVoiceDriver* d) { return d->StartVoice(handle - 1); });
}
int AudioSystem::StopVoice(int handle) {
  return WithVoices([&](AudioVoiceDriver* d) { return d->StopVoice(handle - 1); });
}
int AudioSystem::SetVoicePosition(int handle, uint32_t bytes) {
  return WithVoices([&](AudioVoiceDriver* d) { return d->SetVoicePosition(handle - 1, bytes); });
}
int AudioSystem::SetVoiceFrequency(int handle, uint32_t hz) {
  return WithVoices([&](AudioVoiceDriver* d) { return d->SetVoiceFrequency(handle - 1, hz); });
}
int AudioSystem::SetVoiceVolume(int handle, int volume) {
  return WithVoices([&](AudioVoiceDriver* d) { return d->SetVoiceVolume(handle - 1, volume); });
}
int AudioSystem::SetVoicePanning(int handle, int panning) {
  return WithVoices([&](AudioVoiceDriver* d) { return d->SetVoicePanning(handle - 1, panning); });
}
int AudioSystem::GetVoicePosition(int handle, uint32_t* bytes) {
  return WithVoices([&](AudioVoiceDriver* d) { return d->GetVoicePosition(handle - 1, bytes); });
}
int AudioSystem::GetVoiceStatus(int handle, int* stopped) {
  return WithVoices([&](AudioVoiceDriver* d) { return d->GetVoiceStatus(handle - 1, stopped); });
}

int AudioSystem::GetAudioErrorText(int code, char* buffer, int maxLength) {
  if (buffer == nullptr) return kAudioBadParameter;
  const char* text = AudioErrorText(code);
  int result = kAudioOk;
  if (text == nullptr) {
    // An unknown code still gives readable text, that of code 0, while the result reports the bad
    // parameter.
    text = AudioErrorText(0);
    result = kAudioBadParameter;
  }
  // strncpy fills the rest with zeros, so the buffer really has to hold maxLength bytes.
  if (maxLength > 0) std::strncpy(buffer, text, static_cast<size_t>(maxLength));
  return result;
}

// The caller owns the sound and returns it through DestroySound. An unknown kind gives null, which
// DestroySound accepts, since deleting null does nothing.
Sound* AudioSystem::CreateSound(int kind) {
  switch (kind) {
    case kSoundSample:
      return new SoundSample(this);
    case kSoundStream:
      return new SoundStream(this);
    default:
      return nullptr;
  }
}

void AudioSystem::DestroySound(Sound* sound) { delete sound; }
