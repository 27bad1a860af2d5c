#include "audio/SoundStream.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/ScopedLock.h"
#include "platform/Clock.h"

namespace {
constexpr int kCentre = 128;
}  // namespace

SoundStream::~SoundStream() { Unload(); }

int SoundStream::LoadFromStream(Stream* stream) { return LoadFromSource(OpenStream(stream)); }

int SoundStream::LoadFromSource(PcmSource* source) {
  Unload();
  if (int error = TakeFormat(source)) return error;
  source_ = source;
  totalBytes_ = std::max(0, source->Length());

  audio_->CreateVoice(&voice_);
  bufferSize_ = (stereo_ ? 2 : 1) * rate_ * 4;
  halfSize_ = bufferSize_ / 2;
  NewVoiceData(static_cast<uint32_t>(bufferSize_), kAudioLoop);
  data_->pcm = static_cast<uint8_t*>(MemoryManager::Alloc(static_cast<size_t>(bufferSize_), "stream pcm"));
  if (data_->pcm != nullptr) std::memset(data_->pcm, 0, static_cast<size_t>(bufferSize_));

  length_ = static_cast<float>(totalBytes_) / static_cast<float>(BytesPerSecond());
  if (PcmListener* listener = listener_.load()) {
    listener->OnFormat(rate_, 16, stereo_, totalBytes_ / FrameSize());
  }
  return kAudioOk;
}

void SoundStream::Unload() {
  if (data_ == nullptr && source_ == nullptr) return;
  Stop();
  ReleaseVoice();
  delete source_;
  source_ = nullptr;
}

void SoundStream::Start() {
  // Bound and stopped at 0 until the first half is in, so that a Pause before then remembers 0
  // and not where this voice's previous sound stopped.
  {
    ScopedLock lock(audio_->Lock());
    audio_->PrimeVoice(voice_, data_);
    voiceStarted_ = false;
  }
  endMark_ = 0;
  halvesWritten_ = 0;
  stopRequest_ = false;
  // Playing from here on: a Stop, Unload or destruction from now joins the thread.
  running_ = true;
  if (!WorkerThread::Start(0)) running_ = false;
}

void SoundStream::Play(bool loop) {
  if (data_ == nullptr || data_->pcm == nullptr || voice_ == 0) return;
  Stop();
  loop_ = loop;
  paused_ = false;
  source_->Seek(0);
  sourceEnded_ = false;
  Start();
}

void SoundStream::PlayFrom(float seconds) {
  if (data_ == nullptr || data_->pcm == nullptr || voice_ == 0) return;
  Stop();
  loop_ = false;
  paused_ = false;
  int bps = BytesPerSecond();
  double wanted = std::clamp(static_cast<double>(seconds) * bps, 0.0, static_cast<double>(totalBytes_));
  int position = static_cast<int>(std::lround(wanted));
  position -= position % FrameSize();
  position = source_->Seek(position);
  sourceEnded_ = false;
  {
    ScopedLock lock(&timeLock_);
    halfStart_[0] = static_cast<float>(position) / static_cast<float>(bps);
    halfStart_[1] = static_cast<float>(position + halfSize_) / static_cast<float>(bps);
  }
  Start();
}

void SoundStream::Stop() {
  if (!IsStarted()) return;
  stopRequest_ = true;
  Join();
  running_ = false;
}

bool SoundStream::SourceAtEnd() const {
  return sourceEnded_ || source_->Position() >= source_->Length();
}

int SoundStream::ReadPieces(uint8_t* to, int wanted, bool pause) {
  const int piece = std::max(1, halfSize_ / 20);
  const int start = source_->Position();
  int got = 0;
  while (got < wanted && !stopRequest_) {
    int n = source_->Read(to + got, std::min(piece, wanted - got));
    if (n <= 0) {
      sourceEnded_ = true;
      break;
    }
    got += n;
    // Decoding in small steps never holds a processor for long.
    if (pause) platform::SleepMs(1);
  }
  if (PcmListener* listener = listener_.load()) {
    if (got > 0) listener->OnData(to, got, start);
  }
  return got;
}

