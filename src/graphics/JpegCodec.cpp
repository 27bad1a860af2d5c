/*
 * Encodes and decodes JPEG data through a library loaded at run time, whose module and entry
 * points are shared by all codecs in g_library. Constructing a codec tries the load unless that
 * was done already. Each operation runs init, then read or write, then free on one properties
 * block. Decoding reads twice: the parameters first, so that the bitmap can be created at the
 * right size, then the pixels into it.
 */
#include "graphics/JpegCodec.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "core/ByteBuffer.h"
#include "core/Bitmap.h"
#include "platform/JpegLibrary.h"
#include "platform/MessageBox.h"

namespace {

// The library, loaded once per run by the first codec.
struct Library {
  std::mutex mutex;
  // Stays set after a failed load, so that later codecs neither try again nor repeat the message
  // box.
  bool tried = false;
  platform::JpegModule* module = nullptr;
  platform::JpegGetVersionEntry getVersion = nullptr;
  platform::JpegInitEntry init = nullptr;
  platform::JpegReadEntry read = nullptr;
  platform::JpegWriteEntry write = nullptr;
  platform::JpegFreeEntry free = nullptr;

  void Unload() {
    std::lock_guard<std::mutex> lock(mutex);
    UnloadLocked();
    // Lets the next codec constructed load the library again.
    tried = false;
  }
  // Takes no lock, because LoadLibrary calls it while holding the mutex, which cannot be locked
  // twice by one thread.
  void UnloadLocked() {
    platform::FreeJpegLibrary(module);
    module = nullptr;
    getVersion = nullptr;
    init = nullptr;
    read = nullptr;
    write = nullptr;
    free = nullptr;
  }
  ~Library() { UnloadLocked(); }
};

Library g_library;

// Finds `name` in the module; a library without it is unusable, and saying which entry point
// is missing is the one message a broken installation gets.
template <typename Entry>
bool Find(const char* name, Entry& out) {
  platform::JpegEntryPoint entry = platform::FindJpegEntry(g_library.module, name);
  if (entry == nullptr) {
    platform::ShowMessageBox("Function not found!", name, platform::kMessageError);
    return false;
  }
  // The cast is unchecked: the type of out must match the function that name stands for.
  out = reinterpret_cast<Entry>(entry);
  return true;
}

void LoadLibrary() {
  std::lock_guard<std::mutex> lock(g_library.mutex);
  if (g_library.tried) return;
  g_library.tried = true;
  g_library.module = platform::LoadJpegLibrary();
  if (g_library.module == nullptr) return;
  // Stops at the first entry point missing, so one message at most is shown.
  bool found = Find(platform::kJpegGetVersionName, g_library.getVersion) &&
               Find(platform::kJpegInitName, g_library.init) &&
               Find(platform::kJpegReadName, g_library.read) &&
               Find(platform::kJpegWriteName, g_library.write) &&
               Find(platform::kJpegFreeName, g_library.free);
  // Drops the pointers already found as well. A module that stays loaded thus has all five entry
  // points, which is why Available need only look at the module.
  if (!found) g_library.UnloadLocked();
}

bool Available() { return g_library.module != nullptr; }

}  // namespace

JpegCodec::JpegCodec() { LoadLibrary(); }

bool JpegCodec::LibraryAvailable() {
  std::lock_guard<std::mutex> lock(g_library.mutex);
  return Available();
}

void JpegCodec::UnloadLibrary() { g_library.Unload(); }

bool JpegCodec::SetQuality(int value) {
  // Kept as given; Encode brings it into 1 to 100, so 0 acts as 1 and 150 as 100.
  quality_ = value;
  return true;
}

bool JpegCodec::Decode(const unsigned char* data, size_t size, Bitmap& bitmap) {
  return DecodeAs(data, size, bitmap, 24);
}

bool JpegCodec::Decode32(const unsigned char* data, size_t size, Bitmap& bitmap) {
  return DecodeAs(data, size, bitmap, 32);
}

