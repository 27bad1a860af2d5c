/*
 * Builds the save files' paths and codes the header that opens a save: magic bytes, two counted
 * strings, five date numbers and a JPEG thumbnail with its size. Writing prepares the picture
 * first, so that its size is known when the fixed fields go out, and reading consumes the same
 * parts in the same order. Damaged text or lengths fail the read, while a picture that cannot be
 * coded or decoded only leaves the thumbnail empty. Date captions are derived from the numbers on
 * each read and are not stored.
 */
#include "world/SaveFiles.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/ByteBuffer.h"
#include "core/CopyCut.h"
#include "core/DiskFile.h"
#include "core/LittleEndian.h"
#include "graphics/JpegCodec.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "world/GameServices.h"

namespace {

constexpr int kInfoSaveSize = 34;
constexpr int kLevelIndexByte = 18;
constexpr int kContinueByte = 19;

constexpr char kMagic[4] = {'S', 'A', 'V', '1'};
// Each date field is a u16 and the thumbnail's size a u32, so the fixed part after the strings is
// 5 * 2 + 4 = 14 bytes. Writer and reader both size their buffers from this count.
constexpr int kDateFields = 5;
constexpr int kDateTemplateMessage = 18;
// January's name; December's is message 17.
constexpr int kFirstMonthMessage = 6;

const char* SaveFolder() { return "Data\\Save\\"; }

// What the thumbnail is coded from: the picture as 24 bits, black when none was rendered.
bool ThumbnailPixels(const Bitmap& thumbnail, Bitmap& out) {
  if (thumbnail.IsEmpty()) {
    if (!out.Create(kThumbnailWidth, kThumbnailHeight, 24)) return false;
    out.Clear();
    return true;
  }
  if (!out.Create(thumbnail.Width(), thumbnail.Height(), 24)) return false;
  // 3 for a 24-bit picture and 4 for a 32-bit one. Three bytes are copied per pixel either way, so
  // the fourth byte of a 32-bit pixel is dropped.
  const int step = thumbnail.Bits() / 8;
  for (int y = 0; y < thumbnail.Height(); ++y) {
    const unsigned char* from = thumbnail.Row(y);
    unsigned char* to = out.Row(y);
    for (int x = 0; x < thumbnail.Width(); ++x) std::memcpy(to + x * 3, from + x * step, 3);
  }
  return true;
}

// Gives an empty text, not null, when there is no game or no such message, so callers can walk or
// append the result unchecked.
const char* Message(int id) {
  const char* text = g_game != nullptr ? g_game->GetMessage(id) : nullptr;
  return text != nullptr ? text : "";
}

}  // namespace

bool ReadInfoSave(int& levelIndex, bool& continueFlag) {
  DiskFile file;
  if (!file.Open(InfoSavePath().c_str(), kStreamRead)) return false;
  return ReadInfoSave(file, levelIndex, continueFlag);
}

bool ReadInfoSave(Stream& stream, int& levelIndex, bool& continueFlag) {
  uint8_t bytes[kInfoSaveSize];
  // The bytes go to a local buffer first, so a short read leaves both outputs untouched.
  if (stream.Read(bytes, kInfoSaveSize) != kInfoSaveSize) return false;
  levelIndex = bytes[kLevelIndexByte];
  continueFlag = bytes[kContinueByte] == 1;
  return true;
}

std::string SaveSlotPath(const char* levelFolder, int slot) {
  // Slot 3 gives "vorn_03.sav": 11 characters and the NUL, within the 16.
  char file[16];
  std::snprintf(file, sizeof(file), "vorn_%02d.sav", slot);
  return platform::ProgramFolder() + SaveFolder() + (levelFolder != nullptr ? levelFolder : "") +
         "\\" + file;
}

std::string AutoSavePath() { return platform::ProgramFolder() + SaveFolder() + "vorn.sav"; }

std::string InfoSavePath() { return platform::ProgramFolder() + SaveFolder() + "info.sav"; }

bool WriteSaveString(Stream& stream, const char* text) {
  unsigned char bytes[2 + kSaveStringSize];
  char cut[kSaveStringSize];
  // At most 99 characters and the NUL remain, which keeps the length below within 1 to 100. "abc"
  // is written as length 4 and then 4 bytes, 6 in all. A null text is written like an empty one.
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
  // The last byte is tested first: once it is known to be NUL, strlen cannot run past the bytes
  // just read. The length comparison then refuses a NUL that comes earlier.
  return out[length - 1] == '\0' && std::strlen(out) == static_cast<size_t>(length - 1);
}

SaveDate LocalSaveDate() {
  const platform::LocalTime now = platform::GetLocalTime();
  SaveDate date;
  date.year = now.year;
  date.month = now.month;
  date.day = now.day;
  date.hour = now.hour;
  date.minute = now.minute;
  return date;
}

