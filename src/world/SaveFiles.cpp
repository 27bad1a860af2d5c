#include "world/SaveFiles.h"

#include <cstdint>
#include <string>

#include "core/DiskFile.h"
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
