/*
 * Hands out sound channels from fixed tables, one row per category, and keeps a separate table of
 * finish notifications. A caller opens a channel, starts it, and PollFinishedSounds later finds
 * that the sound has stopped and calls back. The manager is itself such a callback, which is how
 * PlayAndClose frees a channel without its caller. Each channel stores an unfaded volume derived
 * from its category, so fades can be applied and undone without losing it. CreateSoundManager must
 * run before sounds are loaded by name, since it makes sure a decoder is installed.
 */
#include "audio/SoundManager.h"

#include <algorithm>

#include "audio/MpegSource.h"
#include "core/IniFile.h"

SoundManager* g_SoundManager = nullptr;

namespace {

struct CategoryInfo {
  const char* key;
  int defaultVolume;
};

// In category order; the key is also the category's name.
constexpr CategoryInfo kCategories[kSoundCategoryCount] = {
    {"Music", 38},
    {"Noise", 48},
    {"Speech", 48},
    {"Movie", 48},
};

constexpr const char* kSoundSection = "SOUND";
constexpr int kMaxVolume = 64;

bool ValidCategory(int category) { return category >= 0 && category < kSoundCategoryCount; }

// Set by CreateSoundManager when it installed the decoder, so that only it is removed again.
bool g_installedOpener = false;

}  // namespace

SoundManager::SoundManager(void* window) {
  // Defaults go in before the device is tried, so CategoryVolume gives sensible values even when
  // opening fails and the constructor returns early.
  for (int c = 0; c < kSoundCategoryCount; ++c) categoryVolume_[c] = kCategories[c].defaultVolume;
  audio_ = new AudioSystem(window);
  if (!audio_->OpenAudio(0, kAudio16Bit | kAudioStereo, 44100)) return;
  ReadVolumes();
  audio_->OpenVoices(kAudioVoiceCount);
  ready_ = true;
}

SoundManager::~SoundManager() {
  if (audio_ == nullptr) return;
  // Volumes that were never read are not written: a device that did not open must not replace
  // the player's settings with the defaults.
  if (ready_) WriteVolumes();
  audio_->CloseAudioDevice();
  delete audio_;
}

void SoundManager::ReadVolumes() {
  for (int c = 0; c < kSoundCategoryCount; ++c) {
    int volume = kCategories[c].defaultVolume;
    IniReadInt(kSoundSection, kCategories[c].key, volume);
    categoryVolume_[c] = volume;
  }
  // Hand-edited settings are brought into range: 100 becomes 64 and -5 becomes 0.
  for (int& volume : categoryVolume_) volume = std::max(std::min(volume, kMaxVolume), 0);
}

void SoundManager::WriteVolumes() {
  for (int c = 0; c < kSoundCategoryCount; ++c) {
    IniWriteInt(kSoundSection, kCategories[c].key, categoryVolume_[c]);
  }
}

SoundChannel* SoundManager::NewChannel(int category, bool streamed) {
  if (!ValidCategory(category)) return nullptr;
  for (SoundChannel& channel : channels_[category]) {
    if (channel.sound != nullptr) continue;
    Sound* sound = audio_->CreateSound(streamed ? kSoundStream : kSoundSample);
    if (sound == nullptr) return nullptr;
    // Setting the sound is what marks the channel as taken; the scan above skips it until
    // CloseSound clears the pointer.
    channel.sound = sound;
    channel.notify = nullptr;
    channel.volume = categoryVolume_[category];
    sound->SetVolume(channel.volume);
    return &channel;
  }
  return nullptr;
}

SoundChannel* SoundManager::OpenSound(const char* name, int category, bool streamed) {
  SoundChannel* channel = NewChannel(category, streamed);
  if (channel == nullptr) return nullptr;
  if (channel->sound->Load(name, true) != 0) {
    // A failed load still occupies the channel, so it is closed here to give the slot back.
    CloseSound(channel);
    return nullptr;
  }
  channel->sound->SetVolume(categoryVolume_[category]);
  return channel;
}

void SoundManager::CloseSound(SoundChannel* channel) {
  if (channel == nullptr || channel->sound == nullptr) return;
  // A sound played more than once before it ended has an entry per play; all of them go, or a
  // later poll would ask the destroyed sound whether it still plays.
  for (SoundNotifyEntry& entry : notifications_) {
    if (entry.callback != nullptr && entry.sound == channel->sound) entry.callback = nullptr;
  }
  channel->notify = nullptr;
  audio_->DestroySound(channel->sound);
  channel->sound = nullptr;
}

