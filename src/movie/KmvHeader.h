#pragma once
// The .kmv movie layout, shared by the player and the writer in tools/.
//
// Header (27 bytes, little-endian): "K", "MV10", u16 width, u16 height, 2 unused bytes,
// i32 frame count, i32 frames per second, i32 frames per block, i32 audio offset. From byte 27
// up to the audio offset lie the video blocks, each a u32 byte count and that many bytes; a
// block holds up to frames-per-block frames, each a u32 byte count and one MPEG-4 video frame.
// From the audio offset to the end lies the soundtrack, an MPEG audio file (raw or RIFF).

#include <cstdint>

class Stream;

namespace kmv {

constexpr int kHeaderSize = 27;
constexpr char kMagicLetter = 'K';
constexpr char kMagic[4] = {'M', 'V', '1', '0'};
// Each of the player's two block buffers; a larger block cannot be played.
constexpr int kBlockCapacity = 3145728;

}  // namespace kmv

struct KmvHeader {
  int width = 0;
  int height = 0;
  int frameCount = 0;
  int fps = 0;
  int framesPerBlock = 0;
  int audioOffset = 0;

  // Reads the header from the stream's start. False for a short file, a wrong magic, counts or
  // a rate of 0 or less, a side of 0 or beyond what a Bitmap holds, or an audio offset inside
  // the header or past the end of the file.
  bool Read(Stream& file);
};
