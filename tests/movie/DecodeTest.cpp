// Movies decoded through the whole player: kmvpack's encoding of known pictures comes back
// within 30 dB, a stream from another MPEG-4 encoder (ffmpeg, without B-frames) plays too, the
// soundtrack must decode through the real sound chain, and a VOL larger than the header's size
// stops the decoder before it writes past its picture.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "MovieTestKit.h"
#include "SoundtrackRig.h"
#include "audio/SoundStream.h"
#include "movie/VideoDecoder.h"

namespace {

using namespace movietest;

class Decode : public ::testing::Test {
 protected:
  // Plays every frame of the movie and compares each drawn picture with what was encoded.
  void ExpectFaithful(const MovieParams& params, double minimum) {
    std::vector<std::string> wanted;
    dir_.Write("movie.kmv", Bytes(MakeMovie(params, &wanted)));
    ManualClockPlayer player(&sound_, clock_);
    player.keepPictures = true;
    ASSERT_TRUE(player.Open(dir_.File("movie.kmv").c_str()));
    player.Start(false, true);
    while (player.IsPlaying()) player.Update();
    ASSERT_EQ(player.pictures.size(), wanted.size());
    for (size_t i = 0; i < wanted.size(); ++i) {
      Bitmap got;
      got.Create24(params.width, params.height);
      std::copy(player.pictures[i].begin(), player.pictures[i].end(), got.Pixels());
      EXPECT_GE(Psnr(got, wanted[i]), minimum) << params.width << "x" << params.height << " frame " << i;
    }
  }

  TempDir dir_;
  ManualClock clock_;
  FakeSound sound_;
};

TEST_F(Decode, KmvpackMoviesOfBarsAndAMovingSquareComeBackWithin30Db) {
  for (const auto& [width, height] : {std::pair{64, 48}, {320, 240}}) {
    ExpectFaithful({.width = width, .height = height, .frames = 12, .framesPerBlock = 5,
                    .paint = PaintBars},
                   30.0);
    ExpectFaithful({.width = width, .height = height, .frames = 12, .framesPerBlock = 5,
                    .paint = PaintSquare},
                   30.0);
  }
}

bool OnPath(const char* command) {
  return std::system(("command -v " + std::string(command) + " >/dev/null 2>&1").c_str()) == 0;
}

TEST_F(Decode, AnFfmpegStreamWithoutBFramesPlaysAsFfmpegDecodesIt) {
  if (!OnPath("ffmpeg")) GTEST_SKIP() << "needs ffmpeg";
  const std::string m4v = dir_.File("s.m4v"), raw = dir_.File("s.bgr");
  const std::string make = "ffmpeg -loglevel error -y -f lavfi -i testsrc=size=64x48:rate=25 "
                           "-frames:v 20 -c:v mpeg4 -bf 0 -q:v 3 -f m4v '" + m4v +
                           "' && ffmpeg -loglevel error -y -i '" + m4v +
                           "' -f rawvideo -pix_fmt bgr24 '" + raw + "'";
  ASSERT_EQ(std::system(make.c_str()), 0);
  KmvMovie movie;
  movie.width = 64;
  movie.height = 48;
  movie.framesPerBlock = 8;
  movie.frames = kmvwriter::SplitM4v(dir_.Read("s.m4v"));
  ASSERT_EQ(movie.frames.size(), 20u);
  int width = 0, height = 0;
  ASSERT_TRUE(kmvwriter::StreamSize(movie.frames[0], &width, &height));
  EXPECT_EQ(width, 64);
  EXPECT_EQ(height, 48);
  movie.audio = SilentSoundtrack(1.0);
  dir_.Write("movie.kmv", Bytes(movie));
  const std::string reference = dir_.Read("s.bgr");
  ASSERT_EQ(reference.size(), 20u * 64 * 48 * 3);

  ManualClockPlayer player(&sound_, clock_);
  player.keepPictures = true;
  ASSERT_TRUE(player.Open(dir_.File("movie.kmv").c_str()));
  player.Start(false, true);
  while (player.IsPlaying()) player.Update();
  ASSERT_EQ(player.pictures.size(), 20u);
  for (size_t i = 0; i < 20; ++i) {
    Bitmap got;
    got.Create24(64, 48);
    std::copy(player.pictures[i].begin(), player.pictures[i].end(), got.Pixels());
    EXPECT_GE(Psnr(got, reference.substr(i * 64 * 48 * 3, 64 * 48 * 3)), 30.0) << "frame " << i;
  }
}

TEST_F(Decode, AVolLargerThanTheMovieStopsTheDecoderBeforeItWritesPastThePicture) {
  // A stream of 64 x 48 pictures in a movie whose header says 32 x 32.
  KmvMovie movie = MakeMovie({.width = 64, .height = 48, .frames = 4});
  VideoDecoder decoder;
  ASSERT_TRUE(decoder.Open(32, 32));
  Bitmap picture;
  ASSERT_TRUE(picture.Create24(32, 32));
  std::string frame = movie.frames[0] + std::string(VideoDecoder::kReadPadding, '\0');
  const auto* data = reinterpret_cast<const unsigned char*>(frame.data());
  EXPECT_FALSE(decoder.Decode(data, static_cast<int>(movie.frames[0].size()), picture));
  EXPECT_FALSE(decoder.Decode(data, static_cast<int>(movie.frames[0].size()), picture));
  // The right size decodes.
  ASSERT_TRUE(decoder.Open(64, 48));
  ASSERT_TRUE(picture.Create24(64, 48));
  EXPECT_TRUE(decoder.Decode(data, static_cast<int>(movie.frames[0].size()), picture));
}

// The soundtrack through the real chain: MPEG audio decodes, anything else makes the movie
// refuse to open.
class RealSoundtrack : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(rig_.Open());
    sound_ = rig_.sound();
  }

  SoundtrackRig rig_;
  Sound* sound_ = nullptr;
  TempDir dir_;
};

TEST_F(RealSoundtrack, AMovieOpensOnlyWithADecodableSoundtrack) {
  KmvMovie movie = MakeMovie({.frames = 5});
  dir_.Write("good.kmv", Bytes(movie));
  movie.audio = std::string(4000, 'z');
  dir_.Write("noise.kmv", Bytes(movie));
  {
    MoviePlayer player(sound_, false);
    EXPECT_TRUE(player.Open(dir_.File("good.kmv").c_str()));
    EXPECT_NEAR(sound_->GetLength(), 0.7, 0.1);
    EXPECT_FALSE(player.Open(dir_.File("noise.kmv").c_str()));
  }
}

}  // namespace
