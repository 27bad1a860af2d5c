// level.xml and the language file of scene names: any bytes load, every text stays inside its
// field, and each scene is found again by its own path. The input is level.xml up to the first
// NUL byte, then the language file.
#include "FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "MemoryStream.h"
#include "world/Level.h"

namespace {

bool Terminated(const char* text) { return std::memchr(text, '\0', Level::kTextSize) != nullptr; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const size_t split = bytes.find('\0');
  MemoryStream levelXml(bytes.substr(0, split));
  MemoryStream languageXml(split == std::string::npos ? std::string() : bytes.substr(split + 1));

  Level level;
  level.SetIdentity("Varesk", "level_03");
  level.Load(levelXml, "none");
  level.ReadDisplayNames(languageXml);

  Check(Terminated(level.StartScene()) && Terminated(level.BoardScene()) &&
        Terminated(level.BoardNode()));
  for (int i = 0; i < level.SceneCount(); ++i) {
    const SceneEntry& entry = level.Scene(i);
    Check(Terminated(entry.name) && Terminated(entry.path));
    const SceneEntry* found = level.FindScene(entry.path);
    Check(found != nullptr && found <= &entry);
  }
  return 0;
}
