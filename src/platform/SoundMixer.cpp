/*
 * Sums the playing buffers into float accumulators and turns the result into signed 16-bit output,
 * one chunk at a time. The back end pulls frames through Mix, which resamples each playing buffer
 * from its fixed-point cursor, applies its left and right gains and adds it in. Control calls and
 * mixing share the buffer list and the buffer state under the device mutex. An output must be
 * opened with SetPrimaryFormat before Start has any effect, because that call supplies the rate
 * and channel count the mixing divides and indexes by.
 */
#include "platform/SoundMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {
namespace {

std::atomic<SoundBackend*> g_backend{nullptr};

// 10^(hundredths of a dB / 2000): the amplitude factor of an attenuation.
float AttenuationGain(int hundredthsDb) {
  // The exact zero matters: the formula alone would give 0.00001 at -10000. At -2000 it gives
  // 10^-1, a gain of 0.1.
  if (hundredthsDb <= kSoundSilence) return 0.0f;
  if (hundredthsDb >= 0) return 1.0f;
  return static_cast<float>(std::pow(10.0, hundredthsDb / 2000.0));
}

}  // namespace

void SetSoundBackend(SoundBackend* backend) { g_backend.store(backend); }

// Sample memory shared by a buffer and its duplicates; the count is changed under the mutex.
struct SoundBuffer::SampleBlock {
  uint8_t* bytes;
  uint32_t size;
  int refs;
};

// ---- SoundBuffer

SoundBuffer::SoundBuffer(SoundDevice* device, SampleBlock* block, const PcmFormat& format)
    : device_(device), block_(block), format_(format) {
  frames_ = block->size / static_cast<uint32_t>(format.BlockAlign());
  device_->AddRef();
}

SoundBuffer::~SoundBuffer() { device_->Release(); }

uint32_t SoundBuffer::Size() const { return block_->size; }

bool SoundBuffer::Write(uint32_t offset, const void* data, uint32_t count, bool flipSign8) {
  // Testing the offset first keeps the subtraction from wrapping, and subtracting avoids an
  // overflowing sum: with size 100, offset 40 and count 4294967290, offset + count would wrap to
  // 34 and pass.
  if (data == nullptr || offset > block_->size || count > block_->size - offset) return false;
  std::lock_guard<std::mutex> lock(device_->mutex_);
  uint8_t* to = block_->bytes + offset;
  if (flipSign8) {
    const uint8_t* from = static_cast<const uint8_t*>(data);
    // The addition wraps modulo 256: signed -128 (byte 0x80) becomes 0, 0 becomes 128 and 127
    // becomes 255.
    for (uint32_t i = 0; i < count; ++i) to[i] = static_cast<uint8_t>(from[i] + 128);
  } else {
    std::memcpy(to, data, count);
  }
  return true;
}

void SoundBuffer::Play(bool loop) {
  std::lock_guard<std::mutex> lock(device_->mutex_);
  playing_ = true;
  looping_ = loop;
}

void SoundBuffer::Stop() {
  std::lock_guard<std::mutex> lock(device_->mutex_);
  playing_ = false;
}

bool SoundBuffer::IsPlaying() const {
  std::lock_guard<std::mutex> lock(device_->mutex_);
  return playing_;
}

uint32_t SoundBuffer::GetPosition() const {
  std::lock_guard<std::mutex> lock(device_->mutex_);
  // Drops the fraction: a 16-bit stereo buffer at frame 10.5 reports byte 40.
  return static_cast<uint32_t>(cursor_ >> 32) * static_cast<uint32_t>(format_.BlockAlign());
}

void SoundBuffer::SetPosition(uint32_t bytes) {
  std::lock_guard<std::mutex> lock(device_->mutex_);
  uint32_t frame = bytes / static_cast<uint32_t>(format_.BlockAlign());
  // CreateBuffer refuses less than one frame, so frames_ - 1 cannot wrap. The shift also clears
  // any fraction left by resampling.
  cursor_ = static_cast<uint64_t>(std::min(frame, frames_ - 1)) << 32;
}

void SoundBuffer::SetVolume(int hundredthsDb) {
  std::lock_guard<std::mutex> lock(device_->mutex_);
  volume_ = std::clamp(hundredthsDb, kSoundSilence, 0);
  UpdateGains();
}

void SoundBuffer::SetPan(int hundredthsDb) {
  std::lock_guard<std::mutex> lock(device_->mutex_);
  pan_ = std::clamp(hundredthsDb, kSoundSilence, -kSoundSilence);
  UpdateGains();
}

void SoundBuffer::SetFrequency(uint32_t hz) {
  std::lock_guard<std::mutex> lock(device_->mutex_);
  frequency_ = hz;
}

// Caches both gains so that mixing needs no pow per sample. Volume and pan multiply: volume -2000
// with pan 2000 gives 0.01 on the left and 0.1 on the right.
void SoundBuffer::UpdateGains() {
  float volume = AttenuationGain(volume_);
  gainLeft_ = volume * (pan_ > 0 ? AttenuationGain(-pan_) : 1.0f);
  gainRight_ = volume * (pan_ < 0 ? AttenuationGain(pan_) : 1.0f);
}

