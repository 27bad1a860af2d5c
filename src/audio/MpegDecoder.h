#pragma once
// The MPEG audio decoder base: bit reader, frame headers, the probe, frame geometry and the
// output stream of 16-bit PCM with seeking. A layer decoder derives from it and supplies
// DecodeFrame, Restart and Init (and, for Layer III, its own controls).
//
// The decoder is itself the output stream: its raw operations decode whole frames on demand,
// and MpegAudioStream makes it its delegate.

#include <cstdint>

#include "audio/AudioStream.h"
#include "audio/MpegSynth.h"
#include "core/Array.h"

// One frame header as read from the stream.
struct MpegHeader {
  int version = 0;  // 0 MPEG-1, 1 MPEG-2, 2 MPEG 2.5, 3 reserved
  int layer = 0;    // 0 Layer I, 1 Layer II, 2 Layer III, 3 reserved
  bool crc = false;
  int bitrateIndex = 0;
  int sampleRateIndex = 0;  // 0 44.1/22.05/11.025 kHz, 1 48/24/12 kHz, 2 32/16/8 kHz
  int padding = 0;
  int mode = 0;  // 0 stereo, 1 joint stereo, 2 dual channel, 3 mono
  int modeExtension = 0;

  // kbit/s by the standard's table (0 for free format and forbidden indexes).
  int Bitrate() const;
  int SampleRate() const;
  int Channels() const { return mode == 3 ? 1 : 2; }
  // The whole frame with its header, by the layer's slot arithmetic (0 for a bad header).
  int FrameBytes() const;
};

// What the probe learns from the first frame(s) of a stream.
struct MpegStreamInfo {
  int layer = 0;
  int version = 0;
  int sampleRate = 0;
  bool stereo = false;
  int bitrate = 0;  // bit/s; for Layer III on a seekable source the mean of up to 8 frames
};

// The stream must stand on a frame header; it is left where it stood.
bool ProbeMpegStream(AudioStream* source, MpegStreamInfo* info);

// Reads bits most significant first out of a 16 KB window on the source. Reads never go beyond
// the bytes held: past them every bit is 0 and the position stops at the end.
class MpegBitReader {
 public:
  static constexpr int kCapacity = 16384;

  void Attach(AudioStream* source, bool fileBacked);
  // Tops the window up when no more than the threshold bytes remain beyond the current byte.
  void Refill();
  // n = 0..17 bits. Inline: Layer I and II read every sample through it.
  uint32_t GetBits(int n) {
    if (n <= 0) return 0;
    const int end = held_ * 8;
    if (bitPosition_ >= end) return 0;
    const uint8_t* p = buffer_ + (bitPosition_ >> 3);
    const uint32_t word = (static_cast<uint32_t>(p[0]) << 16) | (p[1] << 8) | p[2];
    const uint32_t value = ((word << (bitPosition_ & 7)) & 0xFFFFFF) >> (24 - n);
    bitPosition_ += n;
    if (bitPosition_ > end) bitPosition_ = end;
    // Bits past the data are 0 in the buffer already, so value needs no masking of them.
    return value;
  }
  void SkipBits(int n);
  // Copies whole bytes from the current byte on; returns the bytes copied.
  int ReadBytes(uint8_t* out, int count);
  // Moves the source and empties the window.
  void Seek(int bytePosition);
  // Moves to the bits after the 11 sync bits of the next frame; false when the data ends.
  bool FindSync();
  // Where the current byte lies in the source.
  int SourceOffset() const { return base_ + (bitPosition_ >> 3); }

  int BitPosition() const { return bitPosition_; }
  int BytesHeld() const { return held_; }
  int BitsHeld() const { return held_ * 8; }
  const uint8_t* Data() const { return buffer_; }

 private:
  AudioStream* source_ = nullptr;
  int base_ = 0;  // source position of the window's first byte
  int threshold_ = kCapacity;
  int held_ = 0;
  int bitPosition_ = 0;
  uint8_t buffer_[kCapacity + 4];  // four zero bytes past the end let GetBits read 3 at once
};

