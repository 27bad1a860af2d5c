// imageseeds <folder>: writes small JPEG, TGA and BMP files, made by the engine's own codecs,
// into <folder>/jpeg, <folder>/tga and <folder>/bmp, as the seeds of the decoders' fuzz targets.

#include <cstdio>
#include <string>
#include <vector>

#include "core/ByteBuffer.h"
#include "core/Bitmap.h"
#include "graphics/BmpCodec.h"
#include "graphics/ImageCodec.h"
#include "graphics/JpegCodec.h"
#include "graphics/TgaCodec.h"
#include "platform/Paths.h"

namespace {

void Fill(Bitmap& b) {
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      unsigned char* p = b.Row(y) + x * (b.Bits() / 8);
      p[0] = static_cast<unsigned char>(x * 16);
      p[1] = static_cast<unsigned char>(y * 16);
      p[2] = static_cast<unsigned char>((x ^ y) * 8);
      if (b.Bits() == 32) p[3] = static_cast<unsigned char>(x * y);
    }
}

bool Save(const std::string& path, const unsigned char* data, size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  bool ok = std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}

bool Write(ImageCodec& codec, const std::string& path, int width, int height, int bits) {
  Bitmap b;
  ByteBuffer file;
  if (!b.Create(width, height, bits)) return false;
  Fill(b);
  return codec.Encode(file, b) && Save(path, file.Data(), file.Size());
}

// The codec writes only raw TGA files; run-length ones are put together here: a run that
// crosses a row end, then literal pixels.
bool WriteRunLengthTga(const std::string& path, int bits) {
  int bpp = bits / 8;
  std::vector<unsigned char> f(18, 0);
  f[2] = 10;
  f[12] = 4;  // 4 x 3
  f[14] = 3;
  f[16] = static_cast<unsigned char>(bits);
  auto pixel = [&](int v) {
    for (int i = 0; i < bpp; ++i) f.push_back(static_cast<unsigned char>(v + i));
  };
  f.push_back(0x85);  // six pixels
  pixel(40);
  f.push_back(0x05);  // six literal pixels
  for (int i = 0; i < 6; ++i) pixel(i * 30);
  return Save(path, f.data(), f.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: imageseeds <folder>\n");
    return 2;
  }
  std::string root = argv[1];
  for (const char* kind : {"jpeg", "tga", "bmp"})
    if (!platform::CreateDirectories(root + "/" + kind + "/x", true)) return 1;
  JpegCodec jpeg;
  TgaCodec tga;
  BmpCodec bmp;
  bool ok = Write(jpeg, root + "/jpeg/gradient16.jpg", 16, 16, 24) &&
            Write(jpeg, root + "/jpeg/odd17x9.jpg", 17, 9, 24) &&
            Write(tga, root + "/tga/raw24.tga", 5, 3, 24) &&
            Write(tga, root + "/tga/raw32.tga", 3, 4, 32) &&
            WriteRunLengthTga(root + "/tga/runs24.tga", 24) &&
            WriteRunLengthTga(root + "/tga/runs32.tga", 32) &&
            Write(bmp, root + "/bmp/small3x2.bmp", 3, 2, 24) &&
            Write(bmp, root + "/bmp/odd7x5.bmp", 7, 5, 24);
  if (ok) {
    jpeg.SetQuality(40);
    ok = Write(jpeg, root + "/jpeg/rough32.jpg", 32, 24, 24);
  }
  if (!ok) std::fprintf(stderr, "imageseeds: could not write the seeds\n");
  return ok ? 0 : 1;
}
