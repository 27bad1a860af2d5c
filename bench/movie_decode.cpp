// Milliseconds a frame to play an 800 x 600 movie through the player's update (decode, upload
// into the tile textures, draw) under the GL back end, against xvidcore decoding the same frames
// alone in the same run; the whole frame with its clear and present is printed beside it. The
// player's waits move a manual clock instead of sleeping, so every update plays exactly one
// frame as fast as it can. Goal: the update at most 20 ms a frame, half of a 25 fps frame.

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>

#include "../tools/kmvpack/KmvWriter.h"
#include "RenderDX8/RendererGlobal.h"
#include "QuietSound.h"
#include "RendererWindow.h"
#include "core/Math.h"
#include "movie/MoviePlayer.h"
#include "movie/VideoDecoder.h"
#include "platform/Clock.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kFrames = 75;

platform::ManualTimeSource g_clock;

class UnpacedPlayer : public MoviePlayer {
 public:
  using MoviePlayer::MoviePlayer;
  ~UnpacedPlayer() override { Close(); }

 protected:
  void Sleep(uint32_t ms) override {
    g_clock.AdvanceMs(ms);
    if (!IsNextBlockReady()) std::this_thread::yield();
  }
};

// A lit title card with a bright bar sweeping across: detail for the encoder in every frame.
void Paint(Bitmap& b, int frame) {
  for (int y = 0; y < kHeight; ++y) {
    unsigned char* p = b.Row(y);
    for (int x = 0; x < kWidth; ++x, p += 3) {
      const int bar = std::abs(x - frame * 10) < 60 ? 90 : 0;
      p[0] = static_cast<unsigned char>(std::min(255, 40 + y / 5 + bar));
      p[1] = static_cast<unsigned char>(std::min(255, 20 + (x ^ y) % 64 + bar));
      p[2] = static_cast<unsigned char>(std::min(255, 30 + x / 8 + bar));
    }
  }
}

double Milliseconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

int main() {
  KmvMovie movie;
  movie.width = kWidth;
  movie.height = kHeight;
  movie.framesPerBlock = 25;
  kmvwriter::KmvEncoder encoder;
  if (!encoder.Open(kWidth, kHeight, 25)) {
    std::printf("movie_decode: xvidcore cannot encode\n");
    return 1;
  }
  Bitmap picture;
  picture.Create24(kWidth, kHeight);
  for (int i = 0; i < kFrames; ++i) {
    Paint(picture, i);
    std::string frame;
    encoder.Encode(picture, frame);
    movie.frames.push_back(frame);
  }
  movie.audio = std::string(417, '\0');
  const std::string path = "/tmp/bench-movie-" + std::to_string(getpid()) + ".kmv";
  std::string bytes;
  kmvwriter::WriteKmv(movie, bytes, nullptr);
  if (!WriteFileBytes(path, bytes)) {
    std::printf("movie_decode: cannot write %s\n", path.c_str());
    return 1;
  }

  // Baseline: the decoder alone over the same frames, padded as the player's blocks are.
  VideoDecoder decoder;
  decoder.Open(kWidth, kHeight);
  using Clock = std::chrono::steady_clock;
  const Clock::time_point decodeStart = Clock::now();
  for (const std::string& frame : movie.frames) {
    const std::string padded = frame + std::string(VideoDecoder::kReadPadding, '\0');
    decoder.Decode(reinterpret_cast<const unsigned char*>(padded.data()),
                   static_cast<int>(frame.size()), picture);
  }
  const double decodeMs = Milliseconds(Clock::now() - decodeStart) / kFrames;

  RendererWindow window;
  if (!window.Open(DisplayDesc(), RendererWindow::kUnpaced)) {
    std::printf("movie_decode: %s\n", window.error.c_str());
    return 1;
  }
  g_renderer = window.renderer;
  Matrix4 projection;
  MatrixOrtho(projection, 0, 0, 800, 600, -1, 1);
  window.renderer->SetTransform(kTransformProjection, projection);
  window.renderer->SetRenderState(kStateDepthTest, 0);
  window.renderer->SetRenderState(kStateLighting, 0);
  platform::SetTimeSource(&g_clock);
  QuietSound sound;
  double playMs = 0.0, updateMs = 0.0;
  int shown = 0;
  {
    UnpacedPlayer player(&sound, false);
    if (!player.Open(path.c_str())) {
      std::printf("movie_decode: the movie does not open\n");
      return 1;
    }
    player.Start(false, true);
    const Clock::time_point playStart = Clock::now();
    while (player.IsPlaying()) {
      window.renderer->CheckDevice();
      window.renderer->ClearColor(0, 0, 0);
      window.renderer->BeginScene();
      const Clock::time_point updateStart = Clock::now();
      player.Update();
      updateMs += Milliseconds(Clock::now() - updateStart);
      window.renderer->EndScene();
      window.renderer->Present();
      ++shown;
    }
    playMs = Milliseconds(Clock::now() - playStart) / std::max(1, shown);
    updateMs /= std::max(1, shown);
  }
  platform::SetTimeSource(nullptr);
  g_renderer = nullptr;
  std::remove(path.c_str());
  std::printf("movie_decode: %d frames of %d x %d\n", shown, kWidth, kHeight);
  std::printf("  xvidcore decoding alone:             %6.2f ms a frame\n", decodeMs);
  std::printf("  player update (decode, upload, draw): %6.2f ms a frame\n", updateMs);
  std::printf("  whole frame with clear and present:   %6.2f ms a frame\n", playMs);
  std::printf("  ratio of the update to decoding alone: %.2f; goal at most 20 ms a frame: %s\n",
              updateMs / decodeMs, updateMs <= 20.0 ? "met" : "NOT met");
  return 0;
}
