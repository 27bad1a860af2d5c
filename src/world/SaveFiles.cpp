#include "world/SaveFiles.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "core/CopyCut.h"
#include "core/DiskFile.h"
#include "core/LittleEndian.h"
#include "platform/Paths.h"

namespace {

constexpr int kInfoSaveSize = 34;
constexpr int kLevelIndexByte = 18;
constexpr int kContinueByte = 19;

}  // namespace

bool ReadInfoSave(int& levelIndex, bool& continueFlag) {
  DiskFile file;
  const std::string path = platform::ProgramFolder() + "Data\\Save\\info.sav";
  if (!file.Open(path.c_str(), kStreamRead)) return false;
  return ReadInfoSave(file, levelIndex, continueFlag);
}

bool ReadInfoSave(Stream& stream, int& levelIndex, bool& continueFlag) {
  uint8_t bytes[kInfoSaveSize];
  if (stream.Read(bytes, kInfoSaveSize) != kInfoSaveSize) return false;
  levelIndex = bytes[kLevelIndexByte];
  continueFlag = bytes[kContinueByte] == 1;
  return true;
}

bool WriteSaveString(Stream& stream, const char* text) {
  unsigned char bytes[2 + kSaveStringSize];
  char cut[kSaveStringSize];
  CopyCut(cut, sizeof(cut), text != nullptr ? text : "");
  const size_t length = std::strlen(cut) + 1;
  WriteU16(bytes, static_cast<uint32_t>(length));
  std::memcpy(bytes + 2, cut, length);
  const int size = static_cast<int>(2 + length);
  return stream.Write(bytes, size) == size;
}

bool ReadSaveString(Stream& stream, char (&out)[kSaveStringSize]) {
  unsigned char bytes[2];
  if (stream.Read(bytes, 2) != 2) return false;
  const int length = ReadU16(bytes);
  if (length < 1 || length > kSaveStringSize) return false;
  if (stream.Read(out, length) != length) return false;
  return out[length - 1] == '\0' && std::strlen(out) == static_cast<size_t>(length - 1);
}
