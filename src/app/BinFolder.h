#pragma once
// Where the program's helper libraries lie: the folder Data\Bin under the program's folder.

#include <string>

std::string GetBinFolder();
