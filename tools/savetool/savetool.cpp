// savetool write <description> <out.sav>
// savetool info <level index> <continue flag> <out info.sav>
// Writes a save game file from a text description, one field a line (blank lines and lines
// starting with # are skipped):
//   level <folder>            scene <scene id>          date <year> <month> <day> <hour> <minute>
//   thumbnail <picture>       (JPEG, TGA or BMP; without one the thumbnail is black)
//   item <id> <taken 0|1>     slot <index 0-59> <item id>
//   narration <name> <played 0|1>    variable <name> <value>    document <folder> <name>
//   note <id> <value>         nodescene <0|1>
//   back <node> [<x> <y> <z>] node <node> <x> <y> <z>   (view angles in radians)
// or the 34-byte info.sav whose byte 18 is the level index and byte 19 the continue flag.
// Writers of the tests' files and of the save parser's fuzz seeds.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "../kimpack/KimWriter.h"
#include "SaveWriter.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: savetool write <description> <out.sav>\n"
               "       savetool info <level index> <continue flag> <out info.sav>\n");
  return 2;
}

bool WriteFile(const char* path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return out.good();
}

bool ReadAngles(std::istringstream& in, float (&angles)[3]) {
  return static_cast<bool>(in >> angles[0] >> angles[1] >> angles[2]);
}

// False, with a message naming the line, for a line that is not one of the fields.
bool ReadDescription(const char* path, SaveDescription& d, Bitmap& thumbnail) {
  std::ifstream file(path);
  if (!file) {
    std::fprintf(stderr, "savetool: cannot read %s\n", path);
    return false;
  }
  std::string line;
  int number = 0;
  while (std::getline(file, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream in(line);
    std::string key;
    if (!(in >> key) || key[0] == '#') continue;
    bool ok = true;
    if (key == "level") {
      ok = static_cast<bool>(in >> d.level);
    } else if (key == "scene") {
      ok = static_cast<bool>(in >> d.scene);
    } else if (key == "date") {
      ok = static_cast<bool>(in >> d.date.year >> d.date.month >> d.date.day >> d.date.hour >>
                             d.date.minute);
    } else if (key == "thumbnail") {
      std::string picture, error;
      ok = static_cast<bool>(in >> picture) && ReadPicture(picture, thumbnail, &error);
      if (!error.empty()) std::fprintf(stderr, "savetool: %s\n", error.c_str());
      d.thumbnail = ok ? &thumbnail : nullptr;
    } else if (key == "item") {
      SaveWriterItem item;
      int taken = 0;
      ok = static_cast<bool>(in >> item.id >> taken);
      item.taken = taken != 0;
      d.items.push_back(item);
    } else if (key == "slot") {
      int index = 0;
      int32_t id = 0;
      ok = static_cast<bool>(in >> index >> id) && index >= 0 && index < 60;
      d.slots.emplace_back(index, id);
    } else if (key == "narration" || key == "variable" || key == "note") {
      SaveWriterEntry entry;
      ok = static_cast<bool>(in >> entry.name >> entry.value);
      (key == "narration" ? d.narrations : key == "variable" ? d.variables : d.notes)
          .push_back(entry);
    } else if (key == "document") {
      SaveWriterDocument doc;
      ok = static_cast<bool>(in >> doc.folder >> doc.name);
      d.documents.push_back(doc);
    } else if (key == "nodescene") {
      int flag = 0;
      ok = static_cast<bool>(in >> flag);
      d.nodeScene = flag != 0;
    } else if (key == "back") {
      ok = static_cast<bool>(in >> d.backNode);
      if (ok && !(in >> std::ws).eof()) ok = ReadAngles(in, d.backAngles);
    } else if (key == "node") {
      ok = static_cast<bool>(in >> d.node) && ReadAngles(in, d.angles);
    } else {
      ok = false;
    }
    if (!ok) {
      std::fprintf(stderr, "savetool: %s:%d: cannot read \"%s\"\n", path, number, line.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "write") == 0) {
    SaveDescription d;
    Bitmap thumbnail;
    if (!ReadDescription(argv[2], d, thumbnail)) return 1;
    const std::string bytes = WriteSaveFile(d);
    if (bytes.empty() || !WriteFile(argv[3], bytes)) {
      std::fprintf(stderr, "savetool: cannot write %s\n", argv[3]);
      return 1;
    }
    return 0;
  }
  if (argc == 5 && std::strcmp(argv[1], "info") == 0) {
    std::string bytes(34, '\0');
    bytes[18] = static_cast<char>(std::atoi(argv[2]));
    bytes[19] = static_cast<char>(std::atoi(argv[3]));
    if (!WriteFile(argv[4], bytes)) {
      std::fprintf(stderr, "savetool: cannot write %s\n", argv[4]);
      return 1;
    }
    return 0;
  }
  return Usage();
}
