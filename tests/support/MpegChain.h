#pragma once
// MPEG audio in memory, read the way the engine reads a sound file: the file stream over the
// bytes, a window over all of them and the decoder stream on top. Header-only, so that the
// benchmark and fuzz programs can include it too.

#include <string>
#include <utility>

#include "MemoryStream.h"
#include "audio/FileAudioStream.h"
#include "audio/MpegAudioStream.h"
#include "audio/SubStream.h"

// The window stands at the start of the bytes from construction on (over memory, joining the
// file stream and the window cannot fail); the decoder stream waits for Open, so that a test can
// open its own decoder over the window instead.
struct MpegChain {
  explicit MpegChain(std::string bytes) : memory(std::move(bytes)) {
    file.Attach(&memory);
    window.Setup(&file, 0, file.Length());
  }
  // The streams point at each other.
  MpegChain(const MpegChain&) = delete;
  MpegChain& operator=(const MpegChain&) = delete;

  // Opens the decoder stream with MpegAudioStream::Open's settings; 0 on success, with `rate`
  // and `stereo` then the output's format.
  int Open(bool format16 = true, int downsampling = 0, int channelRequest = 0) {
    return mpeg.Open(&window, &rate, &stereo, format16, downsampling, channelRequest);
  }

  MemoryStream memory;
  FileAudioStream file;
  SubStream window;
  MpegAudioStream mpeg;
  int rate = 0;
  bool stereo = false;
};
