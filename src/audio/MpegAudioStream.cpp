#include "audio/MpegAudioStream.h"

#include "audio/MpegLayer1Decoder.h"
#include "audio/MpegLayer2Decoder.h"

int MpegAudioStream::Open(AudioStream* source, int* sampleRate, bool* stereo, bool format16,
                          int downsampling, int channelRequest) {
  Close();
  MpegStreamInfo info;
  if (!ProbeMpegStream(source, &info)) return -1;
  MpegDecoder* decoder = nullptr;
  switch (info.layer) {
    case 0:
      decoder = new MpegLayer1Decoder;
      break;
    case 1:
      decoder = new MpegLayer2Decoder;
      break;
    case 2:
      decoder = CreateMpegLayer3Decoder();
      break;
    default:
      break;
  }
  if (!decoder) return -1;
  const int result = decoder->Open(source, format16, downsampling, channelRequest);
  if (result != 0) {
    delete decoder;
    return result;
  }
  SetDelegate(decoder, true);
  if (sampleRate) *sampleRate = decoder->OutputRate();
  if (stereo) *stereo = decoder->OutputStereo();
  return 0;
}
