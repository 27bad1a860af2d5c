// Reading every member of a ~200-MB package through the file system, against plain read() of
// the same byte ranges from one descriptor, in the same run; then the cost of Open on a package
// of 10,000 members. The packages live in a temporary folder removed at the end.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../tools/kflpack/KflWriter.h"
#include "core/FileSystem.h"
#include "platform/Paths.h"

namespace {

constexpr int kChunk = 64 * 1024;

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

struct Member {
  std::string name;
  uint32_t offset;
  uint32_t size;
};

uint64_t ReadThroughFileSystem(FileSystem& fs, const std::vector<Member>& members,
                               std::vector<char>& buf) {
  uint64_t sum = 0;
  for (const Member& m : members) {
    InputStream* s = fs.Open(m.name.c_str());
    if (s == nullptr) std::abort();
    for (int n; (n = s->Read(buf.data(), kChunk)) > 0;)
      sum += static_cast<unsigned char>(buf[0]) + n;
    fs.Close(s);
  }
  return sum;
}

uint64_t ReadPlain(const std::string& path, const std::vector<Member>& members,
                   std::vector<char>& buf) {
  uint64_t sum = 0;
  int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) std::abort();
  for (const Member& m : members) {
    lseek(fd, m.offset, SEEK_SET);
    uint32_t left = m.size;
    while (left > 0) {
      ssize_t n = read(fd, buf.data(), std::min<uint32_t>(left, kChunk));
      if (n <= 0) std::abort();
      sum += static_cast<unsigned char>(buf[0]) + static_cast<uint64_t>(n);
      left -= static_cast<uint32_t>(n);
    }
  }
  close(fd);
  return sum;
}

// The fastest round: on a shared machine the slower ones measure the neighbours.
double Best(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

}  // namespace

int main() {
  char pattern[] = "/tmp/bench-kfl-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  const std::string dir = pattern;
  FileSystem fs((dir + "\\").c_str());

  // About 200 MB in 240 members of 256 KB to 1.4 MB, spread over a few folders.
  std::vector<Member> members;
  {
    KflWriter writer("system");
    if (!writer.Open(dir + "/big.kfl")) return 1;
    std::vector<char> data(1536 * 1024);
    uint32_t seed = 12345;
    for (char& c : data) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 24);
    for (int i = 0; i < 240; ++i) {
      const size_t size = 256 * 1024 + static_cast<size_t>(i % 9) * 144 * 1024 + i;
      const std::string name = "level" + std::to_string(i % 6) + "\\m" + std::to_string(i) + ".bin";
      if (!writer.AddFile(name, data.data() + i, size)) return 1;
      members.push_back({"system\\" + name, 0, static_cast<uint32_t>(size)});
    }
    if (!writer.Finish()) return 1;
  }
  platform::InvalidatePathCache();
  if (!fs.Mount((dir + "/big.kfl").c_str())) return 1;
  uint64_t total = 0;
  for (Member& m : members) {
    const PackageFile* f = fs.Packages()->Find(m.name.c_str());
    if (f == nullptr) return 1;
    m.offset = f->dataOffset;
    total += m.size;
  }

  std::vector<char> buf(kChunk);
  // One pass of each first, so that both read from the page cache.
  const uint64_t a = ReadThroughFileSystem(fs, members, buf);
  const uint64_t b = ReadPlain(dir + "/big.kfl", members, buf);
  if (a != b) {
    std::printf("checksums differ\n");
    return 1;
  }
  std::vector<double> fsTimes, plainTimes;
  // Alternating which goes first, so that neither always runs on the other's warmed caches.
  for (int round = 0; round < 16; ++round) {
    for (int which = 0; which < 2; ++which) {
      const auto t = std::chrono::steady_clock::now();
      if ((round + which) % 2 == 0) {
        ReadThroughFileSystem(fs, members, buf);
        fsTimes.push_back(Seconds(t));
      } else {
        ReadPlain(dir + "/big.kfl", members, buf);
        plainTimes.push_back(Seconds(t));
      }
    }
  }
  const double fsTime = Best(fsTimes), plainTime = Best(plainTimes);
  const double mb = static_cast<double>(total) / (1024.0 * 1024.0);
  std::printf("read %zu members, %.1f MB (best of %zu rounds each)\n", members.size(), mb,
              fsTimes.size());
  std::printf("  FileSystem::Open + Read : %8.1f MB/s  (%.3f s)\n", mb / fsTime, fsTime);
  std::printf("  plain read()            : %8.1f MB/s  (%.3f s)\n", mb / plainTime, plainTime);
  std::printf("  ratio FileSystem / plain: %.3f  (goal >= 0.95)\n", plainTime / fsTime);
  std::filesystem::remove(dir + "/big.kfl");

  // Open on a package of 10,000 members: 100 folders of 100 files, and one flat folder.
  for (int flat = 0; flat < 2; ++flat) {
    FileSystem small((dir + "\\").c_str());
    const std::string path = dir + (flat ? "/flat.kfl" : "/tree.kfl");
    std::vector<std::string> names;
    KflWriter writer("level_03");
    if (!writer.Open(path)) return 1;
    for (int i = 0; i < 10000; ++i) {
      const std::string name =
          flat ? "file" + std::to_string(i) + ".xml"
               : "node" + std::to_string(i / 100) + "\\file" + std::to_string(i % 100) + ".xml";
      if (!writer.AddFile(name, "<node/>")) return 1;
      names.push_back("Level_03\\" + name);
    }
    if (!writer.Finish()) return 1;
    platform::InvalidatePathCache();
    auto t = std::chrono::steady_clock::now();
    if (!small.Mount(path.c_str())) return 1;
    const double mountTime = Seconds(t);
    std::vector<double> openTimes;
    for (int round = 0; round < 5; ++round) {
      t = std::chrono::steady_clock::now();
      for (const std::string& name : names) {
        InputStream* s = small.Open(name.c_str());
        if (s == nullptr) return 1;
        small.Close(s);
      }
      openTimes.push_back(Seconds(t));
    }
    // The first round looks every name up for the first time after the mount.
    const double coldTime = openTimes.front();
    const double openTime = Best(openTimes);
    t = std::chrono::steady_clock::now();
    for (size_t i = 0; i < names.size(); ++i) close(open(path.c_str(), O_RDONLY));
    const double plainOpen = Seconds(t);
    std::printf(
        "10,000 members (%s): Mount %.2f ms; Open + Close %.2f us each, %.2f us cold "
        "(plain open() + close() of the package: %.2f us; ratio plain / Open %.2f, cold %.2f)\n",
        flat ? "one folder" : "100 folders of 100", mountTime * 1e3, openTime / 1e4 * 1e6,
        coldTime / 1e4 * 1e6, plainOpen / 1e4 * 1e6, plainOpen / openTime, plainOpen / coldTime);
    std::filesystem::remove(path);
  }
  std::filesystem::remove_all(dir);
  return 0;
}
