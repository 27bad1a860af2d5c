#pragma once
// The save game files under Data\Save beside the program: their names, the header every save
// starts with, and the strings of the save blocks.

#include <cstdint>
#include <string>

#include "core/Bitmap.h"

class Stream;

// Data\Save\info.sav, which the game reads but never writes: a 34-byte file whose byte 18 is
// a level index and whose byte 19 is 1 to continue from the autosave into that level. False
// when the file cannot be opened or is shorter than 34 bytes; the outputs then stay unchanged.
bool ReadInfoSave(int& levelIndex, bool& continueFlag);
bool ReadInfoSave(Stream& stream, int& levelIndex, bool& continueFlag);

// Engine paths under the program folder. Each level has eight slots of its own, 1 to 8, in a
// folder named after the level; the autosave is the file Continue reads.
std::string SaveSlotPath(const char* levelFolder, int slot);
std::string AutoSavePath();
std::string InfoSavePath();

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

// The local time of saving, as the file holds it.
struct SaveDate {
  int year = 0;
  int month = 0;  // 1 to 12 when the game wrote it
  int day = 0;
  int hour = 0;
  int minute = 0;
};

// Now, by the local clock.
SaveDate LocalSaveDate();

// The thumbnail the load and save screens show beside a slot.
constexpr int kThumbnailWidth = 145;
constexpr int kThumbnailHeight = 106;

struct SaveHeader {
  char levelFolder[kSaveStringSize] = {};
  // The path of the scene's entry in the level's scene list, not its display name.
  char sceneId[kSaveStringSize] = {};
  SaveDate date;
  // The slot captions, from FormatSaveDate.
  std::string dateText;
  std::string timeText;
  // 24 bits, 145 x 106; empty when the file's picture does not decode to that size.
  Bitmap thumbnail;
};

// "SAV1", the level folder, the scene id, the date, the thumbnail's size and its JPEG bytes.
// The thumbnail is coded as it is, 24 or 32 bits; an empty one (nothing was rendered) is
// coded black, and one that cannot be coded is written with no bytes, since the save matters
// more than its picture. False when the stream took fewer bytes than written.
bool WriteSaveHeader(Stream& stream, const char* levelFolder, const char* sceneId,
                     const Bitmap& thumbnail);
// The same with the date given, for tools and tests; the game's saves take the local clock.
bool WriteSaveHeader(Stream& stream, const char* levelFolder, const char* sceneId,
                     const SaveDate& date, const Bitmap& thumbnail);
// False when the stream does not start with "SAV1", or a string, the date or the thumbnail's
// bytes are cut short or damaged (a thumbnail size beyond the stream's end among them). The
// stream then stands after the thumbnail, at the first block.
bool ReadSaveHeader(Stream& stream, SaveHeader& header);

// The slot captions: message 18 of the game's messages is the date's template, in which "d"
// becomes the day, "m" the month's name (message month + 5, so January is message 6) and "y"
// the year less 2000 in two digits, everything else staying as it is; a month outside 1 to 12
// (a damaged file) is written as its number. The time is "hh:mm".
void FormatSaveDate(const SaveDate& date, std::string& dateText, std::string& timeText);
