#include "audio/MpegDecoder.h"

#include <cstring>
#include <utility>

#include "audio/MpegTables.h"

namespace {

// Version bits 00 MPEG 2.5, 01 reserved, 10 MPEG-2, 11 MPEG-1.
constexpr int kVersionMap[4] = {2, 3, 1, 0};

int RateOf(int version, int rateIndex) {
  if (rateIndex < 0 || rateIndex > 2 || version < 0 || version > 2) return 0;
  return mpeg::kSampleRates[rateIndex] >> version;
}

int BitrateOf(int version, int layer, int index) {
  if (version < 0 || version > 2 || layer < 0 || layer > 2 || index < 0 || index > 15) return 0;
  return mpeg::kBitRates[version == 0 ? 0 : 1][layer][index];
}

// The fields of a 4-byte header; false for a bad sync.
bool ParseHeader(const uint8_t* b, MpegHeader* h) {
  if (b[0] != 0xFF || b[1] < 0xE0) return false;
  h->version = kVersionMap[(b[1] >> 3) & 3];
  h->layer = 3 - ((b[1] >> 1) & 3);
  h->crc = (b[1] & 1) == 0;
  h->bitrateIndex = b[2] >> 4;
  h->sampleRateIndex = (b[2] >> 2) & 3;
  h->padding = (b[2] >> 1) & 1;
  h->mode = b[3] >> 6;
  h->modeExtension = (b[3] >> 4) & 3;
  return true;
}

}  // namespace

int MpegHeader::Bitrate() const { return BitrateOf(version, layer, bitrateIndex); }
int MpegHeader::SampleRate() const { return RateOf(version, sampleRateIndex); }

int MpegHeader::FrameBytes() const {
  const int rate = SampleRate();
  const int bitrate = Bitrate();
  if (rate == 0 || bitrate == 0) return 0;
  if (layer == 0) return 4 * (12000 * bitrate / rate + padding);
  if (layer == 1) return 144000 * bitrate / rate + padding;
  return (version == 0 ? 144000 : 72000) * bitrate / rate + padding;
}

bool ProbeMpegStream(AudioStream* source, MpegStreamInfo* info) {
  if (!source || !info) return false;
  const int start = source->Position();
  const bool seekable = (source->GetFlags() & kAudioFileBacked) != 0;
  int64_t sum = 0;
  int frames = 0;
  for (int i = 0; i < 8; ++i) {
    uint8_t b[4];
    MpegHeader h;
    if (source->Peek(b, 4) < 4 || !ParseHeader(b, &h)) break;
    const int rate = RateOf(h.version, h.sampleRateIndex);
    const int bitrate = BitrateOf(h.version, h.layer, h.bitrateIndex) * 1000;
    if (i == 0) {
      if (h.version == 3 || h.layer == 3 || (h.version == 2 && h.layer != 2)) return false;
      if (rate == 0 || bitrate == 0) return false;
      info->layer = h.layer;
      info->version = h.version;
      info->sampleRate = rate;
      info->stereo = h.mode != 3;
      info->bitrate = bitrate;
      if (h.layer != 2 || !seekable) return true;
    } else if (h.version != info->version || h.layer != info->layer || rate != info->sampleRate ||
               bitrate == 0) {
      break;  // not a frame of this stream: average what was seen
    }
    sum += bitrate;
    ++frames;
    const int k = h.version == 0 ? 144 : 72;
    source->SeekRelative(static_cast<int>(static_cast<int64_t>(bitrate) * k / rate) + h.padding);
  }
  if (frames == 0) return false;
  info->bitrate = static_cast<int>(sum / frames);
  source->Seek(start);
  return true;
}

// ---- bit reader ----

void MpegBitReader::Attach(AudioStream* source, bool fileBacked) {
  source_ = source;
  base_ = source ? source->Position() : 0;
  threshold_ = fileBacked ? 2048 : kCapacity;
  held_ = 0;
  bitPosition_ = 0;
  std::memset(buffer_, 0, sizeof buffer_);
}