bool WriteSaveHeader(Stream& stream, const char* levelFolder, const char* sceneId,
                     const Bitmap& thumbnail) {
  return WriteSaveHeader(stream, levelFolder, sceneId, LocalSaveDate(), thumbnail);
}

bool WriteSaveHeader(Stream& stream, const char* levelFolder, const char* sceneId,
                     const SaveDate& date, const Bitmap& thumbnail) {
  ByteBuffer jpeg;
  Bitmap pixels;
  JpegCodec codec;
  // Freeing the buffer after a failure makes the size written below 0, which the reader takes as
  // no picture.
  if (!ThumbnailPixels(thumbnail, pixels) || !codec.Encode(jpeg, pixels)) jpeg.Free();

  bool written = stream.Write(kMagic, 4) == 4;
  // The call stands before "&& written" so that it runs even after an earlier write failed; the
  // other order would skip it.
  written = WriteSaveString(stream, levelFolder) && written;
  written = WriteSaveString(stream, sceneId) && written;
  unsigned char fields[kDateFields * 2 + 4];
  const int values[kDateFields] = {date.year, date.month, date.day, date.hour, date.minute};
  for (int i = 0; i < kDateFields; ++i) WriteU16(fields + i * 2, static_cast<uint32_t>(values[i]));
  WriteU32(fields + kDateFields * 2, static_cast<uint32_t>(jpeg.Size()));
  written = stream.Write(fields, sizeof(fields)) == static_cast<int>(sizeof(fields)) && written;
  return jpeg.WriteTo(stream) && written;
}

bool ReadSaveHeader(Stream& stream, SaveHeader& header) {
  char magic[4];
  // Fields of the header are filled as they are read, so after a false return it may hold part of
  // the file.
  if (stream.Read(magic, 4) != 4 || std::memcmp(magic, kMagic, 4) != 0) return false;
  if (!ReadSaveString(stream, header.levelFolder) || !ReadSaveString(stream, header.sceneId)) {
    return false;
  }
  unsigned char fields[kDateFields * 2 + 4];
  if (stream.Read(fields, sizeof(fields)) != static_cast<int>(sizeof(fields))) return false;
  header.date.year = ReadU16(fields);
  header.date.month = ReadU16(fields + 2);
  header.date.day = ReadU16(fields + 4);
  header.date.hour = ReadU16(fields + 6);
  header.date.minute = ReadU16(fields + 8);
  const uint32_t size = ReadU32(fields + kDateFields * 2);
  // Checked before anything is allocated for it.
  if (size > static_cast<uint32_t>(BytesLeft(stream))) return false;
  ByteBuffer jpeg;
  // The picture's bytes are consumed before they are judged, so the stream stands at the first
  // block even when the picture is then rejected.
  if (size > 0 && !jpeg.ReadFrom(stream, size)) return false;
  FormatSaveDate(header.date, header.dateText, header.timeText);
  header.thumbnail.Free();
  JpegCodec codec;
  int width = 0;
  int height = 0;
  // Only the thumbnail's size is shown, so no other size is ever decoded.
  if (size == 0 || !codec.ReadSize(jpeg.Data(), jpeg.Size(), width, height) ||
      width != kThumbnailWidth || height != kThumbnailHeight ||
      !codec.Decode(jpeg.Data(), jpeg.Size(), header.thumbnail) ||
      header.thumbnail.Width() != kThumbnailWidth ||
      header.thumbnail.Height() != kThumbnailHeight) {
    // A rejected picture does not fail the header; a partly decoded one is dropped here.
    header.thumbnail.Free();
  }
  return true;
}

void FormatSaveDate(const SaveDate& date, std::string& dateText, std::string& timeText) {
  dateText.clear();
  char number[16];
  // Only the template is scanned, so a "d", "m" or "y" inside an inserted month name is not
  // replaced. With the template "d m y", 5 March 2007 becomes "5", message 3 - 1 + 6 = 8, and
  // "07".
  for (const char* c = Message(kDateTemplateMessage); *c != '\0'; ++c) {
    if (*c == 'd') {
      std::snprintf(number, sizeof(number), "%d", date.day);
      dateText += number;
    } else if (*c == 'm') {
      if (date.month >= 1 && date.month <= 12) {
        dateText += Message(date.month - 1 + kFirstMonthMessage);
      } else {
        std::snprintf(number, sizeof(number), "%d", date.month);
        dateText += number;
      }
    } else if (*c == 'y') {
      std::snprintf(number, sizeof(number), "%02d", date.year - 2000);
      dateText += number;
    } else {
      dateText += *c;
    }
  }
  std::snprintf(number, sizeof(number), "%02d:%02d", date.hour, date.minute);
  timeText = number;
}
