/*
 * Reads and writes single keys of a settings file through the platform's profile functions. The
 * readers share ReadRaw, which fetches the text into a local buffer, and they convert it only when
 * the key was found, so a caller can preset its own default in the output. IniReadTextDefault is
 * the exception: it takes its file as an argument and also fills the output when the key is
 * absent.
 */
#include "core/IniFile.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/CLocale.h"
#include "core/CopyCut.h"
#include "platform/AsciiCase.h"
#include "platform/ProfileFile.h"

namespace {

std::string g_iniPath;
bool g_iniPathSet = false;

// Reads a key with the "<none>" default; false when it reads "<none>".
bool ReadRaw(const char* file, const char* section, const char* key, char (&value)[kIniValueSize]) {
  // The buffer is filled here too, so it holds a terminated string even when there is no path.
  if (file == nullptr) {
    CopyCut(value, sizeof(value), kIniNone);
    return false;
  }
  platform::ReadProfileString(file, section, key, kIniNone, value, kIniValueSize);
  return std::strcmp(value, kIniNone) != 0;
}

}  // namespace

const char* IniFilePath() { return g_iniPathSet ? g_iniPath.c_str() : nullptr; }

void SetIniFilePath(const char* path) {
  // The flag keeps a null path apart from an empty one, which the string alone could not do.
  g_iniPathSet = path != nullptr;
  g_iniPath = path != nullptr ? path : "";
}

bool IniFileExists() { return platform::ProfileFileExists(IniFilePath()); }

bool IniReadInt(const char* section, const char* key, int& out) {
  char value[kIniValueSize];
  if (!ReadRaw(IniFilePath(), section, key, value)) return false;
  out = CAtoi(value);
  return true;
}

bool IniReadFloat(const char* section, const char* key, float& out) {
  char value[kIniValueSize];
  if (!ReadRaw(IniFilePath(), section, key, value)) return false;
  out = static_cast<float>(CAtof(value));
  return true;
}

bool IniReadText(const char* section, const char* key, char* out, size_t size) {
  char value[kIniValueSize];
  if (!ReadRaw(IniFilePath(), section, key, value)) return false;
  CopyCut(out, size, value);
  return true;
}

bool IniReadBool(const char* section, const char* key, bool& out) {
  char value[kIniValueSize];
  if (!ReadRaw(IniFilePath(), section, key, value)) return false;
  // Other text, such as "1" or "yes", sets the output to false, yet the call returns true because
  // the key exists.
  out = platform::EqualNoCase(value, "true", 4);
  return true;
}

bool IniReadTextDefault(const char* file, const char* section, const char* key, char* out,
                        size_t size, const char* defaultValue) {
  char value[kIniValueSize];
  if (!ReadRaw(file, section, key, value)) {
    CopyCut(out, size, defaultValue != nullptr ? defaultValue : "");
    return false;
  }
  if (char* semicolon = std::strchr(value, ';')) *semicolon = '\0';
  // "800  ; width" is first cut to "800  " and then loses its two blanks, giving "800". Stopping
  // at i == 1 keeps a value of a single blank.
  for (size_t i = std::strlen(value); i > 1 && (value[i - 1] == ' ' || value[i - 1] == '\t'); --i) {
    value[i - 1] = '\0';
  }
  CopyCut(out, size, value);
  return true;
}

bool IniWriteText(const char* section, const char* key, const char* value) {
  return platform::WriteProfileString(IniFilePath(), section, key, value);
}

bool IniWriteInt(const char* section, const char* key, int value) {
  // Room for the longest 32-bit value, "-2147483648": 11 characters and the NUL.
  char text[16];
  std::snprintf(text, sizeof(text), "%d", value);
  return IniWriteText(section, key, text);
}