void MpegBitReader::Refill() {
  if (bitPosition_ > held_ * 8) bitPosition_ = held_ * 8;
  const int byte = bitPosition_ >> 3;
  const int remaining = held_ - byte;
  if (remaining > threshold_) return;
  std::memmove(buffer_, buffer_ + byte, remaining);
  base_ += byte;
  held_ = remaining;
  bitPosition_ &= 7;
  while (source_ && held_ < kCapacity) {
    const int got = source_->Read(buffer_ + held_, kCapacity - held_);
    if (got <= 0) break;
    held_ += got > kCapacity - held_ ? kCapacity - held_ : got;
    if (held_ >= 2048) break;
  }
  std::memset(buffer_ + held_, 0, sizeof buffer_ - held_);
}

void MpegBitReader::SkipBits(int n) {
  if (n <= 0) return;
  const int64_t to = static_cast<int64_t>(bitPosition_) + n;
  bitPosition_ = to > held_ * 8 ? held_ * 8 : static_cast<int>(to);
}

int MpegBitReader::ReadBytes(uint8_t* out, int count) {
  const int byte = bitPosition_ >> 3;
  int n = held_ - byte;
  if (n > count) n = count;
  if (n <= 0) return 0;
  std::memcpy(out, buffer_ + byte, n);
  bitPosition_ = (byte + n) * 8;
  return n;
}

void MpegBitReader::Seek(int bytePosition) {
  base_ = source_ ? source_->Seek(bytePosition) : 0;
  held_ = 0;
  bitPosition_ = 0;
}

bool MpegBitReader::FindSync() {
  bitPosition_ = (bitPosition_ + 7) & ~7;
  Refill();
  if (held_ - (bitPosition_ >> 3) < 4) return false;
  for (;;) {
    int i = bitPosition_ >> 3;
    while (i + 1 < held_ && !(buffer_[i] == 0xFF && buffer_[i + 1] >= 0xE0)) ++i;
    if (i + 1 < held_) {
      while (i + 2 < held_ && buffer_[i + 1] == 0xFF && buffer_[i + 2] >= 0xE0) ++i;
      bitPosition_ = (i + 1) * 8 + 3;
      Refill();
      return true;
    }
    // Out of data: keep the last byte (it may be the first half of a sync) and read on.
    const int before = held_;
    bitPosition_ = (held_ > 0 ? held_ - 1 : 0) * 8;
    const int keptFrom = bitPosition_ >> 3;
    Refill();
    if (held_ - (bitPosition_ >> 3) <= before - keptFrom) return false;  // nothing new came
  }
}

// ---- decoder ----

MpegDecoder::MpegDecoder() = default;

MpegDecoder::~MpegDecoder() {
  if (frame_) MemoryManager::Free(frame_);
}

bool MpegDecoder::LayerControl(int, void*, int, int*) { return false; }

int MpegDecoder::Open(AudioStream* source, bool format16, int downsampling, int channelRequest) {
  Close();
  MpegStreamInfo info;
  if (!ProbeMpegStream(source, &info)) return -1;
  firstLayer_ = info.layer;
  firstStereo_ = info.stereo;
  firstVersion_ = info.version;
  const int fullRate = info.sampleRate << info.version;
  firstRateIndex_ = fullRate == 44100 ? 0 : fullRate == 48000 ? 1 : 2;
  seekable_ = (source->GetFlags() & kAudioFileBacked) != 0;
  inputRate_ = info.sampleRate;
  bits_.Attach(source, seekable_);
  const int channels = info.stereo ? 2 : 1;
  if (!synth_.Init(channels, format16, downsampling, channelRequest)) return -1;
  if (!Init(info.version, info.bitrate, info.sampleRate, info.stereo)) return -1;

  const int64_t bytes = (static_cast<int64_t>(samplesPerFrame_) * synth_.BytesPerSample()) >>
                        synth_.Shift();
  bytesPerFrame_ = static_cast<int>(bytes * synth_.OutputChannels() / channels);
  if (bytesPerFrame_ <= 0) return -1;

  frameCount_ = 0;
  if (seekable_) {
    const double length = source->Length();
    const double a = slotBytes_, b = geometryRate_;
    const double denominator = a * (static_cast<double>(slotsPerFrame_) * b + slotFraction_);
    if (denominator > 0) {
      const double frames = (length + a) * b / denominator + 0.5;
      const double limit = static_cast<double>(0x7FFFFFFF / bytesPerFrame_);
      frameCount_ = static_cast<int>(frames < limit ? frames : limit);
    }
  }
  frame_ = static_cast<uint8_t*>(MemoryManager::Alloc(bytesPerFrame_, "mpeg frame"));
  if (!frame_) return -1;
  frameCounter_ = 0;
  frameReadOffset_ = bytesPerFrame_;
  bufferHoldsLast_ = false;
  frameStarts_.Clear();
  if (seekable_) WalkFrames(source);
  SetOpen(kAudioReadable | (seekable_ ? kAudioFileBacked : 0), frameCount_ * bytesPerFrame_);
  return 0;
}

