#pragma once
// The program's settings file, VORN.ini beside the program, read and written key by key.
// Every reader reads with the default text "<none>" into a 255-character buffer and returns
// false, leaving its output unchanged, when the key is absent (or reads "<none>").

#include <cstddef>

inline constexpr const char* kIniNone = "<none>";
inline constexpr int kIniValueSize = 255;  // bytes, the terminating NUL included

// The path of the settings file; null until the configuration made it (see Config).
const char* IniFilePath();
// Sets the path (null forgets it). The readers then read that file; without a path every key
// is absent and every write fails.
void SetIniFilePath(const char* path);
// True when the path is set and names an existing file.
bool IniFileExists();

bool IniReadInt(const char* section, const char* key, int& out);
bool IniReadFloat(const char* section, const char* key, float& out);
// The value cut to the output's size (which counts the terminating NUL).
bool IniReadText(const char* section, const char* key, char* out, size_t size);
// True when the first four characters are "true" in any letter case ("TRUEx" too).
bool IniReadBool(const char* section, const char* key, bool& out);
// Copies the default when the key is absent; else the value up to its first ";", without the
// blanks before it (the first character always stays). Both cut to the output's size. Returns
// whether the key was there.
bool IniReadTextDefault(const char* file, const char* section, const char* key, char* out,
                        size_t size, const char* defaultValue);

bool IniWriteText(const char* section, const char* key, const char* value);
bool IniWriteInt(const char* section, const char* key, int value);
