#pragma once
// Fixtures of the Layer III tests: files from lame, signals with transients for short blocks,
// streams from the test-side writer, and the reference decode by libmpg123 set up so that its
// output lines up with ours sample for sample (no gapless trimming, Info frames ignored).

#include <string>

#include "Layer3Writer.h"
#include "MpegFixtures.h"
#include "TempDir.h"

namespace layer3test {

// Encodes 16-bit PCM with lame -t (no Info frame) and the given arguments ("-m j -b 128");
// empty on failure.
std::string Lame(const TempDir& dir, const mpegtest::Pcm& pcm, const std::string& arguments);

// A sweep with bursts of noise and clicks every quarter second, which make an encoder switch
// to short blocks.
mpegtest::Pcm Transients(int rate, int channels, double seconds);

// `downsampling` 1 or 2 halves or quarters the output rate.
mpegtest::Pcm ReferenceDecode(const std::string& bytes, int downsampling = 0);

// `frames` frames like `format` with random lines (magnitudes up to `largest`) in the bands
// that the frame's blocks and stereo mode leave nonzero.
std::string RandomFrames(const WriterFrame& format, int frames, unsigned seed);

}  // namespace layer3test
