#pragma once
// The sound output device: a software mixer of secondary buffers feeding one output stream.
//
// It offers what the audio driver needs of a hardware mixing device: a device that opens or
// reports that none exists, a primary (output) format, secondary buffers of 8- or 16-bit PCM,
// mono or stereo, at any rate, duplicates that share their sample memory with the original,
// one-shot and looping playback, a play cursor, and volume, pan and frequency controls.
//
// The output goes through a SoundBackend: SDL's audio callback in the program, a ManualSoundBackend
// in tests, which mixes exactly the frames the test asks for.
//
// Every buffer call may come from any thread; the device serialises them against the mixing with
// one mutex, which the mixing holds only while it mixes one chunk.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace platform {

// Volume and pan are in hundredths of a decibel; this much attenuation is silence.
constexpr int kSoundSilence = -10000;

struct PcmFormat {
  int channels = 2;        // 1 or 2
  int bitsPerSample = 16;  // 8 (stored unsigned, 128 = zero) or 16 (signed)
  int rate = 44100;        // frames per second
  int BlockAlign() const { return channels * bitsPerSample / 8; }
};

class SoundDevice;

// Where mixed frames go. Implementations call SoundDevice::Mix from their own thread (or, for
// tests, from the caller's) between Start and Close.
class SoundBackend {
 public:
  virtual ~SoundBackend() = default;
  // Whether an output device could be opened now; nothing stays open.
  virtual bool Probe() = 0;
  // What the output can do: a stereo and a 16-bit primary format.
  virtual void GetCaps(bool* stereo, bool* sixteenBit) {
    *stereo = true;
    *sixteenBit = true;
  }
  // Opens the output at `rate` with `channels` of signed 16-bit samples for `device`. False when
  // this rate cannot be had.
  virtual bool Open(SoundDevice* device, int rate, int channels) = 0;
  virtual void Start() = 0;
  // After Close returns, no Mix call is running or will run.
  virtual void Close() = 0;
};

// Installs the back end that devices created from now on use; null restores SDL's. The caller
// keeps ownership and must not destroy it while a device made with it is open.
void SetSoundBackend(SoundBackend* backend);

// SDL's audio output (a callback thread); the caller owns the result.
SoundBackend* NewSdlSoundBackend();

// One secondary buffer: its own play cursor, state and controls over sample memory that it may
// share with duplicates. Released, never deleted.
class SoundBuffer {
 public:
  SoundBuffer(const SoundBuffer&) = delete;
  SoundBuffer& operator=(const SoundBuffer&) = delete;

  const PcmFormat& Format() const { return format_; }
  uint32_t Size() const;

  // Copies `count` bytes to `offset`. Ranges never wrap: false when offset + count passes the
  // end. With `flipSign8` every byte has 128 added, turning signed 8-bit samples into the
  // stored unsigned form.
  bool Write(uint32_t offset, const void* data, uint32_t count, bool flipSign8 = false);

  // Plays from the current cursor. A looping buffer wraps over its whole length; a one-shot one
  // stops at the end and rewinds to 0.
  void Play(bool loop);
  // Stops and keeps the cursor.
  void Stop();
  bool IsPlaying() const;

  // The play cursor in bytes (block-aligned). It moves as chunks are mixed, never ahead of them.
  uint32_t GetPosition() const;
  // Moves the cursor to `bytes` rounded down to a frame, clamped to the last frame.
  void SetPosition(uint32_t bytes);

  // Attenuation 0 (full) to kSoundSilence (silent, exactly).
  void SetVolume(int hundredthsDb);
  // Negative attenuates the right side, positive the left; ±10000 silences that side.
  void SetPan(int hundredthsDb);
  // Playback rate in Hz; 0 is the buffer's own rate.
  void SetFrequency(uint32_t hz);

  // Drops this buffer. The sample memory lives on while a duplicate still holds it.
  void Release();

 private:
  friend class SoundDevice;
  struct SampleBlock;

