#include "audio/SoundChain.h"

#include <cmath>
#include <cstring>

namespace {

// Where raw audio starts: the first 0xFF followed by 0xF7, 0xFA or 0xFB (MPEG-2 Layer I without
// CRC, MPEG-1 Layer III with and without CRC), else the end of the file.
int ScanForSync(FileAudioStream* file) {
  file->Seek(0);
  uint8_t block[4096];
  int blockStart = 0;
  bool afterFF = false;
  for (;;) {
    const int got = file->Read(block, sizeof block);
    if (got <= 0) return file->Length();
    for (int i = 0; i < got; ++i) {
      const uint8_t b = block[i];
      if (afterFF) {
        if (b == 0xF7 || b == 0xFA || b == 0xFB) return blockStart + i - 1;
        // A second 0xFF may itself begin the pair.
        afterFF = b == 0xFF;
      } else {
        afterFF = b == 0xFF;
      }
    }
    blockStart += got;
    if (got < static_cast<int>(sizeof block)) return file->Length();
  }
}

}  // namespace

AudioStream* LocateSoundData(FileAudioStream* file, SubStream* window) {
  uint8_t magic[4] = {0, 0, 0, 0};
  const int got = file->Peek(magic, 4);
  if (got == 4 && std::memcmp(magic, "RIFF", 4) == 0) {
    file->Read(nullptr, 12);
    for (;;) {
      uint8_t id[4];
      if (file->Read(id, 4) < 4) return nullptr;
      const uint32_t size = file->ReadU32();
      if (std::memcmp(id, "data", 4) == 0) {
        const int length = size > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(size);
        if (window->Setup(file, file->Position(), length) != 0) return nullptr;
        return window;
      }
      if (file->GetFlags() & kAudioFileBacked) {
        const int64_t to = static_cast<int64_t>(file->Position()) + size;
        file->Seek(to > file->Length() ? file->Length() : static_cast<int>(to));
      } else {
        file->Read(nullptr, size > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(size));
      }
    }
  }
  if (file->GetFlags() & kAudioFileBacked) {
    const int start = ScanForSync(file);
    if (window->Setup(file, 0, file->Length()) != 0) return nullptr;
    window->Seek(start);
    return window;
  }
  return file;
}

bool SoundChain::Open(Stream* fresh, const char* name) {
  Close();
  if (file_.OpenOwned(fresh, name) != 0) return false;
  return Start();
}

bool SoundChain::Attach(Stream* stream) {
  Close();
  if (file_.Attach(stream) != 0) return false;
  return Start();
}

void SoundChain::Close() {
  mpeg_.Close();
  window_.Close();
  file_.Close();
  sampleRate_ = 0;
  stereo_ = false;
}

bool SoundChain::Start() {
  AudioStream* data = LocateSoundData(&file_, &window_);
  if (!data) return false;
  if (mpeg_.Open(data, &sampleRate_, &stereo_, true, 0, 0) != 0) return false;
  // The sounds' defaults: mixing, volume and equaliser all neutral, which leaves them off.
  float matrix[9] = {1, 0, 1, 0, 1, 1, 0.5f, 0.5f, 1};
  mpeg_.Control(kControlMixMatrix, matrix);
  float volume = 1.0f;
  mpeg_.Control(kControlVolume, &volume);
  float lines[576];
  for (float& v : lines) v = static_cast<float>(std::exp(0.0));
  mpeg_.Control(kControlEqualiser576, lines);
  // Decodes the first frame.
  mpeg_.PeekU8();
  return true;
}
