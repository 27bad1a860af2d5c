// Loading and uploading an 800 x 600 .kim image (twelve JPEG tiles) against decoding the same
// JPEG tiles straight into Bitmaps, in the same run. The image adds the container, the tile
// arrays and the texture upload on the recording device (texel conversion into system memory,
// no GPU); the ratio (kim time / tiles time) tells what that costs on top of the decoding. A
// second figure is the animation path: re-reading into the same image and refreshing its
// textures in place.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchRenderer.h"
#include "../tests/support/TextStream.h"
#include "../tools/kimpack/KimWriter.h"
#include "graphics/ResourceManager.h"
#include "graphics/TiledImage.h"
#include "platform/Random.h"

namespace {

constexpr int kRounds = 7;
constexpr int kLoadsPerRound = 10;

using Clock = std::chrono::steady_clock;

// Smooth shapes with a little noise, as a painted background is.
void FillScene(Bitmap& b) {
  platform::SeedRand(11);
  for (int y = 0; y < b.Height(); ++y) {
    unsigned char* p = b.Row(y);
    for (int x = 0; x < b.Width(); ++x, p += 3) {
      const int n = platform::Rand() % 9;
      p[0] = static_cast<unsigned char>(128 + 100 * std::sin((x + y) / 70.0) + n);
      p[1] = static_cast<unsigned char>(y * 255 / 600);
      p[2] = static_cast<unsigned char>(std::min(255, x * 255 / 800 + n));
    }
  }
}

// The best of the rounds, in milliseconds per load.
template <typename Load>
double BestMs(Load load) {
  double best = 1e30;
  for (int r = 0; r < kRounds; ++r) {
    const auto start = Clock::now();
    for (int i = 0; i < kLoadsPerRound; ++i) load();
    const double ms =
        std::chrono::duration<double, std::milli>(Clock::now() - start).count() / kLoadsPerRound;
    best = std::min(best, ms);
  }
  return best;
}

}  // namespace

int main() {
  platform::RecordingGfx gfx;
  RenderDx8* renderer = StartBenchRenderer(gfx, "kim_load");
  if (renderer == nullptr) return 1;
  CreateResourceManager();

  Bitmap picture;
  picture.Create(800, 600, 24);
  FillScene(picture);
  KimImage records;
  std::string error;
  if (!MakeKim(picture, 90, records, &error)) {
    std::printf("kim_load: %s\n", error.c_str());
    return 1;
  }
  const std::string file = WriteKim(records);

  JpegCodec codec;
  std::vector<Bitmap> tiles(records.tiles.size());
  const double direct = BestMs([&] {
    for (size_t i = 0; i < records.tiles.size(); ++i) {
      const std::string& jpeg = records.tiles[i].colour;
      codec.Decode(reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size(), tiles[i]);
    }
  });
  const double kim = BestMs([&] {
    TiledImage image;
    TextStream stream(file);
    image.Read(stream);
    image.Upload(true);
  });
  TiledImage readOnly;
  const double read = BestMs([&] {
    TextStream stream(file);
    readOnly.Read(stream);
  });
  TiledImage reused;
  const double frame = BestMs([&] {
    TextStream stream(file);
    reused.Read(stream);
    reused.Upload(false);
  });

  std::printf("kim_load: 800 x 600, %zu tiles, %zu bytes\n", records.tiles.size(), file.size());
  std::printf("  JPEG tiles decoded directly:       %8.3f ms\n", direct);
  std::printf("  .kim read and uploaded (new):      %8.3f ms\n", kim);
  std::printf("  .kim re-read into the same image:  %8.3f ms\n", frame);
  std::printf("    of which reading the tiles:      %8.3f ms\n", read);
  std::printf(
      "  ratio kim / direct: %.3f (new textures), %.3f (textures refilled), %.3f (reading only); "
      "goal at most 1.5 for both uploads\n",
      kim / direct, frame / direct, read / direct);

  reused.Free();
  readOnly.Free();
  ReleaseResourceManager();
  StopBenchRenderer(renderer);
  return 0;
}