void SoundBuffer::Release() {
  SoundDevice* device = device_;
  uint8_t* freeBytes = nullptr;
  SampleBlock* freeBlock = nullptr;
  {
    std::lock_guard<std::mutex> lock(device->mutex_);
    // Unlinking under the mutex guarantees that the mixing is not inside this buffer and will not
    // reach it again.
    device->Unlink(this);
    if (--block_->refs == 0) {
      freeBlock = block_;
      freeBytes = block_->bytes;
    }
  }
  // Freed outside the mutex: the mixing never waits on the allocator.
  delete[] freeBytes;
  delete freeBlock;
  // Must follow the end of the lock scope: the destructor drops the device reference, and if that
  // was the last one, the device and its mutex go too.
  delete this;
}

// ---- SoundDevice

SoundDevice* SoundDevice::Create() {
  SoundBackend* backend = g_backend.load();
  bool owns = false;
  if (backend == nullptr) {
    backend = NewSdlSoundBackend();
    owns = true;
  }
  if (!backend->Probe()) {
    // An installed back end belongs to its caller, so only one made here is deleted.
    if (owns) delete backend;
    return nullptr;
  }
  return new SoundDevice(backend, owns);
}

SoundDevice::SoundDevice(SoundBackend* backend, bool ownsBackend)
    : backend_(backend), ownsBackend_(ownsBackend) {}

SoundDevice::~SoundDevice() {
  Close();
  if (ownsBackend_) delete backend_;
}

void SoundDevice::AddRef() { refs_.fetch_add(1); }

void SoundDevice::Release() {
  // fetch_sub returns the count before the decrement, so 1 means this was the last reference.
  if (refs_.fetch_sub(1) == 1) delete this;
}

void SoundDevice::GetCaps(bool* stereo, bool* sixteenBit) { backend_->GetCaps(stereo, sixteenBit); }

bool SoundDevice::SetPrimaryFormat(int channels, int rate, int bitsPerSample) {
  if ((channels != 1 && channels != 2) || (bitsPerSample != 8 && bitsPerSample != 16) || rate <= 0) {
    return false;
  }
  // Closing first ends all Mix calls, so rate and channels can change without the mutex. If Open
  // then refuses, the device is left closed; a bad argument returns earlier and leaves the current
  // output running.
  Close();
  if (!backend_->Open(this, rate, channels)) return false;
  outputRate_ = rate;
  outputChannels_ = channels;
  open_ = true;
  return true;
}

void SoundDevice::Start() {
  if (open_) backend_->Start();
}

void SoundDevice::Close() {
  if (!open_) return;
  open_ = false;
  backend_->Close();
}

SoundBuffer* SoundDevice::CreateBuffer(const PcmFormat& format, uint32_t bytes) {
  if ((format.channels != 1 && format.channels != 2) ||
      (format.bitsPerSample != 8 && format.bitsPerSample != 16) || format.rate <= 0) {
    return nullptr;
  }
  uint32_t align = static_cast<uint32_t>(format.BlockAlign());
  if (bytes < align) return nullptr;
  // Rounds down to whole frames: 10 bytes of 16-bit stereo (4 per frame) become 8.
  bytes -= bytes % align;
  uint8_t* memory = new (std::nothrow) uint8_t[bytes];
  if (memory == nullptr) return nullptr;
  // Silence: 0 for signed 16-bit, 128 for unsigned 8-bit.
  std::memset(memory, format.bitsPerSample == 8 ? 128 : 0, bytes);
  SoundBuffer::SampleBlock* block = new SoundBuffer::SampleBlock{memory, bytes, 1};
  SoundBuffer* buffer = new SoundBuffer(this, block, format);
  // The buffer is filled before the lock is taken, so the mixing waits only for the list
  // insertion.
  std::lock_guard<std::mutex> lock(mutex_);
  Link(buffer);
  return buffer;
}

SoundBuffer* SoundDevice::Duplicate(SoundBuffer* original) {
  if (original == nullptr) return nullptr;
  std::lock_guard<std::mutex> lock(mutex_);
  // Counted under the mutex because Release decrements it there and frees the block at zero.
  ++original->block_->refs;
  SoundBuffer* copy = new SoundBuffer(this, original->block_, original->format_);
  Link(copy);
  return copy;
}

void SoundDevice::Link(SoundBuffer* buffer) {
  buffer->prev_ = nullptr;
  buffer->next_ = buffers_;
  if (buffers_ != nullptr) buffers_->prev_ = buffer;
  buffers_ = buffer;
}

void SoundDevice::Unlink(SoundBuffer* buffer) {
  if (buffer->prev_ != nullptr) {
    buffer->prev_->next_ = buffer->next_;
  } else if (buffers_ == buffer) {
    buffers_ = buffer->next_;
  }
  if (buffer->next_ != nullptr) buffer->next_->prev_ = buffer->prev_;
  buffer->prev_ = buffer->next_ = nullptr;
}

