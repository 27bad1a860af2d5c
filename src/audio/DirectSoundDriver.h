#pragma once
// Device 0: plays through the platform's mixing sound device. One buffer per voice, each a
// duplicate of the record's buffer bound to it, so a streamed sound writes into the original
// while the voice plays.

#include "audio/AudioDriver.h"

namespace platform {
class SoundDevice;
class SoundBuffer;
}  // namespace platform

class DirectSoundDriver : public AudioVoiceDriver {
 public:
  // The one driver object of the process, alive for the whole run.
  static DirectSoundDriver* Instance();

  DirectSoundDriver();
  ~DirectSoundDriver() override;

  void SetWindow(void* window) { window_ = window; }

  int GetCaps(AudioDeviceCaps* caps) override;
  int Ping() override;
  int Open(AudioOpenRequest* request) override;
  int Close() override;
  int Update() override;

  int OpenVoices(int count) override;
  int CloseVoices() override;
  int SetTimerCallback(TimerCallback callback) override;
  int SetTimerRate(int rate) override;
  int SetMixerValue(int type, int value) override;
  int CreateBuffer(VoiceData* data) override;
  int ReleaseBuffer(VoiceData* data) override;
  int WriteBuffer(VoiceData* data, uint32_t offset, uint32_t count) override;
  int PrimeVoice(int index, VoiceData* data) override;
  int StartVoice(int index) override;
  int StopVoice(int index) override;
  int SetVoicePosition(int index, uint32_t bytes) override;
  int SetVoiceFrequency(int index, uint32_t hz) override;
  int SetVoiceVolume(int index, int volume) override;
  int SetVoicePanning(int index, int panning) override;
  int GetVoicePosition(int index, uint32_t* bytes) override;
  int GetVoiceFrequency(int index, uint32_t* hz) override;
  int GetVoiceVolume(int index, int* volume) override;
  int GetVoicePanning(int index, int* panning) override;
  int GetVoiceStatus(int index, int* stopped) override;

  bool IsOpen() const { return device_ != nullptr; }
  // Engine volume 0..64 and panning 0..255 to hundredths of a decibel.
  int VolumeTable(int volume) const { return volumeTable_[volume]; }
  int PanTable(int panning) const { return panTable_[panning]; }

 private:
  void BuildVolumeTable(int range);
  void BuildPanTable();
  void ReleaseVoiceBuffers();

  platform::SoundDevice* device_ = nullptr;
  platform::SoundBuffer* voiceBuffer_[kAudioVoiceCount] = {};
  TimerCallback timerCallback_ = nullptr;
  uint32_t lastTick_ = 0;
  uint32_t accumulatedMs_ = 0;
  uint32_t periodMs_ = 0;
  void* window_ = nullptr;
  int volumeTable_[65] = {};
  int panTable_[256] = {};
  uint16_t voiceFormat_[kAudioVoiceCount] = {};
  uint32_t voiceFrequency_[kAudioVoiceCount] = {};
  int voiceVolume_[kAudioVoiceCount] = {};
  int voicePanning_[kAudioVoiceCount] = {};
};
