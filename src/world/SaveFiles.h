#pragma once
// The save game files under Data\Save beside the program.

class Stream;

// Data\Save\info.sav, which the game reads but never writes: a 34-byte file whose byte 18 is
// a level index and whose byte 19 is 1 to continue from the autosave into that level. False
// when the file cannot be opened or is shorter than 34 bytes; the outputs then stay unchanged.
bool ReadInfoSave(int& levelIndex, bool& continueFlag);
bool ReadInfoSave(Stream& stream, int& levelIndex, bool& continueFlag);
