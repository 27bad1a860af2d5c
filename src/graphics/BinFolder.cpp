/*
 * Trims the program folder's trailing slashes, then appends Data\Bin behind a single backslash.
 */
#include "graphics/BinFolder.h"

#include "platform/Paths.h"

std::string GetBinFolder() {
  std::string folder = platform::ProgramFolder();
  while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return folder + "\\Data\\Bin";
}
