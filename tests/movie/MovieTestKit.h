#pragma once
// What the movie tests share: movies written by the same writer as kmvpack, a soundtrack of
// MPEG audio silence, and a player whose 1 ms waits make a manual clock pass instead of real
// time.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "../../tools/kmvpack/KmvWriter.h"
#include "QuietSound.h"
#include "TempDir.h"
#include "movie/MoviePlayer.h"
#include "platform/Clock.h"

namespace movietest {

// MPEG-1 Layer III mono frames at 128 kbit/s and 44100 Hz whose side information and main data
// are all zero: they decode to silence.
inline std::string SilentSoundtrack(double seconds) {
  constexpr int kFrameBytes = 417;
  const int frames = static_cast<int>(seconds * 44100.0 / 1152.0) + 1;
  std::string out;
  for (int i = 0; i < frames; ++i) {
    std::string frame(kFrameBytes, '\0');
    frame[0] = '\xFF';
    frame[1] = '\xFB';
    frame[2] = '\x90';
    frame[3] = '\xC4';
    out += frame;
  }
  return out;
}

inline void Fill(Bitmap& b, int x0, int y0, int x1, int y1, int blue, int green, int red) {
  for (int y = std::max(0, y0); y < std::min(b.Height(), y1); ++y) {
    unsigned char* p = b.Row(y) + 3 * std::max(0, x0);
    for (int x = std::max(0, x0); x < std::min(b.Width(), x1); ++x, p += 3) {
      p[0] = static_cast<unsigned char>(blue);
      p[1] = static_cast<unsigned char>(green);
      p[2] = static_cast<unsigned char>(red);
    }
  }
}

using Painter = std::function<void(Bitmap& picture, int frame)>;

// Each frame one flat colour that tells its index (IndexOf reads it back), frames 0 to 155.
inline void PaintIndex(Bitmap& b, int frame) {
  Fill(b, 0, 0, b.Width(), b.Height(), 20 + (frame % 12) * 18, 20 + (frame / 12) * 18, 128);
}

inline int IndexOf(const Bitmap& b) {
  const unsigned char* p = b.Row(b.Height() / 2) + 3 * (b.Width() / 2);
  return static_cast<int>(std::lround((p[0] - 20) / 18.0)) +
         12 * static_cast<int>(std::lround((p[1] - 20) / 18.0));
}

// Eight vertical colour bars.
inline void PaintBars(Bitmap& b, int /*frame*/) {
  static const int kBars[8][3] = {{235, 235, 235}, {16, 235, 235}, {235, 235, 16}, {16, 235, 16},
                                  {235, 16, 235},  {16, 16, 235},  {235, 16, 16},  {16, 16, 16}};
  for (int i = 0; i < 8; ++i) {
    Fill(b, i * b.Width() / 8, 0, (i + 1) * b.Width() / 8, b.Height(), kBars[i][0], kBars[i][1],
         kBars[i][2]);
  }
}

// A light square moving right over a dark field.
inline void PaintSquare(Bitmap& b, int frame) {
  Fill(b, 0, 0, b.Width(), b.Height(), 60, 40, 30);
  const int side = b.Height() / 3;
  const int x = (frame * 4) % std::max(1, b.Width() - side);
  Fill(b, x, side, x + side, 2 * side, 200, 220, 240);
}

struct MovieParams {
  int width = 32;
  int height = 32;
  int frames = 10;
  int fps = 25;
  int framesPerBlock = 25;
  int quantiser = 4;
  Painter paint = PaintIndex;
};

// The movie's file record; its pictures go to `pictures` when given.
inline KmvMovie MakeMovie(const MovieParams& params, std::vector<std::string>* pictures = nullptr) {
  KmvMovie movie;
  movie.width = params.width;
  movie.height = params.height;
  movie.fps = params.fps;
  movie.framesPerBlock = params.framesPerBlock;
  kmvwriter::KmvEncoder encoder;
  EXPECT_TRUE(encoder.Open(params.width, params.height, params.fps, params.quantiser));
  Bitmap picture;
  picture.Create24(params.width, params.height);
  for (int i = 0; i < params.frames; ++i) {
    params.paint(picture, i);
    std::string frame;
    EXPECT_TRUE(encoder.Encode(picture, frame));
    movie.frames.push_back(frame);
    if (pictures != nullptr) {
      pictures->emplace_back(reinterpret_cast<const char*>(picture.Pixels()),
                             static_cast<size_t>(picture.Pitch()) * picture.Height());
    }
  }
  movie.audio = SilentSoundtrack(static_cast<double>(params.frames) / params.fps + 0.5);
  return movie;
}

inline std::string Bytes(const KmvMovie& movie) {
  std::string out;
  EXPECT_TRUE(kmvwriter::WriteKmv(movie, out, nullptr));
  return out;
}

// Peak signal-to-noise ratio in dB of a 24-bit picture against the bytes of another.
inline double Psnr(const Bitmap& got, const std::string& wanted) {
  const size_t n = static_cast<size_t>(got.Pitch()) * got.Height();
  if (wanted.size() != n) return 0.0;
  double sum = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const double d = double(got.Pixels()[i]) - double(static_cast<unsigned char>(wanted[i]));
    sum += d * d;
  }
  if (sum == 0.0) return 99.0;
  return 10.0 * std::log10(255.0 * 255.0 / (sum / double(n)));
}

using FakeSound = QuietSound;

// The time every clock of the process reads while a test runs.
class ManualClock {
 public:
  ManualClock() { platform::SetTimeSource(&source); }
  ~ManualClock() { platform::SetTimeSource(nullptr); }
  platform::ManualTimeSource source;
};

// Each 1 ms wait of the main thread moves the manual clock on by 1 ms; `onSleep` runs first.
// While the reader has work to do the wait takes real time too, as the reader's polls do, so
// that waiting for it costs the movie clock about what it would cost in play. A wait that never
// ends fails the test instead of hanging it.
class ManualClockPlayer : public MoviePlayer {
 public:
  ManualClockPlayer(Sound* sound, ManualClock& clock, bool lowQuality = false)
      : MoviePlayer(sound, lowQuality), clock_(clock) {}
  ~ManualClockPlayer() override { Close(); }

  std::function<void()> onSleep;
  long long sleeps = 0;
  // Each frame drawn: its counter, the index its picture shows, the block it came from.
  struct Shown {
    int counter, index, block;
  };
  std::vector<Shown> shown;
  bool keepPictures = false;
  std::vector<std::string> pictures;  // each drawn picture's bytes, with keepPictures
  int LastShown() const { return shown.empty() ? -1 : shown.back().index; }
  using MoviePlayer::AudioSource;
  using MoviePlayer::DisplayBlock;

 protected:
  void Sleep(uint32_t ms) override {
    if (onSleep) onSleep();
    clock_.source.AdvanceMs(ms);
    if (IsNextBlockReady()) {
      std::this_thread::yield();
    } else {
      platform::SleepMs(ms);
    }
    if (++sleeps > 200000) throw std::runtime_error("a movie wait never ended");
  }
  void Draw() override {
    shown.push_back({FrameCounter(), IndexOf(Picture()), DisplayBlock()});
    if (keepPictures) {
      pictures.emplace_back(reinterpret_cast<const char*>(Picture().Pixels()),
                            static_cast<size_t>(Picture().Pitch()) * Picture().Height());
    }
    MoviePlayer::Draw();
  }

 private:
  ManualClock& clock_;
};

}  // namespace movietest
