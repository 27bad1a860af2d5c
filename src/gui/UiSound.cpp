#include "gui/UiSound.h"

#include <string>

#include "audio/SoundManager.h"
#include "core/CopyCut.h"
#include "gui/ScreenSounds.h"
#include "platform/AsciiCase.h"

void UiSound::SetName(const char* file) { CopyCut(name_, sizeof(name_), file != nullptr ? file : ""); }

bool UiSound::Load(const char* file) {
  if (file == nullptr) file = "";
  // A missing file answers false here as well: it was not found the first time either.
  if (loaded_ && platform::EqualNoCase(name_, file)) return channel_ != nullptr;
  // The name may be our own, which the copy below must not read while it writes.
  char wanted[kNameSize];
  CopyCut(wanted, sizeof(wanted), file);
  Release();
  loaded_ = true;
  CopyCut(name_, sizeof(name_), wanted);
  if (g_SoundManager != nullptr) {
    const std::string path = std::string(ScreenSounds::kFolder) + name_;
    channel_ = g_SoundManager->OpenSound(path.c_str(), kSoundNoise, false);
  }
  return channel_ != nullptr;
}

void UiSound::Play(bool loop) {
  if (!loaded_) Load(name_);
  if (channel_ != nullptr && channel_->sound != nullptr) channel_->sound->Play(loop);
}

void UiSound::Release() {
  if (channel_ != nullptr && g_SoundManager != nullptr) g_SoundManager->CloseSound(channel_);
  channel_ = nullptr;
  loaded_ = false;
}
