// kflpack <input folder> <output .kfl> <root name>
// Packs every file below the input folder into one package. The root name is the top folder
// under Data the package stands for ("system" for Data\System\system.kfl); give "" for files
// that sit directly in Data. Names are stored in lower case; files and folders whose names
// begin with "." are left out.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "KflWriter.h"

namespace fs = std::filesystem;

namespace {

bool PackFolder(KflWriter& writer, const fs::path& dir, const std::string& prefix) {
  std::vector<fs::directory_entry> entries;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) entries.push_back(e);
  if (ec) {
    std::fprintf(stderr, "kflpack: cannot list %s\n", dir.c_str());
    return false;
  }
  std::sort(entries.begin(), entries.end(),
            [](const fs::directory_entry& a, const fs::directory_entry& b) {
              return a.path().filename() < b.path().filename();
            });
  for (const fs::directory_entry& e : entries) {
    const std::string name = e.path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    const std::string member = prefix.empty() ? name : prefix + "\\" + name;
    if (e.is_directory()) {
      if (!writer.AddFolder(member) || !PackFolder(writer, e.path(), member)) return false;
    } else if (e.is_regular_file()) {
      std::ifstream in(e.path(), std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (!in.good() && !in.eof()) {
        std::fprintf(stderr, "kflpack: cannot read %s\n", e.path().c_str());
        return false;
      }
      if (!writer.AddFile(member, bytes)) return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: kflpack <input folder> <output .kfl> <root name>\n");
    return 2;
  }
  if (!fs::is_directory(argv[1])) {
    std::fprintf(stderr, "kflpack: %s is not a folder\n", argv[1]);
    return 1;
  }
  std::error_code ec;
  const fs::path parent = fs::path(argv[2]).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  KflWriter writer(argv[3]);
  if (!writer.Open(argv[2]) || !PackFolder(writer, argv[1], "") || !writer.Finish()) {
    if (!writer.Error().empty()) std::fprintf(stderr, "kflpack: %s\n", writer.Error().c_str());
    std::remove(argv[2]);
    return 1;
  }
  return 0;
}
