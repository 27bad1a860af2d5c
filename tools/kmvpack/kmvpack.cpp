// kmvpack [-fps n] [-block n] <output .kmv> <soundtrack> <frame pictures...>
// kmvpack [-fps n] [-block n] -m4v <MPEG-4 stream> <output .kmv> <soundtrack>
// Writes a movie of equally sized JPEG, TGA or BMP pictures, encoded to MPEG-4 by xvidcore
// without B-frames, or of an MPEG-4 elementary stream (made without B-frames) cut at its frame
// start codes. The soundtrack is an MPEG audio file, raw or in RIFF. 25 frames per second and
// 25 frames a block by default.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "KmvWriter.h"

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "kmvpack: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  KmvMovie movie;
  std::string m4v;
  int arg = 1;
  for (; arg < argc && argv[arg][0] == '-'; ++arg) {
    if (std::strcmp(argv[arg], "-fps") == 0 && arg + 1 < argc) {
      movie.fps = std::atoi(argv[++arg]);
    } else if (std::strcmp(argv[arg], "-block") == 0 && arg + 1 < argc) {
      movie.framesPerBlock = std::atoi(argv[++arg]);
    } else if (std::strcmp(argv[arg], "-m4v") == 0 && arg + 1 < argc) {
      m4v = argv[++arg];
    } else {
      break;
    }
  }
  const int needed = m4v.empty() ? 3 : 2;
  if (argc - arg < needed || (!m4v.empty() && argc - arg != 2) || movie.fps <= 0 ||
      movie.framesPerBlock <= 0) {
    std::fprintf(stderr,
                 "usage: kmvpack [-fps n] [-block n] <output .kmv> <soundtrack> <frames...>\n"
                 "       kmvpack [-fps n] [-block n] -m4v <stream> <output .kmv> <soundtrack>\n");
    return 2;
  }
  const std::string output = argv[arg++];
  const std::string soundtrack = argv[arg++];
  if (!kmvwriter::ReadFileBytes(soundtrack, movie.audio)) return Fail("cannot read " + soundtrack);
  if (!kmvwriter::SoundtrackIsFindable(movie.audio)) {
    return Fail(soundtrack +
                ": neither RIFF nor MPEG audio starting with an FF FA, FF FB or FF F7 frame");
  }

  if (!m4v.empty()) {
    std::string stream;
    if (!kmvwriter::ReadFileBytes(m4v, stream)) return Fail("cannot read " + m4v);
    movie.frames = kmvwriter::SplitM4v(stream);
    if (movie.frames.empty()) return Fail(m4v + ": no MPEG-4 frames");
    // The picture size comes from the stream: decode its first frame's VOL.
    int width = 0, height = 0;
    if (!kmvwriter::StreamSize(movie.frames[0], &width, &height)) {
      return Fail(m4v + ": no VOL header in the first frame");
    }
    movie.width = width;
    movie.height = height;
  } else {
    kmvwriter::KmvEncoder encoder;
    for (; arg < argc; ++arg) {
      std::string error;
      Bitmap picture;
      if (!ReadPicture(argv[arg], picture, &error)) return Fail(error);
      if (movie.frames.empty()) {
        movie.width = picture.Width();
        movie.height = picture.Height();
        if (!encoder.Open(movie.width, movie.height, movie.fps)) {
          return Fail("xvidcore cannot encode " + std::to_string(movie.width) + " x " +
                      std::to_string(movie.height));
        }
      } else if (picture.Width() != movie.width || picture.Height() != movie.height) {
        return Fail(std::string(argv[arg]) + " is not " + std::to_string(movie.width) + " x " +
                    std::to_string(movie.height) + " like the first frame");
      }
      std::string frame;
      if (!encoder.Encode(picture, frame)) return Fail(std::string("cannot encode ") + argv[arg]);
      movie.frames.push_back(std::move(frame));
    }
  }
  std::string bytes, error;
  if (!kmvwriter::WriteKmv(movie, bytes, &error)) return Fail(error);
  if (!WriteFileBytes(output, bytes)) return Fail("cannot write " + output);
  return 0;
}
