/*
 * Keeps a profile as a list of lines, each with its own ending, so that text which is not changed
 * is written back byte for byte. Classify is the single judge of what a line means, and both the
 * look-ups and Set rely on it instead of a separate index. The two string calls hold nothing
 * between calls: each one resolves the path and loads the file afresh, and a write then goes
 * through Set and Save.
 */
#include "platform/ProfileFile.h"

#include <sys/stat.h>

#include <cstdio>
#include <algorithm>
#include <cstring>

#include "platform/AsciiCase.h"
#include "platform/Paths.h"

namespace platform {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trim(const std::string& s) {
  size_t begin = 0;
  size_t end = s.size();
  while (begin < end && IsBlank(s[begin])) ++begin;
  while (end > begin && IsBlank(s[end - 1])) --end;
  return s.substr(begin, end - begin);
}

bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

enum class LineKind { kOther, kSection, kKey };

// Classifies one line and gives its section name or its key and value, trimmed.
LineKind Classify(const std::string& text, std::string* name, std::string* value) {
  size_t start = 0;
  while (start < text.size() && IsBlank(text[start])) ++start;
  if (start == text.size() || text[start] == ';') return LineKind::kOther;
  if (text[start] == '[') {
    // A header without its bracket runs to the end of the line, so "[Sound" names Sound; text
    // after a closing bracket is ignored.
    size_t close = text.find(']', start + 1);
    size_t end = close == std::string::npos ? text.size() : close;
    if (name != nullptr) *name = Trim(text.substr(start + 1, end - start - 1));
    return LineKind::kSection;
  }
  // The first equals sign splits the line: "a = b = c" gives key "a" and value "b = c".
  size_t equals = text.find('=', start);
  if (equals == std::string::npos) return LineKind::kOther;
  std::string key = Trim(text.substr(start, equals - start));
  if (key.empty()) return LineKind::kOther;
  if (name != nullptr) *name = key;
  if (value != nullptr) *value = Trim(text.substr(equals + 1));
  return LineKind::kKey;
}

bool IsRegularFile(const std::string& osPath) {
  struct stat st;
  return stat(osPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A line that ends the text gets a full line ending before anything follows it.
void EndLine(std::string& ending, const std::string& newline) {
  if (ending.empty()) {
    ending = newline;
  } else if (ending == "\r") {
    // Only the line feed is missing here; adding a whole newline_ of "\r\n" would leave a stray
    // carriage return.
    ending = "\r\n";
  }
}

bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

// Look-ups see names only after Classify has trimmed them, so a name with outer blanks would never
// be found again.
bool StorableName(const std::string& s) {
  return !s.empty() && !HasLineBreak(s) && Trim(s) == s;
}

}  // namespace

void ProfileFile::Parse(const std::string& text) {
  lines_.clear();
  newline_ = "\n";
  bool styleSeen = false;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t nl = text.find('\n', pos);
    Line line;
    if (nl == std::string::npos) {
      line.text = text.substr(pos);
      pos = text.size();
      // A carriage return closing the text ends its last line as it will once a line feed
      // follows it: the line reads the same before and after anything is appended.
      if (!line.text.empty() && line.text.back() == '\r') {
        line.text.pop_back();
        line.ending = "\r";
      }
    } else {
      size_t end = nl;
      line.ending = "\n";
      if (end > pos && text[end - 1] == '\r') {
        --end;
        line.ending = "\r\n";
      }
      line.text = text.substr(pos, end - pos);
      pos = nl + 1;
      // The first line that has a line feed sets the style for added lines. A text without any
      // keeps "\n".
      if (!styleSeen) {
        newline_ = line.ending;
        styleSeen = true;
      }
    }
    lines_.push_back(std::move(line));
  }
}

bool ProfileFile::Load(const std::string& osPath) {
  lines_.clear();
  newline_ = "\n";
  FILE* f = std::fopen(osPath.c_str(), "rb");
  // Only a regular file that will not open counts as a failure.
  if (f == nullptr) return !IsRegularFile(osPath);
  std::string text;
  char chunk[4096];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof(chunk), f)) > 0) text.append(chunk, n);
  bool ok = std::ferror(f) == 0;
  std::fclose(f);
  if (!ok) return false;
  Parse(text);
  return true;
}

bool ProfileFile::Save(const std::string& osPath) const {
  const std::string temp = osPath + ".tmp";
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (f == nullptr) return false;
  const std::string text = Text();
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // fclose writes out what is still buffered, so its result counts as well. It stands first in the
  // condition so that the file is closed even after a short write.
  ok = std::fclose(f) == 0 && ok;
  if (ok) ok = std::rename(temp.c_str(), osPath.c_str()) == 0;
  if (!ok) std::remove(temp.c_str());
  return ok;
}

