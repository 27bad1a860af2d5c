#pragma once
// The MPEG-4 video decoder of the movies: one xvidcore decoder instance writing 24-bit pictures
// (bytes B, G, R, top row first) into a Bitmap of the movie's size. The only code that talks to
// xvidcore.

#include "core/Bitmap.h"
#include "core/MemoryManager.h"

class VideoDecoder : public EngineObject {
 public:
  // xvidcore reads whole words and may look this far past the end of a frame: the caller keeps
  // that many readable bytes after every frame it passes.
  static constexpr int kReadPadding = 16;

  VideoDecoder() = default;
  ~VideoDecoder() { Close(); }
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  // A decoder for pictures of that size; false when xvidcore makes none.
  bool Open(int width, int height);
  // Decodes one frame into `picture`, which must be of the opened size. A frame that starts
  // with the stream's VOL header is decoded on to its picture. False when no picture came (the
  // Bitmap keeps the one before), and for good when a VOL announces pictures larger than the
  // opened size: from then on nothing is decoded, so the decoder never writes past the Bitmap.
  bool Decode(const unsigned char* data, int bytes, Bitmap& picture);
  void Close();

  bool IsOpen() const { return handle_ != nullptr; }

 private:
  int width_ = 0;
  int height_ = 0;
  void* handle_ = nullptr;
  bool oversized_ = false;
};