bool SoundManager::PlayWithCallback(SoundChannel* channel, SoundCallback* callback, void* userData) {
  if (channel == nullptr || channel->sound == nullptr) return false;
  // Playing comes before the search for an entry, so false means no notification was registered,
  // not that the sound is silent.
  channel->sound->Play(false);
  if (callback == nullptr) return false;
  for (SoundNotifyEntry& entry : notifications_) {
    if (entry.callback != nullptr) continue;
    entry.userData = userData;
    entry.sound = channel->sound;
    entry.callback = callback;
    channel->notify = &entry;
    return true;
  }
  return false;
}

// The channel travels as its own user data, and comes back to Notify, which closes it.
bool SoundManager::PlayAndClose(SoundChannel* channel) { return PlayWithCallback(channel, this, channel); }

void SoundManager::PollFinishedSounds() {
  for (SoundNotifyEntry& entry : notifications_) {
    // Callbacks may close other channels during this loop. That clears their entries in place, so
    // the null check skips them before the destroyed sound is touched.
    if (entry.callback == nullptr || entry.sound->IsPlaying()) continue;
    SoundCallback* callback = entry.callback;
    // Free before the call, so a callback that starts a new sound may take this very entry.
    entry.callback = nullptr;
    callback->Notify(entry.userData);
  }
}

void SoundManager::Notify(void* userData) {
  if (userData != nullptr) CloseSound(static_cast<SoundChannel*>(userData));
}

void SoundManager::SetCategoryVolume(int category, int volume) {
  if (!ValidCategory(category)) return;
  const int old = categoryVolume_[category];
  categoryVolume_[category] = volume;
  for (SoundChannel& channel : channels_[category]) {
    if (channel.sound == nullptr) continue;
    // Multiplying first keeps the integer ratio: a channel at 36 in a category going from 48 to 24
    // gets 36 * 24 / 48 = 18, whereas 24 / 48 alone would be 0. Once a category has been at 0 the
    // ratios are gone, and its channels all take the new volume.
    channel.volume = old != 0 ? channel.volume * volume / old : volume;
    channel.sound->SetVolume(channel.volume);
  }
}

int SoundManager::CategoryVolume(int category) const {
  return ValidCategory(category) ? categoryVolume_[category] : 0;
}

template <class Apply>
void SoundManager::ForEachGameChannel(Apply apply) {
  // Relies on the enum order: Music, Noise and Speech are contiguous and Movie comes after them.
  for (int c = kSoundMusic; c <= kSoundSpeech; ++c) {
    for (SoundChannel& channel : channels_[c]) {
      if (channel.sound != nullptr) apply(channel);
    }
  }
}

void SoundManager::PauseAllSounds() {
  ForEachGameChannel([](SoundChannel& channel) { channel.sound->Pause(); });
}

void SoundManager::ResumeAllSounds() {
  ForEachGameChannel([](SoundChannel& channel) { channel.sound->Resume(); });
}

void SoundManager::SetFadeFactor(float factor) {
  ForEachGameChannel([factor](SoundChannel& channel) {
    // The factor applies to the stored volume, not to the last faded one, so repeated calls do not
    // compound: 48 at 0.5 gives 24 each time.
    channel.sound->SetVolume(static_cast<int>(static_cast<float>(channel.volume) * factor));
  });
}

void SoundManager::SetChannelVolume(float factor, SoundChannel* channel, int category) {
  if (channel == nullptr || !ValidCategory(category)) return;
  // The result replaces the channel's base volume, so later fades and ReapplyVolumes start from
  // it. A category at 38 with factor 0.5 gives 19.
  channel->volume = static_cast<int>(static_cast<float>(categoryVolume_[category]) * factor);
  if (channel->sound != nullptr) channel->sound->SetVolume(channel->volume);
}

void SoundManager::ReapplyVolumes() {
  ForEachGameChannel([](SoundChannel& channel) { channel.sound->SetVolume(channel.volume); });
}

bool CreateSoundManager(void* window) {
  // An opener that is already present is kept, and DestroySoundManager then leaves it installed
  // too.
  if (GetPcmSourceOpener() == nullptr) {
    SetPcmSourceOpener(MpegSourceOpener());
    g_installedOpener = true;
  }
  g_SoundManager = new SoundManager(window);
  return g_SoundManager->IsReady();
}

void DestroySoundManager() {
  // Deleting is harmless when no manager was created, as the pointer is then null.
  delete g_SoundManager;
  g_SoundManager = nullptr;
  if (g_installedOpener) {
    SetPcmSourceOpener(nullptr);
    g_installedOpener = false;
  }
}
