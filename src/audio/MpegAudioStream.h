#pragma once
// The decoding link of a sound's stream chain: probes the source, creates the layer decoder and
// hands every operation to the decoder's output stream of 16-bit (or float) PCM.

#include "audio/AudioStream.h"
#include "audio/MpegDecoder.h"

// Created by MpegAudioStream for Layer III streams; null while that decoder is not available.
MpegDecoder* CreateMpegLayer3Decoder();

class MpegAudioStream : public AudioStream {
 public:
  ~MpegAudioStream() override { Close(); }

  // Decodes `source` from its current position. Yields the output sample rate and whether the
  // output is stereo. format16: 16-bit output, else float; downsampling 0..2; channelRequest as
  // MpegSynth::Init. 0 on success; -1 when the probe fails or the layer has no decoder, else the
  // decoder's failure code.
  int Open(AudioStream* source, int* sampleRate, bool* stereo, bool format16, int downsampling,
           int channelRequest);

  // The decoder while open (this stream's delegate).
  MpegDecoder* Decoder() const { return static_cast<MpegDecoder*>(Delegate()); }
};
