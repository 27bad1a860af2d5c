#pragma once
// A sound decoded while it plays: a looping voice buffer of two seconds that a refill thread
// keeps filled one half (one second) at a time, polling the play cursor every millisecond.
//
// The thread exists from Play (or PlayFrom) until it is joined by Stop, the next Play, Unload or
// destruction, whichever comes first; the stream counts as playing from Play until the thread
// has played the last valid byte or been stopped, paused or not.

#include <atomic>

#include "audio/Sound.h"
#include "core/WorkerThread.h"
#include "platform/Threads.h"

class SoundStream : public Sound, public WorkerThread {
 public:
  explicit SoundStream(AudioSystem* audio) : Sound(audio) {}
  ~SoundStream() override;

  int LoadFromStream(Stream* stream) override;
  int LoadFromSource(PcmSource* source) override;
  void Unload() override;
  void Play(bool loop) override;
  void Stop() override;
  void Resume() override;
  bool IsPlaying() override;
  bool IsActive() override;
  float GetTime() override;
  float GetLength() override { return length_; }
  // Applied to the voice only; the refill thread and Resume always centre it.
  void SetPanning(int panning) override;
  void SetPcmListener(PcmListener* listener) override;
  void PlayFrom(float seconds) override;

  int HalfSize() const { return halfSize_; }
  // Where valid data ends in the buffer once the source has run out.
  int EndMark() const { return endMark_.load(); }
  // Halves written to the voice since the last Play, the silence after the end included; lets a
  // caller that drives the output by hand wait for the refill thread instead of racing it.
  int HalvesWritten() const { return halvesWritten_.load(); }

 protected:
  int Run(int argument) override;

 private:
  void Start();
  bool SourceAtEnd() const;
  void FillHalf(int half);
  // Reads up to `wanted` bytes into `to` in small pieces; tells the listener.
  int ReadPieces(uint8_t* to, int wanted, bool pause);
  void PlayOut();

  std::atomic<bool> stopRequest_{false};
  std::atomic<bool> running_{false};  // from Play until the refill thread ends
  std::atomic<PcmListener*> listener_{nullptr};
  std::atomic<int> endMark_{0};
  std::atomic<int> halvesWritten_{0};
  bool loop_ = false;
  bool sourceEnded_ = false;    // the refill thread's once it runs
  bool voiceStarted_ = false;   // under the audio system's lock
  int bufferSize_ = 0;
  int halfSize_ = 0;
  int totalBytes_ = 0;
  float halfStart_[2] = {0.0f, 0.0f};
  platform::CriticalSection timeLock_;  // guards halfStart_
};
