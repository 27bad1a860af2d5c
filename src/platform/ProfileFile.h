#pragma once
// Profile files: "[section]" headers followed by "key=value" lines, the format of VORN.ini.
//
// Section and key names compare case-insensitively (ASCII letters); blanks (spaces and tabs)
// around names and values are trimmed; lines beginning with ";" are comments. The first section
// and the first key of a name win. Setting a key rewrites only that key's line, so the sections,
// comments and line order that other writers put there survive: the sound manager and the
// configuration share one file and write it one after the other.
//
// Values are returned as written; an inline ";" is part of the value (callers that allow
// trailing comments cut them themselves).

#include <string>
#include <vector>

namespace platform {

class ProfileFile {
 public:
  // Takes the text of a whole file. Never fails: lines that are neither a section header nor a
  // key are kept as they stand and ignored by the look-ups.
  void Parse(const std::string& text);
  // Reads a host file. A missing file gives an empty profile and true; false when the file
  // exists but cannot be read (the profile is then empty).
  bool Load(const std::string& osPath);
  // Writes the whole text to a host file, through a temporary file beside it that replaces the
  // old one only once it is complete.
  bool Save(const std::string& osPath) const;

  // The trimmed value of the key; false when the section or the key does not exist.
  bool Find(const std::string& section, const std::string& key, std::string& value) const;
  // Changes the key's line in place, or adds the key after the last key of its section, or adds
  // the section (with the key) at the end. False, changing nothing, for names and values that
  // could not be read back as written: empty names, line breaks anywhere, "=" or a leading "[" or
  // ";" in a key, "]" in a section name, blanks around a name.
  bool Set(const std::string& section, const std::string& key, const std::string& value);

  std::string Text() const;

 private:
  struct Line {
    std::string text;    // without its line ending
    // "\n", "\r\n", or for a last line "\r" (closed by a carriage return) or "" (by nothing)
    std::string ending;
  };
  // Index of the header line of the section, or -1.
  int FindSection(const std::string& section) const;
  // Index of the key's line inside the section that starts at `header`, or -1.
  int FindKey(int header, const std::string& key) const;

  std::vector<Line> lines_;
  std::string newline_ = "\n";  // the ending given to added lines: the file's own style
};

// The Windows-style calls on a file named by its path (an engine or host path; see ToOsPath).
// Reads the key into `buffer` (of `size` bytes, the text cut to size - 1 and terminated), or the
// default when the file, the section or the key does not exist; returns the number of characters
// copied.
int ReadProfileString(const char* path, const char* section, const char* key,
                      const char* defaultValue, char* buffer, int size);
// Sets one key, creating the file when it is missing; false when the file cannot be read or
// written or the names cannot be stored (see ProfileFile::Set).
bool WriteProfileString(const char* path, const char* section, const char* key, const char* value);
// True when the path names an existing regular file.
bool ProfileFileExists(const char* path);

}  // namespace platform
