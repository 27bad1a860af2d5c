#include "audio/MpegLayer1Decoder.h"

#include "audio/MpegTables.h"

bool MpegLayer1Decoder::Init(int version, int bitrate, int sampleRate, bool stereo) {
  if (firstLayer_ != 0) return false;
  (void)version;
  if (seekable_) {
    SetGeometry(4, 12, bitrate, sampleRate);
    preroll_ = 2;
  }
  samplesPerFrame_ = 384 * (stereo ? 2 : 1);
  return true;
}

void MpegLayer1Decoder::Restart(int count) {
  for (int i = 0; i < count * 12; ++i) synth_.Flush();
  // Count 0 decodes two frames without output and count 1 flushes twelve steps, then decodes one;
  // larger counts only flush.
  if (count <= 1) {
    for (int i = 0; i < 2 - count; ++i) {
      if (!DecodeFrame(nullptr)) break;
    }
  }
}

bool MpegLayer1Decoder::DecodeFrame(void* output) {
  if (!ReadHeader()) return false;
  synth_.SetOutput(output);
  const int payloadStart = bits_.BitPosition();
  const int payloadBits = header_.FrameBytes() * 8 - 32 - (header_.crc ? 16 : 0);

  const int channels = header_.Channels();
  // In mode 1, a modeExtension of 1 gives 8: subbands 8 to 31 then carry one allocation and one
  // code for both channels.
  const int bound = header_.mode == 1 ? 4 * header_.modeExtension + 4 : 32;
  int allocation[2][32] = {};
  for (int sb = 0; sb < 32; ++sb) {
    if (sb < bound) {
      for (int ch = 0; ch < channels; ++ch) allocation[ch][sb] = static_cast<int>(bits_.GetBits(4));
    } else {
      allocation[0][sb] = allocation[1][sb] = static_cast<int>(bits_.GetBits(4));
    }
  }
  const float* scaleFactors = mpeg::ScaleFactors();
  float scale[2][32] = {};
  for (int sb = 0; sb < 32; ++sb)
    for (int ch = 0; ch < channels; ++ch)
      if (allocation[ch][sb]) scale[ch][sb] = scaleFactors[bits_.GetBits(6)];

  // Requantisation of an allocation a (a + 1 bits): (raw - 2^a + 1) x 2 / (2^(a+1) - 1).
  float factor[2][32];
  int offset[2][32];
  for (int ch = 0; ch < channels; ++ch)
    for (int sb = 0; sb < 32; ++sb) {
      const int a = allocation[ch][sb];
      // For a = 2, codes have 3 bits, the offset is 3 and the step 2/7, so raw 0 gives -6/7 and
      // raw 6 gives 6/7, before scaling.
      offset[ch][sb] = (1 << a) - 1;
      factor[ch][sb] = a ? 2.0f / static_cast<float>((2 << a) - 1) * scale[ch][sb] : 0.0f;
    }

  float samples[2][32];
  for (int s = 0; s < 12; ++s) {
    for (int sb = 0; sb < 32; ++sb) {
      if (sb < bound) {
        for (int ch = 0; ch < channels; ++ch) {
          const int a = allocation[ch][sb];
          samples[ch][sb] =
              a ? (static_cast<int>(bits_.GetBits(a + 1)) - offset[ch][sb]) * factor[ch][sb] : 0.0f;
        }
      } else {
        // The shared code is read once, yet each channel applies its own scale factor.
        const int a = allocation[0][sb];
        const int raw = a ? static_cast<int>(bits_.GetBits(a + 1)) : 0;
        for (int ch = 0; ch < channels; ++ch)
          samples[ch][sb] = a ? (raw - offset[ch][sb]) * factor[ch][sb] : 0.0f;
      }
    }
    synth_.Step(samples[0], samples[1]);
  }
  SkipRestOfFrame(payloadBits, payloadStart);
  return true;
}
