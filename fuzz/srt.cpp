// SRT subtitle tracks: any bytes parse, the entry count follows the line ends, no text holds a
// line end, and a clock running through the track and past its end leaves it inactive.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "MemoryStream.h"
#include "world/SubtitleTrack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  MemoryStream stream(bytes);
  SubtitleTrack track;
  Check(track.Load(stream));
  Check(track.IsActive());
  size_t lineEnds = 0;
  for (char c : bytes) lineEnds += c == '\n' ? 1 : 0;
  Check(static_cast<size_t>(track.Count()) == lineEnds / 4 + (lineEnds % 4 == 3 ? 1 : 0));
  float latest = 0.0f;
  for (int i = 0; i < track.Count(); ++i) {
    const SubtitleEntry& entry = track.Entry(i);
    Check(entry.text.find_first_of("\r\n") == std::string::npos);
    if (entry.end > latest) latest = entry.end;
  }
  for (float t = -1.0f; t < latest && track.IsActive(); t += 0.25f + (latest - t) / 8.0f) {
    track.Update(t);
    Check(track.Current() <= track.Count() && track.Shown() < track.Count());
  }
  track.Update(latest + 1.0f);
  Check(!track.IsActive());
  track.Clear();
  Check(track.Count() == 0 && !track.IsActive());
  return 0;
}
