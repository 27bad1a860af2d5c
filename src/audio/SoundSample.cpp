/*
 * Decodes a whole source into one memory block at load and plays it from a single voice.
 * LoadFromSource builds the voice, record and PCM; Play, Pause and Resume then reuse them until
 * Unload. A non-null data_ means a sample is loaded, and the methods test it or the voice before
 * touching the audio system. Volume and panning are remembered here and passed to the voice at
 * each start.
 */
#include "audio/SoundSample.h"

#include "core/ScopedLock.h"

SoundSample::~SoundSample() { Unload(); }

int SoundSample::LoadFromStream(Stream*) { return kAudioBadCall; }

int SoundSample::LoadFromSource(PcmSource* source) {
  Unload();
  // The old sample is already gone, so a bad source leaves this object empty. TakeFormat has
  // deleted the source by then.
  if (int error = TakeFormat(source)) return error;

  int total = source->Length();
  uint8_t* pcm = nullptr;
  uint32_t bytes = 0;
  if (total > 0) {
    pcm = static_cast<uint8_t*>(MemoryManager::Alloc(static_cast<size_t>(total), "sample pcm"));
    while (pcm != nullptr && bytes < static_cast<uint32_t>(total)) {
      int n = source->Read(pcm + bytes, total - static_cast<int>(bytes));
      // A source that ends early just gives a shorter sample; bytes counts what really arrived.
      if (n <= 0) break;
      bytes += static_cast<uint32_t>(n);
    }
  }
  // Decoded PCM is 16-bit, so only whole frames can play.
  bytes -= bytes % static_cast<uint32_t>(FrameSize());
  bytes_ = bytes;

  // Failures from here on leave the sample mute; the load still succeeds.
  audio_->CreateVoice(&voice_);
  NewVoiceData(bytes, 0);
  // The record takes over the block, which ReleaseVoice later frees through DestroyVoiceData.
  data_->pcm = pcm;
  if (pcm != nullptr && bytes > 0) audio_->WriteVoiceData(data_, 0, bytes);

  // At 44100 Hz stereo a second is 176400 bytes, so 88200 bytes last 0.5 seconds.
  length_ = static_cast<float>(bytes) / static_cast<float>(BytesPerSecond());
  delete source;
  return kAudioOk;
}

void SoundSample::Unload() {
  if (data_ == nullptr) return;
  ReleaseVoice();
  bytes_ = 0;
}

void SoundSample::Play(bool loop) {
  if (data_ == nullptr) return;
  paused_ = false;
  if (loop) {
    // The record is reused between plays, so the loop bit is set or cleared each time.
    data_->format |= kAudioLoop;
  } else {
    data_->format &= static_cast<uint16_t>(~kAudioLoop);
  }
  // The voice takes its volume and panning when it is primed, so it starts at the right level.
  ScopedLock lock(audio_->Lock());
  audio_->SetVoiceVolume(voice_, volume_);
  audio_->SetVoicePanning(voice_, panning_);
  audio_->PlayVoice(voice_, data_);
}

void SoundSample::Stop() {
  if (data_ != nullptr) audio_->StopVoice(voice_);
}

void SoundSample::SetPanning(int panning) {
  panning_ = panning;
  if (voice_ != 0) audio_->SetVoicePanning(voice_, panning);
}

void SoundSample::Resume() {
  // ReleaseVoice clears paused_, so getting past this test means the record is still there.
  if (!paused_) return;
  ScopedLock lock(audio_->Lock());
  audio_->SetVoiceVolume(voice_, volume_);
  audio_->SetVoicePanning(voice_, panning_);
  audio_->PlayVoiceAt(voice_, data_, pausedPosition_);
  paused_ = false;
}

bool SoundSample::IsPlaying() {
  if (data_ == nullptr) return false;
  int stopped = 1;
  audio_->GetVoiceStatus(voice_, &stopped);
  return stopped == 0;
}
