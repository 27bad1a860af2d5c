#pragma once
// Layer III of MPEG-1, MPEG-2 and MPEG 2.5: 1152 (MPEG-1) or 576 samples per channel and frame,
// 18 synthesis steps per granule. The frame's main data passes through the bit reservoir,
// so decoding after a seek starts some frames early (the pre-roll).

#include "audio/MpegDecoder.h"
#include "audio/MpegLayer3Core.h"

class MpegLayer3Decoder : public MpegDecoder {
 public:
  bool DecodeFrame(void* output) override;
  void Restart(int count) override;
  bool Init(int version, int bitrate, int sampleRate, bool stereo) override;
  // 4098 turns the line equaliser off and goes on to the synthesis' subband gains; 4099 sets
  // the line equaliser from 576 values and stops here.
  bool LayerControl(int code, void* pointer, int value, int* result) override;
  // The reservoir may reach back over the smallest frames, not the mean ones: the pre-roll
  // follows the lowest rate, so that a seek still fills all the main data the target needs.
  void OnVariableBitrate(int lowestBitrate) override;

  // Frames decoded before a seek target, from the frame geometry.
  static int PrerollFrames(int version, int channels, int slotsPerFrame);

 private:
  // Reads the next frame's header, side information and main data into the reservoir; false
  // when no frame is left. `complete` tells whether the reservoir held all the frame's data.
  bool ReadFrame(bool* complete);

  layer3::MpegLayer3Core core_;
  int channels_ = 2;
};
