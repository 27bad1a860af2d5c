#include "audio/MpegLayer3Decoder.h"

#include "audio/MpegAudioStream.h"

MpegDecoder* CreateMpegLayer3Decoder() { return new MpegLayer3Decoder; }

int MpegLayer3Decoder::PrerollFrames(int version, int channels, int slotsPerFrame) {
  // The reservoir reaches back at most this far, over the frame's average main data.
  const int reservoir = version == 0 ? 510 : 254;
  if (slotsPerFrame > 38) return reservoir / (slotsPerFrame - 38) + 4;
  // At very low bit rates the 38 bytes assumed above exceed the frame: count the frame's own
  // header and side information, and at least one byte of main data per frame.
  int mainData = slotsPerFrame - 4 - layer3::MpegLayer3Core::SideInfoBytes(version, channels);
  if (mainData < 1) mainData = 1;
  return reservoir / mainData + 4;
}

bool MpegLayer3Decoder::Init(int version, int bitrate, int sampleRate, bool stereo) {
  if (firstLayer_ != 2) return false;
  channels_ = stereo ? 2 : 1;
  if (seekable_) {
    SetGeometry(1, version == 0 ? 144 : 72, bitrate, sampleRate);
    preroll_ = PrerollFrames(version, channels_, slotsPerFrame_);
  }
  samplesPerFrame_ = (version == 0 ? 2 : 1) * 576 * channels_;
  core_.Reset(version, firstRateIndex_, channels_, synth_.Shift());
  return true;
}

void MpegLayer3Decoder::OnVariableBitrate(int lowestBitrate) {
  const int64_t slots =
      static_cast<int64_t>(firstVersion_ == 0 ? 144 : 72) * lowestBitrate / geometryRate_;
  const int preroll = PrerollFrames(firstVersion_, channels_, static_cast<int>(slots));
  if (preroll > preroll_) preroll_ = preroll;
}

bool MpegLayer3Decoder::ReadFrame(bool* complete) {
  if (!ReadHeader()) return false;
  const int version = header_.version;
  const int sideBytes = layer3::MpegLayer3Core::SideInfoBytes(version, channels_);
  uint8_t side[32] = {};
  bits_.ReadBytes(side, sideBytes);
  layer3::FrameFormat format;
  format.version = version;
  format.rateIndex = header_.sampleRateIndex;
  format.channels = channels_;
  format.mode = header_.mode;
  format.modeExtension = header_.modeExtension;
  core_.ParseSideInfo(side, format);

  int mainBytes = header_.FrameBytes() - 4 - (header_.crc ? 2 : 0) - sideBytes;
  if (mainBytes < 0) mainBytes = 0;
  uint8_t main[layer3::kReservoirBytes];
  if (mainBytes > layer3::kReservoirBytes) mainBytes = layer3::kReservoirBytes;
  const int got = bits_.ReadBytes(main, mainBytes);
  *complete = core_.FillReservoir(main, got);
  return true;
}

bool MpegLayer3Decoder::DecodeFrame(void* output) {
  synth_.SetOutput(output);
  bool complete = false;
  if (!ReadFrame(&complete)) return false;
  for (int gr = 0; gr < core_.Granules(); ++gr) {
    core_.DecodeGranule(gr, complete);
    const float(*left)[32] = core_.Subbands(0);
    const float(*right)[32] = core_.Subbands(channels_ == 2 ? 1 : 0);
    for (int t = 0; t < 18; ++t) synth_.Step(left[t], right[t]);
  }
  return true;
}

void MpegLayer3Decoder::Restart(int count) {
  core_.ClearReservoir();
  for (int i = count; i <= preroll_ - 3; ++i) {
    bool complete;
    if (!ReadFrame(&complete)) return;
  }
  // Also at the file's start (every replay and loop): the first granule must not mix in the
  // tail of what played before.
  core_.ClearOverlap();
  synth_.SetOutput(nullptr);
  synth_.ClearHistory();
  for (int i = count > preroll_ - 2 ? count : preroll_ - 2; i <= preroll_ - 1; ++i)
    if (!DecodeFrame(nullptr)) return;
}

bool MpegLayer3Decoder::LayerControl(int code, void* pointer, int value, int* result) {
  (void)value;
  if (code == kControlEqualiser) {
    core_.EqualiserOff();
    return false;
  }
  if (code == kControlEqualiser576) {
    core_.SetEqualiser(static_cast<const float*>(pointer));
    *result = 1;
    return true;
  }
  return false;
}
