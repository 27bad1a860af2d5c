/*
 * Provides the steps the concrete sounds share: getting a decoder source from a name or stream,
 * checking its format, and building and releasing the voice record. A load must call TakeFormat
 * before NewVoiceData, because the record is built from the rate and channel count stored there.
 * ReleaseVoice undoes the load and leaves the object ready for another.
 */
#include "audio/Sound.h"

#include "core/ScopedLock.h"

PcmSource* Sound::OpenFile(const char* name, bool packaged) {
  PcmSourceOpener* opener = GetPcmSourceOpener();
  if (opener == nullptr || name == nullptr) return nullptr;
  return opener->OpenFile(name, packaged);
}

PcmSource* Sound::OpenStream(Stream* stream) {
  PcmSourceOpener* opener = GetPcmSourceOpener();
  if (opener == nullptr || stream == nullptr) return nullptr;
  return opener->OpenStream(stream);
}

int Sound::Load(const char* name, bool packaged) {
  return LoadFromSource(OpenFile(name, packaged));
}

void Sound::SetVolume(int volume) {
  volume_ = volume;
  // An idle sound just keeps the number; Play and Resume hand volume_ to the voice when they start
  // it.
  if (IsPlaying()) audio_->SetVoiceVolume(voice_, volume);
}

void Sound::Pause() {
  ScopedLock lock(audio_->Lock());
  if (paused_ || !IsPlaying()) return;
  pausedPosition_ = 0;
  audio_->GetVoicePosition(voice_, &pausedPosition_);
  audio_->StopVoice(voice_);
  paused_ = true;
}

int Sound::TakeFormat(PcmSource* source) {
  if (source == nullptr) return kAudioBadFile;
  rate_ = source->SampleRate();
  stereo_ = source->IsStereo();
  // The voice record holds the rate in 16 bits, so 65536 would become 0 there.
  if (rate_ <= 0 || rate_ > 65535) {
    delete source;
    return kAudioBadFile;
  }
  return kAudioOk;
}

void Sound::NewVoiceData(uint32_t length, uint16_t flags) {
  data_ = new VoiceData;
  data_->length = length;
  data_->loopStart = 0;
  data_->loopEnd = length;
  data_->rate = static_cast<uint16_t>(rate_);
  data_->format = static_cast<uint16_t>(kAudio16Bit | flags | (stereo_ ? kAudioStereo : 0));
  audio_->CreateVoiceData(data_);
}

void Sound::ReleaseVoice() {
  if (data_ != nullptr) {
    // The voice must stop reading the PCM before the next call frees it.
    audio_->StopVoice(voice_);
    audio_->DestroyVoiceData(data_);  // frees the PCM too
    delete data_;
    data_ = nullptr;
  }
  if (voice_ != 0) audio_->DestroyVoice(voice_);
  voice_ = 0;
  paused_ = false;
}
