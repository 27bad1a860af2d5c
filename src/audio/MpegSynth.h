#pragma once
// The polyphase synthesis filterbank shared by every MPEG audio layer decoder, with the engine's
// output stage in front of it (3 x 3 channel mix, volume, 32-band equaliser) and the conversion
// to interleaved 16-bit or float samples behind it.
//
// A layer decoder calls Step once per set of 32 subband values per channel ("one synthesis
// step"); each step writes 32 >> shift samples per output channel at the output pointer and
// advances it. Float output is in the range -1..1.

#include <cstdint>

#include "core/MemoryManager.h"

// Output controls, reached through a decoder's output stream.
enum MpegSynthControl {
  kControlVolume = 4096,      // pointer to one float, null for 1.0
  kControlMixMatrix = 4097,   // pointer to 9 floats, null turns mixing off
  kControlEqualiser = 4098,   // pointer to 32 subband gains, null turns it off
  kControlEqualiser576 = 4099,  // pointer to 576 line values, summed into 32 gains
};

class MpegSynth : public EngineObject {
 public:
  static constexpr int kSubbands = 32;

  MpegSynth();

  // channels: 1 or 2 of the input; format16: 16-bit output, else float; downsampling: 0, 1 or 2
  // (full, half, quarter rate); channelRequest: 0 the input's count, 1 mono, 2 stereo, -2 stereo
  // made from a mono mix. False, with nothing changed, for any other request: it would leave an
  // output channel that no step fills.
  bool Init(int channels, bool format16, int downsampling, int channelRequest);

  // Where the next step writes; null makes the steps run without output.
  void SetOutput(void* output) { output_ = static_cast<uint8_t*>(output); }
  void* Output() const { return output_; }

  // One step: 32 subband values of the left (or only) channel and of the right channel (ignored
  // for mono input). Null left runs a step without input, which pushes silence into the history.
  void Step(const float* left, const float* right);
  // A step without input and without output (the output pointer is dropped).
  void Flush() {
    output_ = nullptr;
    Step(nullptr, nullptr);
  }
  // Clears the filterbank history at once (the same as 16 steps without input and output).
  void ClearHistory();

  // A window sum as a 16-bit sample: truncated toward zero, saturated to -32768..32767.
  static int16_t ToPcm16(float value) {
    if (value >= 32767.0f) return 32767;
    if (value <= -32768.0f) return -32768;
    return static_cast<int16_t>(value);
  }

  // Codes 4096 to 4099; returns 1 when the code is one of them, else 0.
  int Control(int code, const void* argument);

  int InputChannels() const { return inputChannels_; }
  int OutputChannels() const { return outputChannels_; }
  int Shift() const { return shift_; }
  int BytesPerSample() const { return bytesPerSample_; }
  // Output samples per channel of one step.
  int SamplesPerStep() const { return kSubbands >> shift_; }
  // Output bytes of one step.
  int BytesPerStep() const { return outputChannels_ * SamplesPerStep() * bytesPerSample_; }

 private:
  void SetEqualiser(const float* gains);
  void Transform(const float* values, int channel);
  void Window(int channel, float* out) const;

  // history_[channel][ring][slot * 32 + sample]: the two rings of each channel hold, for every
  // step, the two halves of its 64-value vector, so that one ring alone feeds the window. Each
  // value is stored at its slot and 16 slots on, so the 16 newest lie in a row from the ring
  // position, newest first: the window sum then runs in the same order wherever the ring
  // stands, and a decode after a seek gives the very samples of a continuous one.
  float history_[2][2][kSubbands * 32];
  int ringPosition_ = 0;   // slot of the newest step, counting down
  int ringParity_ = 0;     // ring the newest step's output comes from
  uint8_t* output_ = nullptr;
  bool downMix_ = false;
  bool duplicate_ = false;
  int outputChannels_ = 2;
  int shift_ = 0;
  bool mixActive_ = false;
  int inputChannels_ = 2;
  int synthChannels_ = 2;
  int bytesPerSample_ = 2;
  float mix_[9] = {1, 0, 1, 0, 1, 1, 0.5f, 0.5f, 1};
  float gains_[kSubbands];
  bool equaliserActive_ = false;
  float volume_ = 1.0f;
};