bool JpegCodec::DecodeAs(const unsigned char* data, size_t size, Bitmap& bitmap, int bits) {
  platform::JpegProperties props;
  // The order matters: init is called through a pointer that is null without the library. When
  // init fails, free is not called.
  if (!Available() || data == nullptr || size == 0 || g_library.init(&props) != platform::kJpegOk) {
    bitmap.Free();
    return false;
  }
  props.jpegBytes = data;
  props.jpegSize = size;
  // Fills in the size and channel count, which the colour choice and the bitmap below depend on.
  bool ok = g_library.read(&props, platform::kJpegReadParams) == platform::kJpegOk;
  if (ok) {
    if (props.jpegChannels == 1) {
      props.jpegColor = platform::kJpegColorGrey;
    } else if (props.jpegChannels == 3) {
      props.jpegColor = platform::kJpegColorYcbcr;
    } else {
      // Setting both sides to the same value asks for no colour conversion.
      props.jpegColor = platform::kJpegColorOther;
      props.imageColor = platform::kJpegColorOther;
    }
    // Components pass through unconverted only into as many channels; a four-component file
    // must not land in a 32-bit bitmap as if it were blue, green, red and alpha.
    ok = (bits == 24 || props.imageColor != platform::kJpegColorOther) &&
         bitmap.Create(props.jpegWidth, props.jpegHeight, bits);
  }
  if (ok) {
    props.imageBytes = bitmap.Pixels();
    props.imageWidth = bitmap.Width();
    props.imageHeight = bitmap.Height();
    props.imageChannels = bits / 8;
    // The bytes to skip after each row: 5 pixels of 24 bits in a pitch of 16 leave 16 - 15 = 1.
    props.imagePadding = bitmap.Pitch() - props.imageChannels * bitmap.Width();
    if (props.imageColor != platform::kJpegColorOther) props.imageColor = platform::kJpegColorBgr;
    ok = g_library.read(&props, platform::kJpegReadImage) == platform::kJpegOk;
  }
  // Reached after success and failure alike, since every successful init needs its free.
  g_library.free(&props);
  // A failed pixel read may leave a bitmap partly filled; callers get an empty one instead.
  if (!ok) bitmap.Free();
  return ok;
}

// Stops after the parameters, so no pixels are decoded. Width and height are left alone on
// failure.
bool JpegCodec::ReadSize(const unsigned char* data, size_t size, int& width, int& height) {
  platform::JpegProperties props;
  if (!Available() || data == nullptr || size == 0 || g_library.init(&props) != platform::kJpegOk) {
    return false;
  }
  props.jpegBytes = data;
  props.jpegSize = size;
  const bool ok = g_library.read(&props, platform::kJpegReadParams) == platform::kJpegOk;
  if (ok) {
    width = props.jpegWidth;
    height = props.jpegHeight;
  }
  g_library.free(&props);
  return ok;
}

bool JpegCodec::Encode(ByteBuffer& out, const Bitmap& bitmap) {
  if (!Available() || bitmap.IsEmpty() || bitmap.Bits() != 24) return false;
  platform::JpegProperties props;
  if (g_library.init(&props) != platform::kJpegOk) return false;
  // Room for the worst case at the best quality, and for the headers of tiny images.
  size_t raw = static_cast<size_t>(bitmap.Pitch()) * bitmap.Height();
  // A raw size of 30000 bytes gives 45000; one of 768 would give 1152 and gets 3072.
  size_t capacity = std::max<size_t>(3072, static_cast<size_t>(static_cast<double>(raw) * 1.5));
  ByteBuffer scratch;
  bool ok = scratch.Resize(capacity);
  if (ok) {
    props.imageBytes = const_cast<unsigned char*>(bitmap.Pixels());
    props.imageWidth = bitmap.Width();
    props.imageHeight = bitmap.Height();
    props.imagePadding = bitmap.Pitch() - 3 * bitmap.Width();
    props.imageChannels = 3;
    props.imageColor = platform::kJpegColorBgr;
    props.jpegOut = scratch.Data();
    // Tells the library where scratch ends.
    props.jpegOutCapacity = capacity;
    props.jpegWidth = bitmap.Width();
    props.jpegHeight = bitmap.Height();
    props.jpegChannels = 3;
    props.jpegColor = platform::kJpegColorYcbcr;
    props.jpegSubsampling = platform::kJpegSubsample411;
    props.quality = std::clamp(quality_, 1, 100);
    ok = g_library.write(&props, platform::kJpegWriteImage) == platform::kJpegOk;
  }
  g_library.free(&props);
  // The output buffer keeps its block only when the size stays, so the bytes move once.
  if (ok) ok = out.Resize(props.jpegOutSize);
  if (ok) std::memcpy(out.Data(), scratch.Data(), props.jpegOutSize);
  return ok;
}
