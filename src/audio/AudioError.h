#pragma once
// The audio device layer's result codes. 0 doubles as success: every operation returns it when
// nothing went wrong.

enum AudioError {
  kAudioOk = 0,
  kAudioBadHandle = 1,
  kAudioBadParameter = 2,
  kAudioBadCall = 3,
  kAudioBadDevice = 4,
  kAudioNoDevice = 5,
  kAudioDeviceBusy = 6,
  kAudioBadFormat = 7,
  kAudioNoMemory = 8,
  kAudioNoDeviceMemory = 9,
  kAudioFileNotFound = 10,
  kAudioBadFile = 11,
};

// The fixed text of a code; null for a code outside 0..11.
const char* AudioErrorText(int code);
