/*
 * Turns a result code into its text by using the code as an index, so the order of kTexts has to
 * follow the AudioError values.
 */
#include "audio/AudioError.h"

namespace {

const char* const kTexts[] = {
    "Unknown audio system error",
    "Bad channel or sample handle",
    "Invalid parameter passed",
    "Invalid audio system call",
    "Bad audio device identifier",
    "No audio device found",
    "Audio device is busy",
    "Bad audio data format",
    "Not enough memory",
    "Not enough device memory",
    "File not found",
    "Bad file format",
};

}  // namespace

const char* AudioErrorText(int code) {
  if (code < 0 || code > kAudioBadFile) return nullptr;
  return kTexts[code];
}