void SoundStream::FillHalf(int half) {
  uint8_t* to = data_->pcm + half * halfSize_;
  const int start = source_->Position();
  int wanted = std::clamp(source_->Length() - start, 0, halfSize_);
  int got = ReadPieces(to, wanted, true);
  if (SourceAtEnd()) {
    if (loop_) {
      // A sound shorter than the rest of the half is read again from its start until the half
      // is full; a source with nothing in it leaves silence.
      while (got < halfSize_ && !stopRequest_) {
        source_->Seek(0);
        sourceEnded_ = false;
        int n = ReadPieces(to + got, halfSize_ - got, false);
        if (n <= 0) break;
        got += n;
      }
      if (got < halfSize_) std::memset(to + got, 0, static_cast<size_t>(halfSize_ - got));
    } else {
      std::memset(to + got, 0, static_cast<size_t>(halfSize_ - got));
      endMark_ = half * halfSize_ + got;
    }
  }
  audio_->WriteVoiceData(data_, static_cast<uint32_t>(half * halfSize_), static_cast<uint32_t>(halfSize_));
  {
    ScopedLock lock(&timeLock_);
    halfStart_[half] = static_cast<float>(start) / static_cast<float>(BytesPerSecond());
  }
  ++halvesWritten_;
}

// The source has run out: silence the half after the end and wait until the cursor has played
// the end mark, or wrapped past it.
void SoundStream::PlayOut() {
  const int end = endMark_;
  const int wrapLimit = end > halfSize_ ? halfSize_ : -1;
  const int silent = end > halfSize_ ? 0 : 1;
  std::memset(data_->pcm + silent * halfSize_, 0, static_cast<size_t>(halfSize_));
  audio_->WriteVoiceData(data_, static_cast<uint32_t>(silent * halfSize_), static_cast<uint32_t>(halfSize_));
  ++halvesWritten_;
  while (!stopRequest_) {
    uint32_t position = 0;
    audio_->GetVoicePosition(voice_, &position);
    int at = static_cast<int>(position);
    if (at >= end || at < wrapLimit) {
      audio_->StopVoice(voice_);
      stopRequest_ = true;
    } else {
      platform::SleepMs(1);
    }
  }
}

int SoundStream::Run(int) {
  FillHalf(0);
  {
    ScopedLock lock(audio_->Lock());
    if (!stopRequest_ && !paused_) {
      audio_->SetVoiceVolume(voice_, volume_);
      audio_->SetVoicePanning(voice_, kCentre);
      audio_->PlayVoice(voice_, data_);
    }
    voiceStarted_ = true;
  }
  int previous = 0;
  while (!stopRequest_) {
    uint32_t position = 0;
    audio_->GetVoicePosition(voice_, &position);
    // The half the cursor is not in is the one to fill.
    int current = static_cast<int>(position) < halfSize_ ? 1 : 0;
    if (current != previous) {
      if (loop_ || !SourceAtEnd()) {
        FillHalf(current);
      } else {
        PlayOut();
      }
      previous = current;
    }
    platform::SleepMs(1);
  }
  audio_->StopVoice(voice_);
  running_ = false;
  return 0;
}

void SoundStream::SetPanning(int panning) {
  if (voice_ != 0) audio_->SetVoicePanning(voice_, panning);
}

void SoundStream::Resume() {
  if (!paused_) return;
  ScopedLock lock(audio_->Lock());
  // Before the first half is in, the refill thread starts the voice itself; after the thread
  // has ended there is nothing left to play.
  if (voiceStarted_ && running_) {
    audio_->SetVoiceVolume(voice_, volume_);
    audio_->SetVoicePanning(voice_, kCentre);
    audio_->PlayVoiceAt(voice_, data_, pausedPosition_);
  }
  paused_ = false;
}

bool SoundStream::IsPlaying() { return voice_ != 0 && running_; }

bool SoundStream::IsActive() {
  if (voice_ == 0) return false;
  int stopped = 1;
  audio_->GetVoiceStatus(voice_, &stopped);
  return stopped == 0;
}

float SoundStream::GetTime() {
  if (voice_ == 0 || !running_) return 0.0f;
  ScopedLock lock(&timeLock_);
  uint32_t position = 0;
  if (audio_->GetVoicePosition(voice_, &position) != kAudioOk) return 0.0f;
  int index = static_cast<int>(position) >= halfSize_ ? 1 : 0;
  return static_cast<float>(static_cast<int>(position) - index * halfSize_) /
             static_cast<float>(BytesPerSecond()) +
         halfStart_[index];
}

void SoundStream::SetPcmListener(PcmListener* listener) {
  listener_ = listener;
  if (listener != nullptr && voice_ != 0) {
    listener->OnFormat(rate_, 16, stereo_, totalBytes_ / FrameSize());
  }
}