void MpegDecoder::SetGeometry(int slotBytes, int k, int bitrate, int rate) {
  slotBytes_ = slotBytes;
  geometryRate_ = rate > 0 ? rate : 1;
  const int64_t product = static_cast<int64_t>(k) * bitrate;
  slotsPerFrame_ = static_cast<int>(product / geometryRate_);
  slotFraction_ = static_cast<int>(product % geometryRate_);
}

void MpegDecoder::WalkFrames(AudioStream* source) {
  // A file whose frames all carry the first frame's bit rate keeps the count and starts of the
  // frame geometry, which such files have always played by; only a varying rate needs the
  // table. A header that gives a wrong length only misplaces the next search, and every step
  // moves forward through the source, so damaged data cannot make the walk loop.
  const int start = source->Position();
  const int limit = 0x7FFFFFFF / bytesPerFrame_;
  Array<int32_t> starts;
  int firstIndex = -1;
  bool varies = false;
  bool complete = true;
  int lowest = 0;
  while (starts.Count() < limit && ReadHeader()) {
    if (!starts.Add(headerOffset_)) {
      complete = false;  // out of memory: the estimate stands
      break;
    }
    if (firstIndex < 0) firstIndex = header_.bitrateIndex;
    varies = varies || header_.bitrateIndex != firstIndex;
    const int bitrate = header_.Bitrate() * 1000;
    if (lowest == 0 || bitrate < lowest) lowest = bitrate;
    const int read = bits_.SourceOffset() - headerOffset_;
    bits_.SkipBits((header_.FrameBytes() - read) * 8);
  }
  walkEnd_ = source->Length();
  bits_.Seek(start);
  if (!varies || !complete) return;
  frameStarts_ = std::move(starts);
  frameCount_ = frameStarts_.Count();
  OnVariableBitrate(lowest);
}

int64_t MpegDecoder::FrameStart(int frame) const {
  if (!frameStarts_.Empty()) {
    if (frame < 0) frame = 0;
    return frame < frameStarts_.Count() ? frameStarts_[frame] : walkEnd_;
  }
  if (frame <= 0) return 0;
  return static_cast<int64_t>(slotBytes_) *
         (static_cast<int64_t>(slotsPerFrame_) * frame +
          static_cast<int64_t>(slotFraction_) * frame / geometryRate_);
}

bool MpegDecoder::ReadHeader() {
  for (;;) {
    if (!bits_.FindSync()) return false;
    headerOffset_ = bits_.SourceOffset() - 1;
    MpegHeader h;
    h.version = kVersionMap[bits_.GetBits(2)];
    h.layer = 3 - static_cast<int>(bits_.GetBits(2));
    h.crc = bits_.GetBits(1) == 0;
    h.bitrateIndex = static_cast<int>(bits_.GetBits(4));
    h.sampleRateIndex = static_cast<int>(bits_.GetBits(2));
    h.padding = static_cast<int>(bits_.GetBits(1));
    bits_.SkipBits(1);
    h.mode = static_cast<int>(bits_.GetBits(2));
    h.modeExtension = static_cast<int>(bits_.GetBits(2));
    bits_.SkipBits(4);  // copyright, original, emphasis
    if (h.crc) bits_.SkipBits(16);
    if (h.version != firstVersion_ || h.layer != firstLayer_ ||
        h.sampleRateIndex != firstRateIndex_ || h.bitrateIndex == 0 || h.bitrateIndex == 15 ||
        (h.mode != 3) != firstStereo_)
      continue;
    header_ = h;
    return true;
  }
}

