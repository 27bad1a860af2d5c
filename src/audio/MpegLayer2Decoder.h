#pragma once
// Layer II of MPEG-1 and MPEG-2: 1152 samples per channel and frame, 36 synthesis steps.

#include "audio/MpegDecoder.h"

class MpegLayer2Decoder : public MpegDecoder {
 public:
  bool DecodeFrame(void* output) override;
  void Restart(int count) override;
  bool Init(int version, int bitrate, int sampleRate, bool stereo) override;
};
