#pragma once
// A streaming sound on the real sound chain: MPEG audio decoded as the game decodes it, mixed
// by a manual backend that plays nothing, for the movie tests whose soundtrack has to decode
// for real. Everything is put back on destruction, also when Open failed half-way.

#include <memory>

#include "audio/AudioSystem.h"
#include "audio/MpegSource.h"
#include "platform/SoundMixer.h"

namespace movietest {

class SoundtrackRig {
 public:
  SoundtrackRig() {
    platform::SetSoundBackend(&backend_);
    SetPcmSourceOpener(MpegSourceOpener());
    audio_ = std::make_unique<AudioSystem>();
  }
  ~SoundtrackRig() {
    if (sound_ != nullptr) audio_->DestroySound(sound_);
    audio_->CloseAudioDevice();
    // The system goes while its backend and opener are still set.
    audio_.reset();
    SetPcmSourceOpener(nullptr);
    platform::SetSoundBackend(nullptr);
  }
  SoundtrackRig(const SoundtrackRig&) = delete;
  SoundtrackRig& operator=(const SoundtrackRig&) = delete;

  // False when the device or its voices do not open.
  bool Open() {
    if (!audio_->OpenAudio(0, kAudio16Bit | kAudioStereo, 44100)) return false;
    if (audio_->OpenVoices(50) != 0) return false;
    sound_ = audio_->CreateSound(kSoundStream);
    return sound_ != nullptr;
  }

  Sound* sound() const { return sound_; }

 private:
  platform::ManualSoundBackend backend_;
  std::unique_ptr<AudioSystem> audio_;
  Sound* sound_ = nullptr;
};

}  // namespace movietest
