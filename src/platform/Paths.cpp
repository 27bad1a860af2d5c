/*
 * Turns engine paths into host paths by splitting them at either slash, folding the dot components
 * and then matching names against directory listings without regard to case. ToOsPath and
 * ToOsPathUnder both go through Resolve and differ in the base folder and in whether ".." may
 * climb above it. The listings and the program folder are shared state under one mutex. A cached
 * listing stays as first read until InvalidatePathCache or SetProgramFolder clears it.
 */
#include "platform/Paths.h"

#include <dirent.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/AsciiCase.h"

namespace platform {
namespace {

// Not recursive: ToOsPath must finish its ProgramFolder call before Resolve takes the lock again.
std::mutex g_pathMutex;
std::string g_programFolder;
// Directory path -> (lower-cased name -> name as stored). Listings are cached because data
// lookups touch the same few folders thousands of times.
std::unordered_map<std::string, std::unordered_map<std::string, std::string>> g_listings;

std::string ExecutableFolder() {
  char buf[PATH_MAX];
  // readlink writes no terminator, so one byte is kept back for it.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
  if (n <= 0) return "./";
  buf[n] = '\0';
  std::string path(buf);
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

// The caller holds g_pathMutex, and the returned pointer is good only until the cache is cleared.
// A folder that cannot be opened is not cached, so it is tried again at the next look-up.
const std::unordered_map<std::string, std::string>* Listing(const std::string& dir) {
  auto it = g_listings.find(dir);
  if (it != g_listings.end()) return &it->second;
  DIR* d = opendir(dir.empty() ? "/" : dir.c_str());
  if (d == nullptr) return nullptr;
  std::unordered_map<std::string, std::string> names;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    // Several names may differ only by case; the first one listed wins, as on a
    // case-insensitive file system only one of them could exist.
    names.emplace(LowerAscii(name), name);
  }
  closedir(d);
  return &g_listings.emplace(dir, std::move(names)).first->second;
}

std::vector<std::string> Components(const std::string& path) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : path) {
    if (c == '\\' || c == '/') {
      if (!cur.empty()) parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  return parts;
}

// Resolves `parts` below the absolute host folder `base` (which ends without a slash, "" = root).
// `floor` is the number of leading components of base that ".." may not remove.
bool Resolve(const std::string& base, const std::vector<std::string>& parts, bool bounded,
             std::string& out) {
  std::vector<std::string> stack = Components(base);
  const size_t floor = stack.size();
  for (const std::string& p : parts) {
    if (p == ".") continue;
    if (p == "..") {
      // Bounded with base "/a/b", floor is 2: "x/../.." first pops x, then fails on the second
      // ".." because only the base is left. Unbounded, ".." may eat into the base, and at the root
      // it is ignored.
      if (stack.size() <= (bounded ? floor : 0)) {
        if (bounded) return false;
        continue;
      }
      stack.pop_back();
      continue;
    }
    stack.push_back(p);
  }
  // Match each component below the base against what is on disk.
  std::string dir;
  for (size_t i = 0; i < stack.size(); ++i) {
    std::string name = stack[i];
    // A bounded root is taken as spelled; unbounded, the base's own components are matched too.
    if (i >= floor || !bounded) {
      std::lock_guard<std::mutex> lock(g_pathMutex);
      if (const auto* names = Listing(dir.empty() ? std::string("/") : dir)) {
        auto it = names->find(LowerAscii(name));
        if (it != names->end()) name = it->second;
      }
    }
    // Adding the stored spelling matters for the next turn, which opens this folder to list it.
    dir += "/" + name;
  }
  out = dir.empty() ? std::string("/") : dir;
  return true;
}

}  // namespace

const std::string& ProgramFolder() {
  std::lock_guard<std::mutex> lock(g_pathMutex);
  if (g_programFolder.empty()) g_programFolder = ExecutableFolder();
  return g_programFolder;
}

void SetProgramFolder(const std::string& folder) {
  std::lock_guard<std::mutex> lock(g_pathMutex);
  g_programFolder = folder;
  if (!g_programFolder.empty() && g_programFolder.back() != '/') g_programFolder += '/';
  g_listings.clear();
}

std::string ToOsPath(const std::string& enginePath) {
  bool absolute = !enginePath.empty() && enginePath[0] == '/';
  std::string base = absolute ? std::string() : ProgramFolder();
  if (!base.empty() && base.back() == '/') base.pop_back();
  std::string out;
  Resolve(base, Components(enginePath), false, out);
  return out;
}

bool ToOsPathUnder(const std::string& root, const std::string& enginePath, std::string& out) {
  std::string base = root;
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return Resolve(base, Components(enginePath), true, out);
}

bool CreateDirectories(const std::string& osPath, bool parentOnly) {
  std::vector<std::string> parts = Components(osPath);
  if (parentOnly && !parts.empty()) parts.pop_back();
  // "/a/b" makes "/a" then "/a/b"; "a/b" makes "./a" then "./a/b".
  std::string dir = osPath.empty() || osPath[0] != '/' ? "." : "";
  bool created = false;
  for (const std::string& p : parts) {
    dir += "/" + p;
    if (mkdir(dir.c_str(), 0755) == 0) {
      created = true;
    } else if (errno != EEXIST) {
      return false;
    }
  }
  if (created) InvalidatePathCache();
  return true;
}

bool IsHostFolder(const std::string& osPath) {
  struct stat info {};
  return stat(osPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void InvalidatePathCache() {
  std::lock_guard<std::mutex> lock(g_pathMutex);
  g_listings.clear();
}

}  // namespace platform
