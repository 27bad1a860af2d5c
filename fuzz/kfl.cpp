// Package load and lookup on arbitrary bytes: the input is written to a package file, mounted,
// and a few names (the seeds' members and one taken from the input's tail) are opened and read
// to the end.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzTempFolder.h"
#include "core/FileSystem.h"

namespace {

const std::string& Folder() { return FuzzTempFolder("kfl"); }

void ReadThrough(InputStream* s) {
  const int size = s->Size();
  if (size < 0) std::abort();
  char buf[64];
  int total = 0;
  for (int n; (n = s->Read(buf, sizeof(buf))) > 0;) total += n;
  if (total > size || s->Tell() > size) std::abort();
  if (s->Seek(-1, kSeekSet) != 0 || s->Seek(1, kSeekEnd) != size) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = Folder() + "/fuzz.kfl";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return 0;
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);

  FileSystem fs((Folder() + "\\").c_str());
  if (!fs.Mount(path.c_str())) return 0;
  const size_t tail = size < 24 ? size : 24;
  const std::string fromInput(reinterpret_cast<const char*>(data + size - tail), tail);
  for (const std::string& name : {std::string("system\\a.txt"), std::string("System\\Sub\\b.xml"),
                                  std::string("system\\sub\\deeper\\..\\deeper\\c.bin"),
                                  std::string("game.xml"), std::string("\\\\other.txt"),
                                  std::string("system\\missing"), std::string(fromInput.c_str())}) {
    const Package* p = fs.Packages();
    p->Find(name.c_str());
    if (InputStream* s = fs.Open(name.c_str())) {
      ReadThrough(s);
      fs.Close(s);
    }
  }
  return 0;
}
