#pragma once
// The JPEG library, seen the way the codec sees a run-time loaded module: a table of five entry
// points found by name, and one properties record per image that carries every parameter in and
// every result out. The library itself is linked into the program, so loading always succeeds;
// tests can substitute a table of their own (an incomplete one, say) before the codec loads it.

#include <cstddef>

namespace platform {

enum JpegStatus {
  kJpegOk = 0,
  kJpegInvalidArgument = -1,  // null record, unknown operation, or buffers that do not fit
  kJpegReadFailed = -2,       // the data is not JPEG, is damaged, or ends early
  kJpegWriteFailed = -3,      // the output buffer is too small
  kJpegOutOfMemory = -4,
};

enum JpegColor {
  kJpegColorGrey = 1,
  kJpegColorBgr = 2,    // bytes blue, green, red: the library's default for images in memory;
                        // with four channels, a fourth byte of 255 follows (read only)
  kJpegColorYcbcr = 3,  // the usual colour of a JPEG file
  kJpegColorOther = 4,  // no conversion: components are passed through as they are
};

enum JpegSubsampling {
  kJpegSubsampleNone = 0,  // 1x1: every chroma sample kept
  kJpegSubsample411 = 1,   // chroma halved both ways (2x2 luma blocks per chroma sample)
  kJpegSubsample422 = 2,   // chroma halved across only
};

enum JpegOperation {
  kJpegReadParams = 1,  // fills the JPEG fields from the source data; no pixels
  kJpegReadImage = 2,   // decodes the whole image into the image buffer
  kJpegWriteImage = 3,  // encodes the whole image buffer into the JPEG buffer
};

// One image's parameters. Fields the caller does not set keep what the init entry gave them.
struct JpegProperties {
  // The image in memory: rows top-down, `imagePadding` bytes after each row of
  // width x channels bytes.
  unsigned char* imageBytes = nullptr;
  int imageWidth = 0;
  int imageHeight = 0;
  int imageChannels = 3;
  int imagePadding = 0;
  JpegColor imageColor = kJpegColorBgr;

  // The JPEG data: read from `jpegBytes` / `jpegSize`; written into `jpegOut`, at most
  // `jpegOutCapacity` bytes, with the number written left in `jpegOutSize`.
  const unsigned char* jpegBytes = nullptr;
  size_t jpegSize = 0;
  unsigned char* jpegOut = nullptr;
  size_t jpegOutCapacity = 0;
  size_t jpegOutSize = 0;
  int jpegWidth = 0;
  int jpegHeight = 0;
  int jpegChannels = 0;
  JpegColor jpegColor = kJpegColorYcbcr;
  JpegSubsampling jpegSubsampling = kJpegSubsample411;
  int quality = 75;  // 1 to 100, for writing

  // The library's own state between init and free.
  void* internal = nullptr;
};

struct JpegVersion {
  int major;
  int minor;
  int build;
  const char* name;
};

using JpegGetVersionEntry = const JpegVersion* (*)();
using JpegInitEntry = JpegStatus (*)(JpegProperties* props);
using JpegReadEntry = JpegStatus (*)(JpegProperties* props, JpegOperation operation);
using JpegWriteEntry = JpegStatus (*)(JpegProperties* props, JpegOperation operation);
using JpegFreeEntry = JpegStatus (*)(JpegProperties* props);

// Any entry point, as the look-up hands it out; cast to its own type above before calling.
using JpegEntryPoint = void (*)();

// One named entry of a library's table; a table ends with an entry whose name is null.
struct JpegEntry {
  const char* name;
  JpegEntryPoint entry;
};

// The names the codec looks up, in its order.
inline constexpr const char* kJpegGetVersionName = "JpegGetLibVersion";
inline constexpr const char* kJpegInitName = "JpegInit";
inline constexpr const char* kJpegReadName = "JpegRead";
inline constexpr const char* kJpegWriteName = "JpegWrite";
inline constexpr const char* kJpegFreeName = "JpegFree";

class JpegModule;

// Loads the library: the built-in one over libjpeg-turbo, or the table installed by
// SetJpegLibraryTable. Null only when no library is there to load.
JpegModule* LoadJpegLibrary();
// The entry named `name`, or null when the library has none by that name.
JpegEntryPoint FindJpegEntry(JpegModule* module, const char* name);
void FreeJpegLibrary(JpegModule* module);

// Makes the next loads return `table` (kept by the caller, ending with a null name) in place of
// the built-in library; null restores the built-in one.
void SetJpegLibraryTable(const JpegEntry* table);

// The built-in library's table.
const JpegEntry* BuiltinJpegLibraryTable();

}  // namespace platform
