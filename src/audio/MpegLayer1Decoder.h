#pragma once
// Layer I of MPEG-1 and MPEG-2: 384 samples per channel and frame, 12 synthesis steps.

#include "audio/MpegDecoder.h"

class MpegLayer1Decoder : public MpegDecoder {
 public:
  bool DecodeFrame(void* output) override;
  void Restart(int count) override;
  bool Init(int version, int bitrate, int sampleRate, bool stereo) override;
};
