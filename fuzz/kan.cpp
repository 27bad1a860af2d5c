// .kan reading on arbitrary bytes: the animation is loaded, every frame (up to 64) decoded into
// the one picture, and the frame choice run forward, reversed and looping.

#include <cstddef>
#include <cstdint>
#include <string>

#include "../tests/support/TextStream.h"
#include "graphics/AnimatedImage.h"
#include "graphics/QuadMesh.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TextStream stream(std::string(reinterpret_cast<const char*>(data), size));
  AnimatedImage animation;
  if (!animation.LoadFromStream(stream)) return 0;
  QuadMesh mesh;
  mesh.BuildFromAnimatedImage(animation, false, 0.0f, 1, 1, 1, 1);
  for (int i = 0; i < animation.FrameCount() && i < 64; ++i) animation.SetFrame(i);
  for (bool reverse : {false, true}) {
    animation.Play(true, reverse);
    animation.Draw(mesh);
  }
  animation.Free();
  animation.Draw(mesh);
  return 0;
}
