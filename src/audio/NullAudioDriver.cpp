/*
 * Keeps silent voices in time by arithmetic on the clock alone. A voice stores a frame and the
 * clock reading at which it stood there, and the current cursor is worked out from both when a
 * caller asks. Advance also wraps loops and ends finished voices, so the position and status
 * queries go through it, as do stopping and changing the frequency.
 */
#include "audio/NullAudioDriver.h"

#include "platform/Clock.h"

namespace {

// The performance counter counts nanoseconds.
int64_t NowNs() { return platform::PerformanceCounter(); }

}  // namespace

NullAudioDriver* NullAudioDriver::Instance() {
  static NullAudioDriver driver;
  return &driver;
}

int NullAudioDriver::Close() { return CloseVoices(); }

int NullAudioDriver::CloseVoices() {
  // The default block size of 1 keeps the divisions valid on a voice not yet primed.
  for (Voice& v : voices_) v = Voice{};
  return 0;
}

uint64_t NullAudioDriver::FrameNow(const Voice& v, int64_t now) const {
  if (!v.playing) return v.startFrame;
  uint32_t rate = v.frequency != 0 ? v.frequency : v.ownRate;
  // A clock reading before the start counts as zero, since a negative value would turn huge in the
  // unsigned product below. Half a second at 22050 Hz gives 500000000 * 22050 / 1000000000 = 11025
  // frames.
  int64_t elapsed = now > v.startNs ? now - v.startNs : 0;
  return v.startFrame + static_cast<uint64_t>(elapsed) * rate / 1000000000u;
}

uint64_t NullAudioDriver::Advance(Voice& v) {
  if (!v.playing) return v.startFrame;
  int64_t now = NowNs();
  uint64_t frames = v.length / v.blockAlign;
  uint64_t frame = FrameNow(v, now);
  // Handled first because the loop branch takes a remainder by the frame count.
  if (frames == 0) {
    v.playing = false;
    v.startFrame = 0;
    return 0;
  } else if (frame >= frames) {
    if (v.loop) {
      // Rebase so the cursor stays small however long the voice loops.
      v.startFrame = frame % frames;
      // Frame and clock reading must move together: frame 2300 of a 1000-frame loop becomes frame
      // 300 as of now.
      v.startNs = now;
    } else {
      v.playing = false;
      v.startFrame = 0;
    }
  }
  return v.playing ? FrameNow(v, now) : v.startFrame;
}

int NullAudioDriver::ReleaseBuffer(VoiceData* data) {
  // A voice bound to the released record falls silent, as a released duplicate would.
  for (Voice& v : voices_) {
    if (v.data == data && data != nullptr) v.playing = false;
  }
  return 0;
}

// Copies what timing needs from the record and leaves the voice stopped at frame 0. Frequency,
// volume and panning keep their earlier settings.
int NullAudioDriver::PrimeVoice(int index, VoiceData* data) {
  if (!IsVoiceIndex(index) || data == nullptr) return kAudioBadHandle;
  Voice& v = voices_[index];
  v.data = data;
  v.length = data->length;
  v.blockAlign = static_cast<uint32_t>(data->BlockAlign());
  v.ownRate = data->rate;
  v.loop = (data->format & kAudioLoop) != 0;
  v.playing = false;
  v.startFrame = 0;
  return 0;
}

int NullAudioDriver::StartVoice(int index) {
  if (!IsVoiceIndex(index)) return kAudioBadHandle;
  Voice& v = voices_[index];
  // A voice already playing keeps its clock reading; a new one would throw its cursor back to the
  // stored frame.
  if (v.data == nullptr || v.playing) return 0;
  v.playing = true;
  v.startNs = NowNs();
  return 0;
}

int NullAudioDriver::StopVoice(int index) {
  if (!IsVoiceIndex(index)) return kAudioBadHandle;
  Voice& v = voices_[index];
  v.startFrame = Advance(v);
  v.playing = false;
  return 0;
}

// Rounds down to a whole frame and clamps to the last one: with 4-byte frames, byte 10 is frame 2.
// A playing voice carries on from there.
int NullAudioDriver::SetVoicePosition(int index, uint32_t bytes) {
  if (!IsVoiceIndex(index)) return kAudioBadHandle;
  Voice& v = voices_[index];
  uint64_t frames = v.length / v.blockAlign;
  uint64_t frame = bytes / v.blockAlign;
  v.startFrame = frames == 0 ? 0 : (frame < frames ? frame : frames - 1);
  v.startNs = NowNs();
  return 0;
}

int NullAudioDriver::SetVoiceFrequency(int index, uint32_t hz) {
  if (!IsVoiceIndex(index)) return kAudioBadHandle;
  Voice& v = voices_[index];
  // Time played so far is settled at the old rate before the new one applies.
  v.startFrame = Advance(v);
  v.startNs = NowNs();
  v.frequency = hz;
  return 0;
}

int NullAudioDriver::SetVoiceVolume(int index, int volume) {
  if (!IsVoiceIndex(index)) return kAudioBadHandle;
  voices_[index].volume = volume;
  return 0;
}

int NullAudioDriver::SetVoicePanning(int index, int panning) {
  if (!IsVoiceIndex(index)) return kAudioBadHandle;
  voices_[index].panning = panning;
  return 0;
}

int NullAudioDriver::GetVoicePosition(int index, uint32_t* bytes) {
  if (!IsVoiceIndex(index)) return kAudioBadHandle;
  if (bytes == nullptr) return 0;
  Voice& v = voices_[index];
  *bytes = static_cast<uint32_t>(Advance(v) * v.blockAlign);
  return 0;
}

int NullAudioDriver::GetVoiceFrequency(int index, uint32_t* hz) {
  if (!IsVoiceIndex(index)) return kAudioBadHandle;
  if (hz != nullptr) *hz = voices_[index].frequency;
  return 0;
}

int NullAudioDriver::GetVoiceVolume(int index, int* volume) {
  if (!IsVoiceIndex(index)) return kAudioBadHandle;
  if (volume != nullptr) *volume = voices_[index].volume;
  return 0;
}

int NullAudioDriver::GetVoicePanning(int index, int* panning) {
  if (!IsVoiceIndex(index)) return kAudioBadHandle;
  if (panning != nullptr) *panning = voices_[index].panning;
  return 0;
}

int NullAudioDriver::GetVoiceStatus(int index, int* stopped) {
  if (!IsVoiceIndex(index)) return kAudioBadHandle;
  if (stopped == nullptr) return 0;
  Voice& v = voices_[index];
  // Called for its side effect: a one-shot voice past its end is marked stopped only here.
  Advance(v);
  *stopped = v.playing ? 0 : 1;
  return 0;
}
