#pragma once

#include <string>

// The folder Data\Bin under the program's folder, as an engine path (backslashes), where the
// program's libraries are kept.
std::string GetBinFolder();