class MpegDecoder : public AudioStream {
 public:
  MpegDecoder();
  ~MpegDecoder() override;

  // Reads the next acceptable frame and decodes it to `output` (null: decode without output).
  virtual bool DecodeFrame(void* output) = 0;
  // Prepares decoding after the bit reader was moved to frame max(target - pre-roll, 0);
  // `count` is how many of the pre-roll frames lie before the file's start.
  virtual void Restart(int count) = 0;
  // Accepts only the decoder's own layer; sets the frame geometry (for a seekable source) and
  // the samples per frame.
  virtual bool Init(int version, int bitrate, int sampleRate, bool stereo) = 0;
  // Called when the output stream closes.
  virtual void OnClose() {}
  // Called after the walk at open found the bit rate varying, with the lowest rate (bit/s).
  virtual void OnVariableBitrate(int lowestBitrate) { (void)lowestBitrate; }
  // A layer's own controls, asked before the synthesis' ones; true when the code was consumed
  // (with its result in *result).
  virtual bool LayerControl(int code, void* pointer, int value, int* result);

  // 0 on success, -1 when the probe, the channel request or Init fails.
  int Open(AudioStream* source, bool format16, int downsampling, int channelRequest);

  int OutputRate() const { return inputRate_ >> synth_.Shift(); }
  bool OutputStereo() const { return synth_.OutputChannels() == 2; }
  int BytesPerFrame() const { return bytesPerFrame_; }
  int FrameCount() const { return frameCount_; }
  int Preroll() const { return preroll_; }
  // Byte offset in the source where frame n is taken to start: from the frame geometry, or
  // for a stream whose bit rate varies, where the walk at open found it.
  int64_t FrameStart(int frame) const;
  // Whether the frame count and starts come from walking the frames (the bit rate varies).
  bool FramesWalked() const { return !frameStarts_.Empty(); }

  // Output stream.
  void Close() override;
  int ReadRaw(void* buffer, int count) override;
  int PeekRaw(void* buffer, int count) override;
  int SeekRaw(int position) override;
  int ControlRaw(int code, void* pointer, int value) override;

 protected:
  // Reads headers until one matches the first frame; false when the data ends. The header's
  // first byte lies at headerOffset_ in the source.
  bool ReadHeader();
  // A = slotBytes, B = rate, C and D the quotient and remainder of k x bitrate / rate.
  void SetGeometry(int slotBytes, int k, int bitrate, int rate);
  // Skips what is left of the frame: the frame's payload bits after its header, less what was
  // read since `payloadStart` (a bit position taken after ReadHeader). Never moves backwards.
  void SkipRestOfFrame(int payloadBits, int payloadStart);

  MpegBitReader bits_;
  MpegHeader header_;
  int headerOffset_ = 0;
  // The first frame's fields, which every later header must match.
  int firstVersion_ = 0;
  int firstLayer_ = 0;
  int firstRateIndex_ = 0;
  bool firstStereo_ = false;
  bool seekable_ = false;
  // Frame geometry.
  int slotBytes_ = 1;       // A
  int geometryRate_ = 1;    // B
  int slotsPerFrame_ = 0;   // C
  int slotFraction_ = 0;    // D
  int preroll_ = 0;
  int samplesPerFrame_ = 0;  // per frame, times the input channels
  int bytesPerFrame_ = 0;
  int inputRate_ = 0;
  MpegSynth synth_;

 private:
  // On a seekable source: reads every header from the source's position to its end (no
  // decoding) and, when the bit rate varies, keeps the real frame count and where each frame
  // starts. The source is left where it stood.
  void WalkFrames(AudioStream* source);

  Array<int32_t> frameStarts_;  // empty unless the walk found the bit rate varying
  int walkEnd_ = 0;              // the source's length at the walk
  int frameCounter_ = 0;      // 1-based number of the frame decoded last
  int frameReadOffset_ = 0;   // within the decoded frame; bytesPerFrame_ when used up
  bool bufferHoldsLast_ = false;  // the frame buffer holds the frame decoded last
  int frameCount_ = 0;
  uint8_t* frame_ = nullptr;
};
