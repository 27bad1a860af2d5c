/*
 * Looks names up in a linked list of mounted packages and then among the loose files under the
 * root folder. Packages are searched by the normalized form of a name, while loose files go
 * through the platform's path mapping with the name as given. Both kinds of hit come back as an
 * InputStream that the caller owns until it hands it to Close. The list belongs to the FileSystem,
 * which deletes the packages when it is destroyed.
 */
#include "core/FileSystem.h"

#include <cstdio>
#include <cstring>

#include "platform/AsciiCase.h"
#include "platform/Paths.h"

FileSystem* g_FileSystem = nullptr;

namespace {

bool IsAbsolute(const char* path) { return path[0] == '/' || (path[0] != '\0' && path[1] == ':'); }

}  // namespace

std::string NormalizeName(const char* name) {
  std::string s = platform::LowerAscii(name != nullptr ? name : "");
  if (s.compare(0, 2, ".\\") == 0) s.erase(0, 2);
  // Erasing one backslash at a time and searching again from the start also shrinks longer runs:
  // three become two, then one.
  for (size_t at; (at = s.find("\\\\")) != std::string::npos;) s.erase(at, 1);
  for (size_t at; (at = s.find("\\.")) != std::string::npos;) {
    if (at + 2 < s.size() && s[at + 2] == '.') {
      // "a\b\..\c": from the backslash before "b" (or the start) up to the character after
      // "\..", leaving "a\c".
      const size_t start = at == 0 ? std::string::npos : s.rfind('\\', at - 1);
      // In "a\b\..\c" `at` is 3 and `start` is 1, so the five characters from index 1 go and "a\c"
      // is left. Without an earlier backslash the erasing begins at 0: "b\..\c" becomes "\c".
      const size_t from = start == std::string::npos ? 0 : start;
      s.erase(from, at + 3 - from);
    } else {
      s.erase(at, 2);
    }
  }
  return s;
}

std::string ResolveProgramPath(const char* path) {
  if (path == nullptr) path = "";
  if (path[0] == '/' || std::strstr(path, ":\\") != nullptr) return path;
  return platform::ProgramFolder() + path;
}

FileSystem* CreateFileSystem(const char* folder) {
  return new FileSystem((ResolveProgramPath(folder) + "\\").c_str());
}

// The target is computed in 64 bits so that position plus offset cannot overflow. With a size of
// 100, an offset of 20 from the end gives 120 and is clamped to 100. An origin other than kSeekCur
// or kSeekEnd counts from the start.
int DiskInputStream::Seek(int offset, int origin) {
  const long long size = file_.Size();
  long long to = origin == kSeekCur   ? file_.Tell() + static_cast<long long>(offset)
                 : origin == kSeekEnd ? size + static_cast<long long>(offset)
                                      : offset;
  if (to < 0) to = 0;
  if (to > size) to = size;
  return file_.Seek(static_cast<int>(to), kSeekSet);
}

FileSystem::FileSystem(const char* root) : root_(root != nullptr ? root : "") {}

FileSystem::~FileSystem() {
  while (packages_ != nullptr) {
    Package* next = packages_->next;
    delete packages_;
    packages_ = next;
  }
}

bool FileSystem::Mount(const char* path) {
  if (path == nullptr) return false;
  const std::string full = IsAbsolute(path) ? std::string(path) : root_ + "\\" + path;
  Package* package = new Package;
  if (!package->Load(full.c_str())) {
    delete package;
    return false;
  }
  package->next = packages_;
  // Added at the head, which is what lets the newest package hide files of the same name in older
  // ones.
  packages_ = package;
  return true;
}

InputStream* FileSystem::Open(const char* name) {
  if (name == nullptr) return nullptr;
  const std::string normal = NormalizeName(name);
  for (const Package* p = packages_; p != nullptr; p = p->next) {
    if (PackageMemberStream* member = p->OpenMember(normal.c_str())) return member;
  }
  // Loose files: the name as given, resolved under the root; a name that climbs out of the
  // root ("..\..\x") is not a data file.
  std::string path;
  if (!platform::ToOsPathUnder(platform::ToOsPath(root_), name, path)) return nullptr;
  DiskInputStream* stream = new DiskInputStream;
  if (!stream->Open(path.c_str())) {
    delete stream;
    return nullptr;
  }
  return stream;
}

int MountNumberedPackages(FileSystem& fileSystem, const std::string& prefix,
                          const std::string& suffix) {
  int mounted = 0;
  // The first missing or unreadable number ends the run: with 01, 02 and 04 present, only two are
  // mounted.
  for (int n = 1;; ++n) {
    char number[16];
    std::snprintf(number, sizeof(number), "%02d", n);
    if (!fileSystem.Mount((prefix + number + suffix).c_str())) break;
    ++mounted;
  }
  return mounted;
}

void FileSystem::Close(InputStream* stream) { delete stream; }

int FileSystem::GetRoot(char* out, int capacity) {
  // For the five-character root "Data\" the result is 6; a capacity of 4 copies "Dat" and its NUL
  // but still returns 6, so a caller can detect the cut.
  const int length = static_cast<int>(root_.size()) + 1;
  if (out != nullptr && capacity > 0) {
    const int n = length <= capacity ? length - 1 : capacity - 1;
    std::memcpy(out, root_.data(), static_cast<size_t>(n));
    out[n] = '\0';
  }
  return length;
}
