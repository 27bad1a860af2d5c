// The sound device's output through SDL: SDL's audio thread calls back for each period and the
// device mixes straight into SDL's buffer. SDL converts to whatever the hardware takes, so the
// rate asked for is the rate the mixer runs at.

#include <SDL.h>

#include "platform/SoundMixer.h"

namespace platform {
namespace {

class SdlSoundBackend : public SoundBackend {
 public:
  ~SdlSoundBackend() override { Close(); }

  bool Probe() override {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    bool ok = SDL_GetCurrentAudioDriver() != nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return ok;
  }

  bool Open(SoundDevice* device, int rate, int channels) override {
    Close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(channels);
    want.samples = 1024;
    want.callback = &SdlSoundBackend::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = device;
    channels_ = channels;
    id_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id_ == 0) {
      device_ = nullptr;
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    return true;
  }

  void Start() override {
    if (id_ != 0) SDL_PauseAudioDevice(id_, 0);
  }

  void Close() override {
    if (id_ == 0) return;
    // Waits for a running callback to return.
    SDL_CloseAudioDevice(id_);
    id_ = 0;
    device_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

 private:
  static void SDLCALL Callback(void* user, Uint8* stream, int bytes) {
    auto* self = static_cast<SdlSoundBackend*>(user);
    int frames = bytes / (2 * self->channels_);
    self->device_->Mix(reinterpret_cast<int16_t*>(stream), frames);
  }

  SDL_AudioDeviceID id_ = 0;
  SoundDevice* device_ = nullptr;
  int channels_ = 2;
};

}  // namespace

SoundBackend* NewSdlSoundBackend() { return new SdlSoundBackend(); }

}  // namespace platform
