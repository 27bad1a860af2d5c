/*
 * Moves the program's settings between VORN.ini and the fields of one object, and builds the
 * language table from languages.xml. The constructor sets the ini path that loading and saving
 * work from. Load must run before LoadLanguages, because it sets the subtitle field that
 * LoadLanguages may then replace with the first language's suffix. Save writes the fields as they
 * stand, so that replacement reaches the file too.
 */
#include "core/Config.h"

#include <cstring>
#include <string>

#include "core/CLocale.h"
#include "core/IniFile.h"
#include "core/PackStream.h"
#include "core/Stream.h"
#include "core/Xml.h"
#include "platform/AsciiCase.h"
#include "platform/Paths.h"
#include "platform/ProfileFile.h"

Config* g_config = nullptr;

namespace {

const char* TrueFalse(bool value) { return value ? "True" : "false"; }

}  // namespace

Config::Config() {
  const std::string path = platform::ProgramFolder() + "VORN.ini";
  SetIniFilePath(path.c_str());
}

bool Config::IsFirstRun() { return !IniFileExists(); }

bool Config::Load() {
  // Each field gets its default just before its key is read, so a second Load does not carry over
  // values from the first.
  display = DisplayDesc();
  fullScreen = true;
  IniReadBool("Display", "FullScr", fullScreen);
  fullDepth = 32;
  IniReadInt("Display", "FullDepth", fullDepth);
  // Needs both values above. Windowed mode has depth 0 here, while fullDepth keeps the configured
  // depth for Save.
  display.bitsPerPixel = fullScreen ? fullDepth : 0;

  display.depthBuffer = true;
  display.depthBits = 16;
  IniReadInt("ENGINE", "ZBufferDepth", display.depthBits);
  display.stencilBits = 0;
  display.refreshRate = IsFirstRun() ? kFirstRunRefreshRate : 0;
  IniReadInt("ENGINE", "DesiredRefreshRate", display.refreshRate);
  display.multisampleType = 0;
  IniReadInt("ENGINE", "AntiAliasing", display.multisampleType);
  // 0 and 2 to 16 pass; 1, 17 or a negative value turns into 0.
  if (display.multisampleType < 0 || display.multisampleType > 16 || display.multisampleType == 1) {
    display.multisampleType = 0;
  }
  dynamicShadow = true;
  IniReadBool("ENGINE", "DynamicShadow", dynamicShadow);
  shadowDetail = 512;
  IniReadInt("ENGINE", "ShadowDetail", shadowDetail);
  // Other sizes are not rounded to a neighbour: 100 becomes 512, not 128.
  if (shadowDetail != 64 && shadowDetail != 128 && shadowDetail != 256 && shadowDetail != 512) {
    shadowDetail = 512;
  }
  softShadow = false;
  IniReadBool("ENGINE", "SoftShadow", softShadow);

  lowQuality = false;
  IniReadBool("MOVIE", "LowQuality", lowQuality);

  char difficult[kIniValueSize];
  IniReadTextDefault(IniFilePath(), "GAME", "Difficult", difficult, sizeof(difficult), "Normal");
  // Any text but "Easy", in whatever letter case, means 1, and Save then writes it back as
  // "Normal".
  difficulty = platform::EqualNoCase(difficult, "Easy") ? 0 : 1;
  transSpeed = 0.0066f;
  IniReadFloat("GAME", "TransSpeed", transSpeed);
  IniReadTextDefault(IniFilePath(), "GAME", "Subtitle", subtitle, sizeof(subtitle), "none");
  return true;
}

