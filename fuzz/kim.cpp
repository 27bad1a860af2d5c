// .kim reading on arbitrary bytes: the image is read twice into the same TiledImage (the second
// read reuses its tiles when the layout is the same, as animation frames do), then laid out as
// a mesh and drawn without a renderer.

#include <cstddef>
#include <cstdint>
#include <string>

#include "../tests/support/TextStream.h"
#include "graphics/QuadMesh.h"
#include "graphics/TiledImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  TiledImage image;
  for (int pass = 0; pass < 2; ++pass) {
    TextStream stream(bytes);
    image.Read(stream);
  }
  QuadMesh mesh;
  mesh.BuildFromImage(image, true, 0.0f, 1, 1, 1, 1);
  Box box;
  mesh.GetBounds(&box);
  mesh.MoveTo(1, 2, 3);
  image.Upload(false);
  image.Draw(mesh);
  image.DrawCut(mesh, 100.0f);
  return 0;
}
