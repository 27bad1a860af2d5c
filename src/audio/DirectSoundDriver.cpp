#include "audio/DirectSoundDriver.h"

#include <cmath>
#include <cstring>

#include "platform/Clock.h"
#include "platform/SoundMixer.h"

namespace {

const AudioDeviceCaps kCaps = {0, "DirectSound", 0x0FFF};

constexpr uint32_t kMaxPosition = 1048576;
constexpr uint32_t kMinFrequency = 512;
constexpr uint32_t kMaxFrequency = 524288;

}  // namespace

DirectSoundDriver* DirectSoundDriver::Instance() {
  static DirectSoundDriver driver;
  return &driver;
}

DirectSoundDriver::DirectSoundDriver() = default;

DirectSoundDriver::~DirectSoundDriver() { Close(); }

int DirectSoundDriver::GetCaps(AudioDeviceCaps* caps) {
  if (caps == nullptr) return kAudioBadParameter;
  *caps = kCaps;
  return kAudioOk;
}

int DirectSoundDriver::Ping() {
  platform::SoundDevice* device = platform::SoundDevice::Create();
  if (device == nullptr) return kAudioNoDevice;
  device->Release();
  return kAudioOk;
}

int DirectSoundDriver::Open(AudioOpenRequest* request) {
  if (request == nullptr) return kAudioBadParameter;
  if (device_ != nullptr) return kAudioOk;
  // The window would set the cooperative level; the mixer shares the output with no one.
  platform::SoundDevice* device = platform::SoundDevice::Create();
  if (device == nullptr) return kAudioNoDevice;

  bool stereo = false;
  bool sixteenBit = false;
  device->GetCaps(&stereo, &sixteenBit);
  request->rate = 44100;
  if (!stereo) request->format &= static_cast<uint16_t>(~kAudioStereo);
  if (!sixteenBit) request->format &= static_cast<uint16_t>(~kAudio16Bit);
  int channels = (request->format & kAudioStereo) ? 2 : 1;
  int bits = (request->format & kAudio16Bit) ? 16 : 8;
  int rate = 44100;
  while (!device->SetPrimaryFormat(channels, rate, bits)) {
    if (request->rate <= 11025) {
      device->Release();
      return kAudioNoDevice;
    }
    request->rate = static_cast<uint16_t>(request->rate / 2);
    rate /= 2;
  }
  device->Start();
  device_ = device;

  lastTick_ = platform::TickCount();
  accumulatedMs_ = 0;
  BuildVolumeTable(96);
  BuildPanTable();
  std::memset(voiceBuffer_, 0, sizeof voiceBuffer_);
  return kAudioOk;
}

int DirectSoundDriver::Close() {
  if (device_ == nullptr) return kAudioOk;
  ReleaseVoiceBuffers();
  device_->Close();
  device_->Release();
  device_ = nullptr;
  return kAudioOk;
}

int DirectSoundDriver::Update() {
  uint32_t now = platform::TickCount();
  accumulatedMs_ += now - lastTick_;
  if (accumulatedMs_ >= periodMs_) {
    accumulatedMs_ -= periodMs_;
    if (timerCallback_ != nullptr) timerCallback_(static_cast<int>(periodMs_));
  }
  lastTick_ = now;
  return kAudioOk;
}

int DirectSoundDriver::OpenVoices(int count) {
  return count >= 0 && count <= kAudioVoiceCount ? kAudioOk : kAudioBadParameter;
}

void DirectSoundDriver::ReleaseVoiceBuffers() {
  for (platform::SoundBuffer*& buffer : voiceBuffer_) {
    if (buffer != nullptr) {
      buffer->Stop();
      buffer->Release();
      buffer = nullptr;
    }
  }
}

int DirectSoundDriver::CloseVoices() {
  ReleaseVoiceBuffers();
  return kAudioOk;
}

int DirectSoundDriver::SetTimerCallback(TimerCallback callback) {
  if (callback == nullptr) return kAudioOk;
  if (timerCallback_ == nullptr) {
    lastTick_ = platform::TickCount();
    accumulatedMs_ = 0;
  }
  timerCallback_ = callback;
  return kAudioOk;
}

