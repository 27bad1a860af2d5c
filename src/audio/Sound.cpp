#include "audio/Sound.h"

PcmSource* Sound::OpenFile(const char* name, bool packaged) {
  PcmSourceOpener* opener = GetPcmSourceOpener();
  if (opener == nullptr || name == nullptr) return nullptr;
  return opener->OpenFile(name, packaged);
}

PcmSource* Sound::OpenStream(Stream* stream) {
  PcmSourceOpener* opener = GetPcmSourceOpener();
  if (opener == nullptr || stream == nullptr) return nullptr;
  return opener->OpenStream(stream);
}
