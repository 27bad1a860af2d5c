#include "audio/MpegAudioStream.h"

// No Layer III decoder is built in yet: such streams do not open.
MpegDecoder* CreateMpegLayer3Decoder() { return nullptr; }