int ProfileFile::FindSection(const std::string& section) const {
  std::string name;
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (Classify(lines_[i].text, &name, nullptr) == LineKind::kSection && SameName(name, section)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

int ProfileFile::FindKey(int header, const std::string& key) const {
  std::string name;
  for (size_t i = static_cast<size_t>(header) + 1; i < lines_.size(); ++i) {
    LineKind kind = Classify(lines_[i].text, &name, nullptr);
    // The search ends at the next header, so keys under a later section of the same name are not
    // found.
    if (kind == LineKind::kSection) break;
    if (kind == LineKind::kKey && SameName(name, key)) return static_cast<int>(i);
  }
  return -1;
}

bool ProfileFile::Find(const std::string& section, const std::string& key,
                       std::string& value) const {
  int header = FindSection(Trim(section));
  if (header < 0) return false;
  int line = FindKey(header, Trim(key));
  if (line < 0) return false;
  std::string name;
  Classify(lines_[static_cast<size_t>(line)].text, &name, &value);
  return true;
}

bool ProfileFile::Set(const std::string& section, const std::string& key,
                      const std::string& value) {
  // These checks come before any change, so a refusal leaves the lines as they were. A section
  // "a]b" would read back as "a", and a key "a=b" as key "a".
  if (!StorableName(section) || section.find(']') != std::string::npos) return false;
  if (!StorableName(key) || key.find('=') != std::string::npos || key[0] == '[' || key[0] == ';') {
    return false;
  }
  if (HasLineBreak(value)) return false;

  int header = FindSection(section);
  if (header >= 0) {
    int line = FindKey(header, key);
    if (line >= 0) {
      // The key keeps the spelling it has in the file.
      std::string name;
      Line& l = lines_[static_cast<size_t>(line)];
      Classify(l.text, &name, nullptr);
      // The line is rebuilt from the trimmed name, so "  Volume = 5" set to 7 becomes "Volume=7".
      // Its ending is not touched.
      l.text = name + "=" + value;
      return true;
    }
    // After the section's last key; after its last non-blank line when it has no key yet.
    size_t after = static_cast<size_t>(header);
    bool keySeen = false;
    for (size_t i = after + 1; i < lines_.size(); ++i) {
      LineKind kind = Classify(lines_[i].text, nullptr, nullptr);
      if (kind == LineKind::kSection) break;
      // Once a key is seen, only further keys move the insertion point. After "[S]", "; note",
      // "a=1", "; end", a new key goes between "a=1" and "; end".
      if (kind == LineKind::kKey) {
        after = i;
        keySeen = true;
      } else if (!keySeen && !Trim(lines_[i].text).empty()) {
        after = i;
      }
    }
    // The line may be the last one and have no ending, and the new key would then run on in the
    // same line.
    EndLine(lines_[after].ending, newline_);
    lines_.insert(lines_.begin() + static_cast<long>(after) + 1, Line{key + "=" + value, newline_});
    return true;
  }

  if (!lines_.empty()) {
    EndLine(lines_.back().ending, newline_);
    // A blank line sets the new section apart unless the file already ends in one: "[A]", "x=1"
    // becomes "[A]", "x=1", "", "[B]", "y=2".
    if (!Trim(lines_.back().text).empty()) lines_.push_back(Line{"", newline_});
  }
  lines_.push_back(Line{"[" + section + "]", newline_});
  lines_.push_back(Line{key + "=" + value, newline_});
  return true;
}

std::string ProfileFile::Text() const {
  std::string text;
  for (const Line& l : lines_) {
    text += l.text;
    text += l.ending;
  }
  return text;
}

int ReadProfileString(const char* path, const char* section, const char* key,
                      const char* defaultValue, char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  std::string value = defaultValue != nullptr ? defaultValue : "";
  if (path != nullptr && section != nullptr && key != nullptr) {
    ProfileFile file;
    std::string found;
    // A file that cannot be read also leaves the default in place.
    if (file.Load(ToOsPath(path)) && file.Find(section, key, found)) value = found;
  }
  // One byte is kept for the terminator: with size 4, "hello" is stored as "hel" and 3 is
  // returned.
  size_t n = std::min(value.size(), static_cast<size_t>(size) - 1);
  std::memcpy(buffer, value.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

bool WriteProfileString(const char* path, const char* section, const char* key,
                        const char* value) {
  if (path == nullptr || section == nullptr || key == nullptr || value == nullptr) return false;
  const std::string osPath = ToOsPath(path);
  // Must be asked before Save, which creates the file.
  const bool existed = IsRegularFile(osPath);
  ProfileFile file;
  if (!file.Load(osPath)) return false;
  if (!file.Set(section, key, value)) return false;
  if (!file.Save(osPath)) return false;
  // A listing cached earlier lacks the new name, so a path spelled in another case would not be
  // matched to it. Replacing an existing file leaves the names as they were.
  if (!existed) InvalidatePathCache();
  return true;
}

bool ProfileFileExists(const char* path) {
  return path != nullptr && IsRegularFile(ToOsPath(path));
}

}  // namespace platform