int DirectSoundDriver::SetTimerRate(int rate) {
  if (rate < 32 || rate > 255) return kAudioBadParameter;
  periodMs_ = static_cast<uint32_t>(5000 / (2 * rate));
  return kAudioOk;
}

int DirectSoundDriver::SetMixerValue(int type, int value) {
  if (type == 1 && value <= 256) BuildVolumeTable(value);
  return type >= 1 && type <= 5 ? kAudioOk : kAudioBadParameter;
}

void DirectSoundDriver::BuildVolumeTable(int /*range*/) {
  // The attenuation curve is fixed; the range argument of the mixer value is accepted as given.
  volumeTable_[0] = platform::kSoundSilence;
  for (int v = 1; v <= 64; ++v) volumeTable_[v] = -3000 * (64 - v) / 64;
}

void DirectSoundDriver::BuildPanTable() {
  for (int k = 0; k < 256; ++k) {
    int value;
    if (k <= 27) {
      value = -10000;
    } else if (k <= 127) {
      int x = (63 * k - 1764) / 100 + 1;
      int t = static_cast<int>(std::trunc(1666.6666666666667 * std::log2(static_cast<double>(x))));
      value = -2000 + (2000 * t) / 10000;
    } else if (k == 128) {
      value = 0;
    } else if (k <= 228) {
      int x = (14301 - 63 * k) / 99 + 1;
      int t = static_cast<int>(std::trunc(1666.6666666666667 * std::log2(static_cast<double>(x))));
      value = 2000 - (2000 * t) / 10000;
    } else {
      value = 10000;
    }
    panTable_[k] = value;
  }
}

int DirectSoundDriver::CreateBuffer(VoiceData* data) {
  if (data == nullptr) return kAudioBadParameter;
  data->buffer = nullptr;
  if (device_ == nullptr) return kAudioNoMemory;
  platform::PcmFormat format;
  format.channels = (data->format & kAudioStereo) ? 2 : 1;
  format.bitsPerSample = (data->format & kAudio16Bit) ? 16 : 8;
  format.rate = data->rate;
  platform::SoundBuffer* buffer = device_->CreateBuffer(format, data->length);
  if (buffer == nullptr) return kAudioNoMemory;
  data->buffer = buffer;
  return kAudioOk;
}

int DirectSoundDriver::ReleaseBuffer(VoiceData* data) {
  if (data == nullptr || data->buffer == nullptr) return kAudioBadParameter;
  data->buffer->Stop();
  data->buffer->Release();
  data->buffer = nullptr;
  return kAudioOk;
}

int DirectSoundDriver::WriteBuffer(VoiceData* data, uint32_t offset, uint32_t count) {
  if (data == nullptr || data->buffer == nullptr || data->pcm == nullptr) return kAudioBadHandle;
  if (offset > data->length || count > data->length - offset) return kAudioBadParameter;
  // The engine's 8-bit PCM is signed; the buffer stores it unsigned.
  bool eightBit = (data->format & kAudio16Bit) == 0;
  if (!data->buffer->Write(offset, data->pcm + offset, count, eightBit)) return kAudioBadParameter;
  return kAudioOk;
}

int DirectSoundDriver::PrimeVoice(int index, VoiceData* data) {
  if (!IsVoiceIndex(index) || data == nullptr) return kAudioBadHandle;
  if (voiceBuffer_[index] != nullptr) {
    voiceBuffer_[index]->Stop();
    voiceBuffer_[index]->Release();
    voiceBuffer_[index] = nullptr;
  }
  if (device_ == nullptr || data->buffer == nullptr) return kAudioNoMemory;
  platform::SoundBuffer* buffer = device_->Duplicate(data->buffer);
  if (buffer == nullptr) return kAudioNoMemory;
  buffer->SetPosition(0);
  buffer->SetFrequency(voiceFrequency_[index]);
  buffer->SetVolume(volumeTable_[voiceVolume_[index]]);
  buffer->SetPan(panTable_[voicePanning_[index]]);
  voiceBuffer_[index] = buffer;
  voiceFormat_[index] = data->format;
  return kAudioOk;
}

