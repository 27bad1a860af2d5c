/*
 * Opens MPEG audio files through the source opener and checks the PCM they yield, then checks that
 * files without MPEG audio give a null source. One test measures the sample sounds' format, length
 * and loudness and rewinds them, and skips itself when the sample data is not there. The other
 * writes its bad files to a temporary directory.
 */
#include "audio/MpegSource.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "core/DiskFile.h"

namespace {

std::string SampleSounds() { return std::string(VORN_TEST_BINARY_DIR) + "/sample-stage/System/sound"; }

// The loudest sample value of the whole decoded source.
int Peak(PcmSource& source) {
  std::vector<int16_t> pcm(4096);
  int peak = 0;
  for (;;) {
    const int got = source.Read(pcm.data(), static_cast<int>(pcm.size() * 2));
    if (got <= 0) break;
    // `got` counts bytes, so half of it is the number of 16-bit samples. Taken as int, -32768
    // gives a peak of 32768.
    for (int i = 0; i < got / 2; ++i) peak = std::max(peak, std::abs(static_cast<int>(pcm[i])));
  }
  return peak;
}

TEST(MpegSourceTest, TheSampleSoundsDecodeRawAndInRiff) {
  if (!std::filesystem::exists(SampleSounds() + "/theme.mp3")) GTEST_SKIP() << "no sample Data";
  struct Case {
    const char* name;
    bool stereo;
    float seconds;
  };
  for (const Case& c : {Case{"theme.mp3", true, 3.6f}, Case{"chime.wav", false, 0.35f}}) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<PcmSource> source(
        MpegSourceOpener()->OpenFile((SampleSounds() + "/" + c.name).c_str(), false));
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->SampleRate(), 44100);
    EXPECT_EQ(source->IsStereo(), c.stereo);
    // Length() is in bytes: 4 a frame in stereo, 2 in mono. At 44100 Hz the mono 0.35 s comes to
    // 30870 bytes.
    const float seconds = source->Length() / (44100.0f * (c.stereo ? 4 : 2));
    EXPECT_NEAR(seconds, c.seconds, 0.15f);
    EXPECT_GT(Peak(*source), 3000) << "audible, not silence";
    // Peak() has read the source to its end, so this rewinds from there.
    EXPECT_EQ(source->Seek(0), 0);
    EXPECT_EQ(source->Position(), 0);
  }
}

TEST(MpegSourceTest, FilesWithoutMpegAudioDoNotOpen) {
  TempDir dir;
  dir.Write("text.mp3", std::string(5000, 'x'));
  // The explicit length of 24 keeps the embedded zero bytes, where a plain C string would stop at
  // the first. The file ends after its format chunk, with no data chunk.
  dir.Write("nodata.wav", std::string("RIFF\x10\0\0\0WAVEfmt \x04\0\0\0\x55\0\x01\0", 24));
  dir.Write("empty.wav", "");
  for (const char* name : {"text.mp3", "nodata.wav", "empty.wav", "missing.mp3"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(MpegSourceOpener()->OpenFile(dir.File(name).c_str(), false), nullptr);
  }
  DiskFile file;
  ASSERT_TRUE(file.Open(dir.File("text.mp3").c_str(), kStreamRead));
  EXPECT_EQ(MpegSourceOpener()->OpenStream(&file), nullptr);
}

}  // namespace
