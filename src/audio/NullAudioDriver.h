#pragma once
// Device 1: the mute fall-back. It plays nothing, but its voices keep time: a started voice's
// play cursor advances with the clock at the voice's rate, wraps when looping and stops at the
// end otherwise. Without that, streamed sounds on a silent machine would never end and callers
// that wait for a sound to start or stop would hang.

#include "audio/AudioDriver.h"

class NullAudioDriver : public AudioVoiceDriver {
 public:
  static NullAudioDriver* Instance();

  int GetCaps(AudioDeviceCaps*) override { return 0; }
  int Ping() override { return 0; }
  int Open(AudioOpenRequest*) override { return 0; }
  int Close() override;
  int Update() override { return 0; }

  int OpenVoices(int) override { return 0; }
  int CloseVoices() override;
  int SetTimerCallback(TimerCallback) override { return 0; }
  int SetTimerRate(int) override { return 0; }
  int SetMixerValue(int, int) override { return 0; }
  int CreateBuffer(VoiceData*) override { return 0; }
  int ReleaseBuffer(VoiceData* data) override;
  int WriteBuffer(VoiceData*, uint32_t, uint32_t) override { return 0; }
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

 private:
  struct Voice {
    const VoiceData* data = nullptr;  // the bound record, only to notice its release
    uint32_t length = 0;
    uint32_t blockAlign = 1;
    uint32_t ownRate = 0;
    uint32_t frequency = 0;  // 0: the record's rate
    int volume = 0;
    int panning = 0;
    bool loop = false;
    bool playing = false;
    uint64_t startFrame = 0;  // cursor when the clock reading below was taken
    int64_t startNs = 0;
  };

  // Brings the cursor up to the clock (ending a finished one-shot voice) and returns it in frames.
  uint64_t Advance(Voice& voice);
  uint64_t FrameNow(const Voice& voice, int64_t now) const;

  Voice voices_[kAudioVoiceCount];
};