int DirectSoundDriver::StartVoice(int index) {
  if (!IsVoiceIndex(index)) return kAudioBadHandle;
  if (voiceBuffer_[index] == nullptr) return kAudioOk;
  voiceBuffer_[index]->Play((voiceFormat_[index] & kAudioLoop) != 0);
  return kAudioOk;
}

int DirectSoundDriver::StopVoice(int index) {
  if (!IsVoiceIndex(index)) return kAudioBadHandle;
  if (voiceBuffer_[index] == nullptr) return kAudioOk;
  voiceBuffer_[index]->Stop();
  return kAudioOk;
}

int DirectSoundDriver::SetVoicePosition(int index, uint32_t bytes) {
  if (!IsVoiceIndex(index)) return kAudioBadHandle;
  if (bytes > kMaxPosition) return kAudioBadParameter;
  if (voiceBuffer_[index] != nullptr) voiceBuffer_[index]->SetPosition(bytes);
  return kAudioOk;
}

int DirectSoundDriver::SetVoiceFrequency(int index, uint32_t hz) {
  if (!IsVoiceIndex(index)) return kAudioBadHandle;
  if (hz < kMinFrequency || hz > kMaxFrequency) return kAudioBadParameter;
  voiceFrequency_[index] = hz;
  if (voiceBuffer_[index] != nullptr) voiceBuffer_[index]->SetFrequency(hz);
  return kAudioOk;
}

int DirectSoundDriver::SetVoiceVolume(int index, int volume) {
  if (!IsVoiceIndex(index)) return kAudioBadHandle;
  if (volume < 0 || volume > 64) return kAudioBadParameter;
  voiceVolume_[index] = volume;
  if (voiceBuffer_[index] != nullptr) voiceBuffer_[index]->SetVolume(volumeTable_[volume]);
  return kAudioOk;
}

int DirectSoundDriver::SetVoicePanning(int index, int panning) {
  if (!IsVoiceIndex(index)) return kAudioBadHandle;
  if (panning < 0 || panning > 254) return kAudioBadParameter;
  voicePanning_[index] = panning;
  if (voiceBuffer_[index] != nullptr) voiceBuffer_[index]->SetPan(panTable_[panning]);
  return kAudioOk;
}

int DirectSoundDriver::GetVoicePosition(int index, uint32_t* bytes) {
  if (!IsVoiceIndex(index)) return kAudioBadHandle;
  if (bytes == nullptr) return kAudioBadParameter;
  *bytes = voiceBuffer_[index] != nullptr ? voiceBuffer_[index]->GetPosition() : 0;
  return kAudioOk;
}

int DirectSoundDriver::GetVoiceFrequency(int index, uint32_t* hz) {
  if (!IsVoiceIndex(index)) return kAudioBadHandle;
  if (hz == nullptr) return kAudioBadParameter;
  *hz = voiceFrequency_[index];
  return kAudioOk;
}

int DirectSoundDriver::GetVoiceVolume(int index, int* volume) {
  if (!IsVoiceIndex(index)) return kAudioBadHandle;
  if (volume == nullptr) return kAudioBadParameter;
  *volume = voiceVolume_[index];
  return kAudioOk;
}

int DirectSoundDriver::GetVoicePanning(int index, int* panning) {
  if (!IsVoiceIndex(index)) return kAudioBadHandle;
  if (panning == nullptr) return kAudioBadParameter;
  *panning = voicePanning_[index];
  return kAudioOk;
}

int DirectSoundDriver::GetVoiceStatus(int index, int* stopped) {
  if (!IsVoiceIndex(index)) return kAudioBadHandle;
  if (stopped == nullptr) return kAudioBadParameter;
  *stopped = voiceBuffer_[index] != nullptr && voiceBuffer_[index]->IsPlaying() ? 0 : 1;
  return kAudioOk;
}
