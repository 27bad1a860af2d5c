#pragma once
// How a sound file becomes a stream of PCM: the file stream, the window on the part that holds
// the audio (a RIFF "data" chunk, or raw MPEG audio from its first frame), and the decoder with
// the sounds' default settings. The sounds read Output().

#include "audio/FileAudioStream.h"
#include "audio/MpegAudioStream.h"
#include "audio/SubStream.h"
#include "core/Stream.h"

// Finds where the audio of `file` starts and returns the stream to decode: `window` set on the
// RIFF "data" chunk or on the whole raw file (positioned at the first MPEG-1 Layer III or
// MPEG-2 Layer I sync, or at the end when there is none), or `file` itself when it cannot seek.
// Null when a RIFF file has no "data" chunk.
AudioStream* LocateSoundData(FileAudioStream* file, SubStream* window);

class SoundChain : public EngineObject {
 public:
  // Opens `fresh` (an unopened stream, owned from now on) by name; false when it does not
  // open or holds no decodable audio.
  bool Open(Stream* fresh, const char* name);
  // The same on an already open stream, which stays the caller's.
  bool Attach(Stream* stream);
  void Close();

  // 16-bit PCM, interleaved when stereo; its Length() is known in advance when the file seeks.
  AudioStream* Output() { return &mpeg_; }
  MpegAudioStream& Mpeg() { return mpeg_; }
  int SampleRate() const { return sampleRate_; }
  bool Stereo() const { return stereo_; }

 private:
  bool Start();

  FileAudioStream file_;
  SubStream window_;
  MpegAudioStream mpeg_;
  int sampleRate_ = 0;
  bool stereo_ = false;
};
