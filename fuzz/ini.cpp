// The settings layer over the profile file on arbitrary bytes: the input is written as VORN.ini
// and read key by key as the configuration and the sound manager read it (cut to small outputs,
// with defaults and the "<none>" rule), then the whole configuration loads from it, and a
// written key reads back.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "FuzzCheck.h"
#include "FuzzTempFolder.h"
#include "core/Config.h"
#include "core/IniFile.h"

namespace {

void ReadKey(const char* path, const char* section, const char* key) {
  int i = 0;
  float f = 0;
  bool b = false;
  IniReadInt(section, key, i);
  IniReadFloat(section, key, f);
  IniReadBool(section, key, b);
  for (size_t size : {size_t(1), size_t(5), size_t(kIniValueSize), size_t(400)}) {
    std::string out(size, 'x');
    if (IniReadText(section, key, out.data(), size)) Check(std::memchr(out.data(), '\0', size));
    std::string cut(size, 'x');
    IniReadTextDefault(path, section, key, cut.data(), size, "a default longer than five");
    Check(std::memchr(cut.data(), '\0', size));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 16)) return 0;
  const std::string path = FuzzTempFolder("ini") + "/VORN.ini";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return 0;
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);

  Config config;  // points the layer at the program's own file: point it at ours after
  SetIniFilePath(path.c_str());
  static const char* const kKeys[][2] = {
      {"Display", "FullScr"}, {"Display", "FullDepth"}, {"ENGINE", "AntiAliasing"},
      {"ENGINE", "ShadowDetail"}, {"GAME", "Subtitle"}, {"GAME", "Difficult"},
      {"SOUND", "Music"}, {"MOVIE", "LowQuality"}, {"", ""}};
  for (const auto& k : kKeys) ReadKey(path.c_str(), k[0], k[1]);
  // A section and a key taken from the input.
  const std::string text(reinterpret_cast<const char*>(data), size);
  const size_t half = size / 2;
  ReadKey(path.c_str(), text.substr(0, half > 16 ? 16 : half).c_str(), text.substr(half, 16).c_str());

  config.Load();
  Check(std::memchr(config.subtitle, '\0', sizeof config.subtitle));

  char back[kIniValueSize];
  Check(IniWriteText("FuzzSection", "FuzzKey", "written value"));
  Check(IniReadText("FuzzSection", "FuzzKey", back, sizeof back));
  Check(std::strcmp(back, "written value") == 0);
  SetIniFilePath(nullptr);
  return 0;
}
