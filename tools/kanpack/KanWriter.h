#pragma once
// Writes .kan animations: a header, then each frame as a whole .kim file. Used by the kanpack
// command, by the tests that build animations and by the fuzz corpus.

#include <string>
#include <vector>

#include "../kimpack/KimWriter.h"
#include "graphics/KimFormat.h"

// What a .kan file says; `frames` hold the bytes of .kim files (or anything, for tests).
struct KanAnimation {
  int width = 0;
  int height = 0;
  bool loop = false;
  int fps = 0;
  std::vector<std::string> frames;
  // The frame count in the header; -1 writes the number of frames.
  long long frameCount = -1;
};

inline std::string WriteKan(const KanAnimation& animation) {
  using namespace kimwriter;
  std::string out;
  out += kan::kMagicLetter;
  out.append(kan::kMagic, 4);
  PutU16(out, static_cast<uint32_t>(animation.width));
  PutU16(out, static_cast<uint32_t>(animation.height));
  PutU32(out, static_cast<uint32_t>(animation.frameCount >= 0
                                        ? animation.frameCount
                                        : static_cast<long long>(animation.frames.size())));
  out += static_cast<char>(animation.loop ? 1 : 0);
  out += static_cast<char>(animation.fps & 0xFF);
  for (const std::string& frame : animation.frames) {
    PutU32(out, static_cast<uint32_t>(frame.size()));
    out += frame;
  }
  return out;
}
