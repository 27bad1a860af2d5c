#pragma once
// The save game files under Data\Save beside the program.

class Stream;

// Data\Save\info.sav, which the game reads but never writes: a 34-byte file whose byte 18 is
// a level index and whose byte 19 is 1 to continue from the autosave into that level. False
// when the file cannot be opened or is shorter than 34 bytes; the outputs then stay unchanged.
bool ReadInfoSave(int& levelIndex, bool& continueFlag);
bool ReadInfoSave(Stream& stream, int& levelIndex, bool& continueFlag);

// Strings of the save blocks: a u16 length that counts the terminating NUL, then the bytes
// with the NUL. Readers keep them in buffers of kSaveStringSize bytes.
constexpr int kSaveStringSize = 100;

// False when the stream took fewer bytes than written; a text that would not fit a reader's
// buffer is cut.
bool WriteSaveString(Stream& stream, const char* text);
// False, with `out` unspecified, when the stream ends first or the length is not 1 to
// kSaveStringSize with the NUL as its last byte (and nowhere before it): a save is outside
// input, and a damaged length must not decide how much is read.
bool ReadSaveString(Stream& stream, char (&out)[kSaveStringSize]);
