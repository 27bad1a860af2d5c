/*
 * Appends Data\Bin to the program folder, which must end in a separator.
 */
#include "app/BinFolder.h"

#include "platform/Paths.h"

std::string GetBinFolder() { return platform::ProgramFolder() + "Data\\Bin"; }
