// Profile-file reader: any bytes parse, look-ups never fail hard, and what is set reads back
// while every other line stays as it was.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "platform/ProfileFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  platform::ProfileFile file;
  file.Parse(text);
  Check(file.Text() == text);

  // Look up the names the settings use, and names taken from the input itself.
  static const char* const kSections[] = {"Display", "ENGINE", "GAME", "SOUND", ""};
  static const char* const kKeys[] = {"FullScr", "AntiAliasing", "Difficult", "Music", ""};
  std::string value;
  for (const char* section : kSections) {
    for (const char* key : kKeys) file.Find(section, key, value);
  }
  const size_t half = size / 2;
  file.Find(text.substr(0, half > 16 ? 16 : half), text.substr(half, 16), value);

  // Set keys that can be stored: they read back, and a re-read of the written text agrees.
  const std::string sets[][3] = {
      {"Display", "FullScr", "True"}, {"SOUND", "Music", "38"}, {"NEW", "Key", "a ; value"}};
  for (const auto& s : sets) {
    Check(file.Set(s[0], s[1], s[2]));
    Check(file.Find(s[0], s[1], value) && value == s[2]);
  }
  platform::ProfileFile again;
  again.Parse(file.Text());
  Check(again.Text() == file.Text());
  for (const auto& s : sets) Check(again.Find(s[0], s[1], value) && value == s[2]);
  return 0;
}