void SoundDevice::Mix(int16_t* out, int frames) {
  const int channels = outputChannels_;
  while (frames > 0) {
    int n = std::min(frames, kChunkFrames);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      MixChunk(n);
    }
    // The conversion needs no lock, since only the mixing thread touches accum_. Clamping the
    // finished sum, not each buffer, lets loud sounds cancel; a sum of 40000 becomes 32767.
    for (int i = 0; i < n * channels; ++i) {
      float v = std::round(accum_[i]);
      out[i] = static_cast<int16_t>(std::clamp(v, -32768.0f, 32767.0f));
    }
    out += n * channels;
    frames -= n;
  }
}

void SoundDevice::MixChunk(int frames) {
  std::fill(accum_, accum_ + frames * outputChannels_, 0.0f);
  for (SoundBuffer* b = buffers_; b != nullptr; b = b->next_) {
    if (b->playing_) MixBuffer(b, frames);
  }
}

void SoundDevice::MixBuffer(SoundBuffer* b, int frames) {
  const uint8_t* data = b->block_->bytes;
  const int sourceChannels = b->format_.channels;
  const bool eightBit = b->format_.bitsPerSample == 8;
  const uint32_t align = static_cast<uint32_t>(b->format_.BlockAlign());
  const uint64_t end = static_cast<uint64_t>(b->frames_) << 32;
  const uint32_t rate = b->frequency_ != 0 ? b->frequency_ : static_cast<uint32_t>(b->format_.rate);
  // Source frames per output frame in 32.32 fixed point: 22050 Hz into 44100 Hz gives 0x80000000,
  // half a frame.
  const uint64_t step = (static_cast<uint64_t>(rate) << 32) / static_cast<uint64_t>(outputRate_);

  auto sample = [&](uint32_t frame, int channel) -> float {
    const uint8_t* p = data + frame * align;
    // Scales 8-bit samples to the 16-bit range: 0 becomes -32768, 128 becomes 0 and 255 becomes
    // 32512.
    if (eightBit) return static_cast<float>((static_cast<int>(p[channel]) - 128) * 256);
    p += channel * 2;
    return static_cast<float>(static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8))));
  };

  for (int i = 0; i < frames; ++i) {
    uint32_t frame = static_cast<uint32_t>(b->cursor_ >> 32);
    uint32_t next = frame + 1;
    // The last frame blends into the first when looping, which avoids a jump at the seam;
    // otherwise it blends with itself, so nothing is read past the end.
    if (next >= b->frames_) next = b->looping_ ? 0 : frame;
    float t = static_cast<float>(b->cursor_ & 0xFFFFFFFFu) * (1.0f / 4294967296.0f);
    float left = sample(frame, 0);
    // Linear interpolation: at cursor 10.25, between samples 100 and 200, the result is 125.
    left += (sample(next, 0) - left) * t;
    float right = left;
    if (sourceChannels == 2) {
      right = sample(frame, 1);
      right += (sample(next, 1) - right) * t;
    }
    left *= b->gainLeft_;
    right *= b->gainRight_;
    if (outputChannels_ == 2) {
      accum_[i * 2] += left;
      accum_[i * 2 + 1] += right;
    } else {
      accum_[i] += (left + right) * 0.5f;
    }
    b->cursor_ += step;
    if (b->cursor_ >= end) {
      if (!b->looping_) {
        b->playing_ = false;
        b->cursor_ = 0;
        return;
      }
      // The remainder keeps the overshoot, so the loop stays in time, and it still lands inside
      // the buffer when one step is longer than the whole buffer.
      b->cursor_ %= end;
    }
  }
}

// ---- ManualSoundBackend

void ManualSoundBackend::GetCaps(bool* stereo, bool* sixteenBit) {
  *stereo = stereoCaps;
  *sixteenBit = sixteenBitCaps;
}

bool ManualSoundBackend::Open(SoundDevice* device, int rate, int channels) {
  if (std::find(refusedRates.begin(), refusedRates.end(), rate) != refusedRates.end()) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  device_ = device;
  rate_ = rate;
  channels_ = channels;
  started_ = false;
  return true;
}

void ManualSoundBackend::Start() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Without a successful Open there is no device to mix from, so the back end stays stopped.
  started_ = device_ != nullptr;
}

void ManualSoundBackend::Close() {
  std::lock_guard<std::mutex> lock(mutex_);
  device_ = nullptr;
  started_ = false;
}

bool ManualSoundBackend::IsStarted() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return started_;
}

std::vector<int16_t> ManualSoundBackend::Render(int frames) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!started_ || frames <= 0) return {};
  std::vector<int16_t> out(static_cast<size_t>(frames) * static_cast<size_t>(channels_));
  // Mixing with the back end's mutex held makes Close wait for it. The order is back end mutex,
  // then device mutex; the device calls Close without holding its own, so the two cannot deadlock.
  device_->Mix(out.data(), frames);
  return out;
}

}  // namespace platform