void MpegDecoder::SkipRestOfFrame(int payloadBits, int payloadStart) {
  const int left = payloadBits - (bits_.BitPosition() - payloadStart);
  if (left > 0) bits_.SkipBits(left);
}

void MpegDecoder::Close() {
  AudioStream::Close();
  if (frame_) MemoryManager::Free(frame_);
  frame_ = nullptr;
  OnClose();
}

int MpegDecoder::ReadRaw(void* buffer, int count) {
  if (!frame_) return 0;
  if (seekable_ && count > length_ - position_) count = length_ - position_;
  uint8_t* out = static_cast<uint8_t*>(buffer);
  int done = 0;
  while (done < count) {
    if (frameReadOffset_ >= bytesPerFrame_) {
      if (count - done >= bytesPerFrame_) {
        if (!DecodeFrame(out + done)) break;
        ++frameCounter_;
        bufferHoldsLast_ = false;
        done += bytesPerFrame_;
        continue;
      }
      if (!DecodeFrame(frame_)) break;
      ++frameCounter_;
      bufferHoldsLast_ = true;
      frameReadOffset_ = 0;
    }
    int n = bytesPerFrame_ - frameReadOffset_;
    if (n > count - done) n = count - done;
    std::memcpy(out + done, frame_ + frameReadOffset_, n);
    frameReadOffset_ += n;
    done += n;
  }
  return done;
}

int MpegDecoder::PeekRaw(void* buffer, int count) {
  if (!frame_) return 0;
  if (seekable_ && count > length_ - position_) count = length_ - position_;
  if (count <= 0) return 0;
  if (frameReadOffset_ >= bytesPerFrame_) {
    if (!DecodeFrame(frame_)) return 0;
    ++frameCounter_;
    bufferHoldsLast_ = true;
    frameReadOffset_ = 0;
  }
  int n = bytesPerFrame_ - frameReadOffset_;
  if (n > count) n = count;
  std::memcpy(buffer, frame_ + frameReadOffset_, n);
  return n;
}

int MpegDecoder::SeekRaw(int position) {
  if (!seekable_ || !frame_) return 0;
  const int64_t end = static_cast<int64_t>(frameCount_) * bytesPerFrame_;
  int64_t p = position < 0 ? 0 : position;
  if (p > end) p = end;
  const int64_t lastStart = static_cast<int64_t>(frameCounter_ - 1) * bytesPerFrame_;
  if (bufferHoldsLast_ && frameCounter_ >= 1 && p >= lastStart && p < lastStart + bytesPerFrame_) {
    frameReadOffset_ = static_cast<int>(p - lastStart);
    return static_cast<int>(p);
  }
  const int target = static_cast<int>(p / bytesPerFrame_);
  const int offset = static_cast<int>(p % bytesPerFrame_);
  frameCounter_ = target;
  const int first = target - preroll_;
  const int before = first < 0 ? -first : 0;
  bufferHoldsLast_ = false;
  bits_.Seek(static_cast<int>(FrameStart(first + before)));
  Restart(before);
  frameReadOffset_ = bytesPerFrame_;
  if (offset != 0 && DecodeFrame(frame_)) {
    ++frameCounter_;
    bufferHoldsLast_ = true;
    frameReadOffset_ = offset;
  }
  return frameReadOffset_ + (frameCounter_ - 1) * bytesPerFrame_;
}

int MpegDecoder::ControlRaw(int code, void* pointer, int value) {
  int result = 0;
  if (LayerControl(code, pointer, value, &result)) return result;
  if (code >= kControlVolume && code <= kControlEqualiser576) return synth_.Control(code, pointer);
  return AudioStream::ControlRaw(code, pointer, value);
}