bool Config::Save() {
  const char* path = IniFilePath();
  if (path == nullptr) return false;
  // One read and one write for all keys, so that a failure leaves the old file whole.
  const std::string osPath = platform::ToOsPath(path);
  platform::ProfileFile file;
  if (!file.Load(osPath)) return false;
  // In windowed mode bitsPerPixel is 0, so the remembered full-screen depth is written instead.
  const int depth = fullScreen ? display.bitsPerPixel : fullDepth;
  bool ok = file.Set("Display", "FullScr", TrueFalse(fullScreen));
  // The call stands before `&& ok` so that it runs even after an earlier failure; the other order
  // would skip the remaining keys.
  ok = file.Set("Display", "FullDepth", std::to_string(depth)) && ok;
  ok = file.Set("ENGINE", "DesiredRefreshRate", std::to_string(display.refreshRate)) && ok;
  ok = file.Set("ENGINE", "AntiAliasing", std::to_string(display.multisampleType)) && ok;
  ok = file.Set("ENGINE", "DynamicShadow", TrueFalse(dynamicShadow)) && ok;
  ok = file.Set("ENGINE", "ShadowDetail", std::to_string(shadowDetail)) && ok;
  ok = file.Set("ENGINE", "SoftShadow", TrueFalse(softShadow)) && ok;
  ok = file.Set("MOVIE", "LowQuality", TrueFalse(lowQuality)) && ok;
  ok = file.Set("GAME", "Subtitle", subtitle) && ok;
  ok = file.Set("GAME", "Difficult", difficulty == 0 ? "Easy" : "Normal") && ok;
  ok = file.Set("GAME", "TransSpeed", CFormatFixed(transSpeed)) && ok;
  // Must be asked before the write, which may create the file. A new file makes the cached folder
  // listings out of date.
  const bool existed = IniFileExists();
  ok = file.Save(osPath) && ok;
  if (!existed) platform::InvalidatePathCache();
  return ok;
}

// The result points into this object or at a literal; it must not be kept across a change of the
// subtitle or a reload of the languages.
const char* Config::ContentLanguage() const {
  if (!platform::EqualNoCase(subtitle, "none")) return subtitle;
  if (!languages_.Empty()) return languages_[0].suffix;
  return "none";
}

bool Config::LoadLanguages() {
  // By its bare name: loose in Data, or in a package whose files sit directly in Data.
  PackStream stream;
  if (!stream.Open("languages.xml", kStreamRead)) {
    languages_.Clear();
    return false;
  }
  return LoadLanguages(stream);
}

bool Config::LoadLanguages(Stream& stream) {
  languages_.Clear();
  TiXmlDocument document;
  if (!LoadXmlDocument(stream, document)) return false;
  bool firstIsAudio = false;
  for (XmlElement e = XmlDocumentRoot(document).FirstChild("language"); e; e = e.Next("language")) {
    LanguageEntry entry;
    ReadStringAttribute(e, "name", entry.name);
    ReadStringAttribute(e, "suffix", entry.suffix);
    // The table is empty only for the first element, so the audio flag of later languages stays
    // false.
    if (languages_.Empty()) {
      ReadBoolAttribute(e, "audio", entry.audio);
      firstIsAudio = entry.audio;
    }
    // Out of memory ends the list early; the languages already added stay and the call still
    // succeeds.
    if (!languages_.Add(entry)) break;
  }
  // Subtitles follow the first language unless it is the spoken one, which needs none.
  if (!languages_.Empty() && platform::EqualNoCase(subtitle, "none") && !firstIsAudio) {
    // Copies the whole 11-byte field, which fits in the 100 bytes of the subtitle. With a first
    // suffix "en" and no audio flag, "none" becomes "en".
    std::memcpy(subtitle, languages_[0].suffix, sizeof(languages_[0].suffix));
  }
  return true;
}

// Expects a non-null string. "en" passes, while "../en" is refused at its first dot.
bool IsPackageLanguage(const char* language) {
  if (language[0] == '\0' || platform::EqualNoCase(language, "none")) return false;
  for (const char* c = language; *c != '\0'; ++c) {
    if (*c == '\\' || *c == '/' || *c == ':' || *c == '.') return false;
  }
  return true;
}
