// Narrations: the narrations file, the subtitles file and the save block, split at the first
// two NUL bytes. Any bytes load; names stay inside their fields, subtitle texts hold neither
// "@" nor "^", a bad save block changes no flag, and a saved block loads back to the same flags.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "MemoryStream.h"
#include "SinkStream.h"
#include "world/NarrationList.h"

namespace {

std::vector<bool> Flags(NarrationList& list) {
  std::vector<bool> flags;
  for (int i = 0; i < list.Count(); ++i) flags.push_back(list.At(i).played);
  return flags;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const size_t first = bytes.find('\0');
  const size_t second = first == std::string::npos ? first : bytes.find('\0', first + 1);
  MemoryStream narrationsXml(bytes.substr(0, first));
  MemoryStream subtitlesXml(first == std::string::npos ? std::string()
                                                       : bytes.substr(first + 1, second - first - 1));
  MemoryStream block(second == std::string::npos ? std::string() : bytes.substr(second + 1));

  NarrationList list;
  list.Load(narrationsXml, "level_03");
  list.LoadSubtitles(subtitlesXml);
  for (int i = 0; i < list.Count(); ++i) {
    Narration& n = list.At(i);
    Check(std::memchr(n.name, '\0', Narration::kTextSize) != nullptr);
    Check(std::memchr(n.file, '\0', Narration::kTextSize) != nullptr);
    Check(n.subtitle.find_first_of("@^") == std::string::npos);
    Check(list.Find(n.name) != nullptr);
    n.played = i % 2 == 0;
  }
  const std::vector<bool> before = Flags(list);
  if (!list.LoadState(block)) Check(Flags(list) == before);

  const std::vector<bool> saved = Flags(list);
  SinkStream out;
  Check(list.Save(out));
  list.ResetPlayed();
  MemoryStream back(out.bytes);
  Check(list.LoadState(back));
  // Names that repeat in any letter case share the flag of the last one saved.
  for (int i = 0; i < list.Count(); ++i) {
    if (list.Find(list.At(i).name) == &list.At(i)) {
      bool last = saved[static_cast<size_t>(i)];
      for (int j = i + 1; j < list.Count(); ++j) {
        if (list.Find(list.At(j).name) == &list.At(i)) last = saved[static_cast<size_t>(j)];
      }
      Check(list.At(i).played == last);
    }
  }
  Check(list.Play("anything", true) == 0.0f);
  return 0;
}
