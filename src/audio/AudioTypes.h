#pragma once
// Records passed between the audio system, its drivers and the sounds.

#include <cstdint>

#include "core/MemoryManager.h"

namespace platform {
class SoundBuffer;
}

// Format flags of open requests and voice buffers.
enum AudioFormatFlags : uint16_t {
  kAudio16Bit = 0x0001,  // else 8-bit
  kAudioLoop = 0x0010,
  kAudioStereo = 0x0100,  // else mono
};

constexpr uint32_t kAnyAudioDevice = 0xFFFF;   // open: the first device that answers
constexpr uint32_t kNoAudioDevice = 0xFFFF;    // the open device's id when none is open
constexpr uint32_t kProbeFailedDevice = 0xFFFE;
constexpr int kAudioVoiceCount = 50;

struct AudioOpenRequest {
  uint32_t deviceId = kAnyAudioDevice;
  uint16_t format = 0;  // the driver may clear kAudioStereo and kAudio16Bit
  uint16_t rate = 0;    // the driver writes back the rate it achieved
};

struct AudioDeviceCaps {
  uint16_t deviceId = 0;
  char name[30] = {};
  uint32_t format = 0;
};

// One wave buffer of a driver. The caller allocates the record and its PCM (from the
// MemoryManager); AudioSystem::DestroyVoiceData frees the PCM.
struct VoiceData : EngineObject {
  uint8_t* pcm = nullptr;
  platform::SoundBuffer* buffer = nullptr;  // the driver's; null when none
  uint32_t length = 0;                      // bytes
  uint32_t loopStart = 0;
  uint32_t loopEnd = 0;
  uint16_t rate = 0;
  uint16_t format = 0;

  int BlockAlign() const {
    return ((format & kAudioStereo) ? 2 : 1) * ((format & kAudio16Bit) ? 2 : 1);
  }
};
