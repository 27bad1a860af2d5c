/*
 * Keeps a bank of sound channels that Reserve sizes, the two add methods fill in order and
 * ReleaseAll closes. A sound that could not be had still takes an entry, as null, so the ones
 * after it keep their indices.
 */
#include "gui/ScreenSounds.h"

#include <string>

#include "audio/SoundManager.h"
#include "world/GameServices.h"

ScreenSounds::~ScreenSounds() {
  ReleaseAll();
  MemoryManager::Free(entries_);
}

void ScreenSounds::Reserve(int n) {
  if (n < 0) n = 0;
  // Open entries would otherwise be forgotten with their channels still taken.
  ReleaseAll();
  if (entries_ == nullptr || n != count_) {
    MemoryManager::Free(entries_);
    entries_ = AllocArray<SoundChannel*>(n, "ScreenSounds");
    capacity_ = entries_ != nullptr ? n : 0;
    for (int i = 0; i < capacity_; ++i) entries_[i] = nullptr;
  }
  // A kept array can be larger than asked for: Reserve(5), three adds and Reserve(3) keep five
  // entries but admit three. After a failed allocation the capacity is 0, so later adds do
  // nothing.
  reserved_ = n < capacity_ ? n : capacity_;
  count_ = 0;
}

void ScreenSounds::Add(const char* file) {
  if (count_ >= reserved_) return;
  SoundChannel* channel = nullptr;
  if (g_SoundManager != nullptr && file != nullptr) {
    const std::string path = std::string(kFolder) + file;
    channel = g_SoundManager->OpenSound(path.c_str(), kSoundNoise, false);
  }
  Append(channel);
}

void ScreenSounds::AddGameSound(const char* name) {
  if (count_ >= reserved_) return;
  Append(g_game != nullptr ? g_game->PlayFx(name) : nullptr);
}

void ScreenSounds::Append(SoundChannel* channel) { entries_[count_++] = channel; }

void ScreenSounds::Play(int i) {
  SoundChannel* channel = Entry(i);
  if (channel != nullptr && channel->sound != nullptr) channel->sound->Play(false);
}

void ScreenSounds::ReleaseAll() {
  for (int i = 0; i < count_; ++i) {
    if (entries_[i] == nullptr) continue;
    if (g_SoundManager != nullptr) g_SoundManager->CloseSound(entries_[i]);
    // Nulling the entry keeps a second release from closing the channel twice.
    entries_[i] = nullptr;
  }
}
