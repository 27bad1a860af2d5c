#pragma once
// The sounds' real source: a sound file (raw MPEG audio, or MPEG audio in a RIFF "data" chunk)
// decoded through the stream chain into 16-bit PCM.

#include "audio/PcmSource.h"

// The opener to install with SetPcmSourceOpener; one shared instance that holds no state.
PcmSourceOpener* MpegSourceOpener();
