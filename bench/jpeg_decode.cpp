// Decoding a 2048 x 2048 JPEG through JpegCodec against calling libjpeg-turbo directly into a
// buffer of the same layout. The codec should add no copies: the ratio (direct time / codec
// time) should be at least 0.95.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

// clang-format off
#include <jpeglib.h>
// clang-format on

#include "core/ByteBuffer.h"
#include "core/Bitmap.h"
#include "graphics/JpegCodec.h"
#include "platform/Random.h"

namespace {

constexpr int kSize = 2048;
constexpr int kRounds = 7;
constexpr int kDecodesPerRound = 3;

// Photographic enough: smooth gradients with fine noise on top, so the entropy decoder works.
void FillScene(Bitmap& b) {
  platform::SeedRand(7);
  for (int y = 0; y < b.Height(); ++y) {
    unsigned char* p = b.Row(y);
    for (int x = 0; x < b.Width(); ++x, p += 3) {
      int n = platform::Rand() % 24;
      p[0] = static_cast<unsigned char>(((x >> 3) + n) & 255);
      p[1] = static_cast<unsigned char>(((y >> 3) + n) & 255);
      p[2] = static_cast<unsigned char>((((x + y) >> 4) + n) & 255);
    }
  }
}

// What a caller without the codec would write: libjpeg-turbo straight into padded BGR rows.
bool DecodeDirect(const ByteBuffer& file, std::vector<unsigned char>& out, int& width,
                  int& height) {
  jpeg_decompress_struct d;
  jpeg_error_mgr err;
  d.err = jpeg_std_error(&err);
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, file.Data(), static_cast<unsigned long>(file.Size()));
  jpeg_read_header(&d, TRUE);
  d.out_color_space = JCS_EXT_BGR;
  jpeg_start_decompress(&d);
  width = static_cast<int>(d.output_width);
  height = static_cast<int>(d.output_height);
  size_t pitch = (static_cast<size_t>(width) * 3 + 3) & ~static_cast<size_t>(3);
  if (out.size() < pitch * height) out.resize(pitch * height);
  JSAMPROW rows[16];
  while (d.output_scanline < d.output_height) {
    JDIMENSION first = d.output_scanline;
    JDIMENSION count = std::min<JDIMENSION>(16, d.output_height - first);
    for (JDIMENSION i = 0; i < count; ++i) rows[i] = out.data() + (first + i) * pitch;
    jpeg_read_scanlines(&d, rows, count);
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  return true;
}

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
  Bitmap scene;
  if (!scene.Create(kSize, kSize, 24)) return 1;
  FillScene(scene);
  JpegCodec codec;
  codec.SetQuality(90);
  ByteBuffer file;
  if (!codec.Encode(file, scene)) {
    std::printf("encoding failed\n");
    return 1;
  }

  Bitmap decoded;
  std::vector<unsigned char> direct;
  int width = 0, height = 0;
  // Warm both paths (first-touch page faults of the output blocks) before timing.
  if (!codec.Decode(file.Data(), file.Size(), decoded) ||
      !DecodeDirect(file, direct, width, height)) {
    std::printf("decoding failed\n");
    return 1;
  }

  // Interleaved rounds, best of each, so that both see the same machine load.
  double bestCodec = 1e9, bestDirect = 1e9;
  for (int round = 0; round < kRounds; ++round) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kDecodesPerRound; ++i) codec.Decode(file.Data(), file.Size(), decoded);
    bestCodec = std::min(bestCodec, Seconds(start) / kDecodesPerRound);
    start = std::chrono::steady_clock::now();
    for (int i = 0; i < kDecodesPerRound; ++i) DecodeDirect(file, direct, width, height);
    bestDirect = std::min(bestDirect, Seconds(start) / kDecodesPerRound);
  }

  bool same = decoded.Width() == width && decoded.Height() == height;
  for (int y = 0; same && y < height; y += 97)
    same = std::equal(decoded.Row(y), decoded.Row(y) + 3 * width,
                      direct.data() + static_cast<size_t>(y) * decoded.Pitch());
  std::printf("decode %dx%d JPEG (%zu bytes, quality 90), best of %d rounds of %d\n", kSize, kSize,
              file.Size(), kRounds, kDecodesPerRound);
  std::printf(
      "libjpeg-turbo direct %8.2f ms   JpegCodec %8.2f ms   ratio %.3f (target >= 0.95)%s\n",
      bestDirect * 1e3, bestCodec * 1e3, bestDirect / bestCodec, same ? "" : "   PIXELS DIFFER");
  return same ? 0 : 1;
}