  SoundBuffer(SoundDevice* device, SampleBlock* block, const PcmFormat& format);
  ~SoundBuffer();
  void UpdateGains();  // with the device mutex held

  SoundDevice* device_;
  SampleBlock* block_;
  PcmFormat format_;
  uint32_t frames_;
  // Cursor in frames, 32.32 fixed point, so that resampling keeps its fraction between chunks.
  uint64_t cursor_ = 0;
  bool playing_ = false;
  bool looping_ = false;
  int volume_ = 0;
  int pan_ = 0;
  uint32_t frequency_ = 0;
  float gainLeft_ = 1.0f;
  float gainRight_ = 1.0f;
  SoundBuffer* prev_ = nullptr;  // the device's list of live buffers
  SoundBuffer* next_ = nullptr;
};

// The mixing device. Reference counted: every buffer holds a reference, so a buffer released
// after the device was closed is still safe.
class SoundDevice {
 public:
  // Frames mixed under one hold of the mutex.
  static constexpr int kChunkFrames = 256;

  // A device on the installed back end; null when no output device exists.
  static SoundDevice* Create();

  SoundDevice(const SoundDevice&) = delete;
  SoundDevice& operator=(const SoundDevice&) = delete;

  void AddRef();
  void Release();

  void GetCaps(bool* stereo, bool* sixteenBit);
  // Opens the output in this format; false when the back end refuses the rate. The mix is
  // always 16-bit: an 8-bit request only changes what the device would have done in hardware.
  bool SetPrimaryFormat(int channels, int rate, int bitsPerSample);
  int OutputRate() const { return outputRate_; }
  int OutputChannels() const { return outputChannels_; }
  // Starts the output (the primary buffer playing).
  void Start();
  // Stops and closes the output. Buffers stay valid until released; they no longer sound.
  void Close();

  // A zeroed buffer of `bytes` (a whole number of frames, at least one); null on a bad format.
  SoundBuffer* CreateBuffer(const PcmFormat& format, uint32_t bytes);
  // A new buffer over the same sample memory, stopped at 0, with its own controls.
  SoundBuffer* Duplicate(SoundBuffer* original);

  // Mixes `frames` interleaved frames of the output format into `out`. Called by the back end;
  // allocates nothing and takes the mutex once per chunk.
  void Mix(int16_t* out, int frames);

 private:
  friend class SoundBuffer;
  explicit SoundDevice(SoundBackend* backend, bool ownsBackend);
  ~SoundDevice();
  void Link(SoundBuffer* buffer);
  void Unlink(SoundBuffer* buffer);
  void MixChunk(int frames);
  void MixBuffer(SoundBuffer* buffer, int frames);

  std::atomic<int> refs_{1};
  SoundBackend* backend_;
  bool ownsBackend_;
  bool open_ = false;
  int outputRate_ = 0;
  int outputChannels_ = 2;
  mutable std::mutex mutex_;
  SoundBuffer* buffers_ = nullptr;
  // Used by the mixing thread only.
  float accum_[kChunkFrames * 2];
};

// A back end for tests: opens like a real device, and mixes only when the test renders.
class ManualSoundBackend : public SoundBackend {
 public:
  bool probeResult = true;
  bool stereoCaps = true;
  bool sixteenBitCaps = true;
  std::vector<int> refusedRates;

  bool Probe() override { return probeResult; }
  void GetCaps(bool* stereo, bool* sixteenBit) override;
  bool Open(SoundDevice* device, int rate, int channels) override;
  void Start() override;
  void Close() override;

  // Mixes `frames` frames now; interleaved at the output channel count. Empty unless started.
  std::vector<int16_t> Render(int frames);
  bool IsStarted() const;
  int Rate() const { return rate_; }
  int Channels() const { return channels_; }

 private:
  mutable std::mutex mutex_;
  SoundDevice* device_ = nullptr;
  bool started_ = false;
  int rate_ = 0;
  int channels_ = 0;
};

}  // namespace platform
