// kanpack [-fps n] [-loop] [-q quality] <output .kan> <frame pictures...>
// Writes an animation of equally sized JPEG, TGA or BMP pictures, each frame a .kim image. A
// frame given as "colour,grey" takes its alpha channel from the grey picture (as kimpack's
// -alpha). 10 frames per second and no loop by default; quality as kimpack's (95).

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "KanWriter.h"

int main(int argc, char** argv) {
  KanAnimation animation;
  animation.fps = 10;
  int quality = 95;
  int arg = 1;
  for (; arg < argc && argv[arg][0] == '-'; ++arg) {
    if (std::strcmp(argv[arg], "-loop") == 0) {
      animation.loop = true;
    } else if (std::strcmp(argv[arg], "-fps") == 0 && arg + 1 < argc) {
      animation.fps = std::atoi(argv[++arg]);
    } else if (std::strcmp(argv[arg], "-q") == 0 && arg + 1 < argc) {
      quality = std::atoi(argv[++arg]);
    } else {
      break;
    }
  }
  if (argc - arg < 2 || animation.fps < 0 || animation.fps > 255) {
    std::fprintf(stderr,
                 "usage: kanpack [-fps 0..255] [-loop] [-q quality] <output .kan> <frames...>\n");
    return 2;
  }
  const char* output = argv[arg++];
  for (; arg < argc; ++arg) {
    std::string error;
    Bitmap picture;
    std::string bytes;
    const std::string frame = argv[arg];
    const size_t comma = frame.find(',');
    const std::string alpha = comma == std::string::npos ? "" : frame.substr(comma + 1);
    if (!ReadPictureWithAlpha(frame.substr(0, comma), alpha, picture, &error) ||
        !EncodeKim(picture, quality, bytes, &error)) {
      std::fprintf(stderr, "kanpack: %s\n", error.c_str());
      return 1;
    }
    if (animation.frames.empty()) {
      animation.width = picture.Width();
      animation.height = picture.Height();
    } else if (picture.Width() != animation.width || picture.Height() != animation.height) {
      std::fprintf(stderr, "kanpack: %s is not %d x %d like the first frame\n", argv[arg],
                   animation.width, animation.height);
      return 1;
    }
    animation.frames.push_back(std::move(bytes));
  }
  if (!WriteFileBytes(output, WriteKan(animation))) {
    std::fprintf(stderr, "kanpack: cannot write %s\n", output);
    return 1;
  }
  return 0;
}
