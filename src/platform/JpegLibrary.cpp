#include "platform/JpegLibrary.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <mutex>

// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

namespace platform {
namespace {

// A progressive image keeps every coefficient of the whole image in memory; a few bytes of
// header can ask for gigabytes. The game's images need a small part of this.
constexpr long kMaxLibraryMemory = 512L * 1024 * 1024;

// How many rows one call hands the library: it takes at most its own group of rows anyway.
constexpr int kRowsPerCall = 16;

struct ErrorManager {
  jpeg_error_mgr base;
  jmp_buf jump;
  bool dataEnded;  // the source ran dry and the library put an end marker in its place
};

// The library's state between init and free. Only one of the two coders is made, the first
// time a read or a write needs it.
struct LibraryState {
  ErrorManager error;
  jpeg_decompress_struct decoder;
  jpeg_compress_struct encoder;
  jpeg_destination_mgr destination;
  bool decoderMade = false;
  bool encoderMade = false;
  bool headerRead = false;
  const unsigned char* headerSource = nullptr;
  size_t headerSize = 0;
};

[[noreturn]] void OnError(j_common_ptr cinfo) {
  ErrorManager* error = reinterpret_cast<ErrorManager*>(cinfo->err);
  std::longjmp(error->jump, 1);
}

// There is no debug output: warnings are dropped. One is an error: pixels still needed after
// the data ran out, which the library would paper over with grey rows. Data shorter than its
// header promises is refused; a file that only lacks its end marker still decodes.
void OnMessage(j_common_ptr cinfo, int level) {
  if (level >= 0) return;
  ErrorManager* error = reinterpret_cast<ErrorManager*>(cinfo->err);
  if (cinfo->err->msg_code == JWRN_JPEG_EOF) error->dataEnded = true;
  if (cinfo->err->msg_code == JWRN_HIT_MARKER && error->dataEnded) OnError(cinfo);
}

void OnOutput(j_common_ptr) {}

void InitErrors(LibraryState* state) {
  jpeg_std_error(&state->error.base);
  state->error.base.error_exit = OnError;
  state->error.base.emit_message = OnMessage;
  state->error.base.output_message = OnOutput;
  state->error.dataEnded = false;
}

// The output buffer is the caller's and has a fixed size: running out of it fails the write.
void DestinationInit(j_compress_ptr) {}
boolean DestinationFull(j_compress_ptr cinfo) {
  ERREXIT(cinfo, JERR_BUFFER_SIZE);
  return FALSE;
}
void DestinationTerm(j_compress_ptr) {}

// Runs `body` with the library's errors jumping back here; gives `onError` when one did.
// Nothing that `body` leaves behind needs destroying: every object in it is trivial.
template <typename Body>
JpegStatus Guarded(LibraryState* state, JpegStatus onError, Body body) {
  if (setjmp(state->error.jump) != 0) return onError;
  return body();
}

JpegColor ColorOfFile(J_COLOR_SPACE space) {
  switch (space) {
    case JCS_GRAYSCALE:
      return kJpegColorGrey;
    case JCS_YCbCr:
      return kJpegColorYcbcr;
    default:
      return kJpegColorOther;
  }
}

const JpegVersion* GetVersion() {
  static const JpegVersion version = {LIBJPEG_TURBO_VERSION_NUMBER / 1000000,
                                      LIBJPEG_TURBO_VERSION_NUMBER / 1000 % 1000,
                                      LIBJPEG_TURBO_VERSION_NUMBER % 1000, "libjpeg-turbo"};
  return &version;
}

JpegStatus Init(JpegProperties* props) {
  if (props == nullptr) return kJpegInvalidArgument;
  *props = JpegProperties();
  LibraryState* state = new (std::nothrow) LibraryState;
  if (state == nullptr) return kJpegOutOfMemory;
  InitErrors(state);
  props->internal = state;
  return kJpegOk;
}

JpegStatus Free(JpegProperties* props) {
  if (props == nullptr) return kJpegInvalidArgument;
  LibraryState* state = static_cast<LibraryState*>(props->internal);
  if (state != nullptr) {
    if (state->decoderMade) jpeg_destroy_decompress(&state->decoder);
    if (state->encoderMade) jpeg_destroy_compress(&state->encoder);
    delete state;
  }
  props->internal = nullptr;
  return kJpegOk;
}

// Parses the header of props' source unless it is the one parsed last. Runs under the caller's
// error jump.
void ReadHeader(LibraryState* state, JpegProperties* props) {
  j_decompress_ptr d = &state->decoder;
  if (state->headerRead && state->headerSource == props->jpegBytes &&
      state->headerSize == props->jpegSize)
    return;
  jpeg_abort_decompress(d);
  state->headerRead = false;
  state->error.dataEnded = false;
  jpeg_mem_src(d, props->jpegBytes, static_cast<unsigned long>(props->jpegSize));
  jpeg_read_header(d, TRUE);
  state->headerRead = true;
  state->headerSource = props->jpegBytes;
  state->headerSize = props->jpegSize;
  props->jpegWidth = static_cast<int>(d->image_width);
  props->jpegHeight = static_cast<int>(d->image_height);
  props->jpegChannels = d->num_components;
  props->jpegColor = ColorOfFile(d->jpeg_color_space);
}

// Chooses the conversion into the image buffer; false when the buffer cannot take the picture.
bool ChooseOutput(j_decompress_ptr d, const JpegProperties* props) {
  if (props->imageBytes == nullptr || props->imageWidth != static_cast<int>(d->image_width) ||
      props->imageHeight != static_cast<int>(d->image_height) || props->imagePadding < 0)
    return false;
  if (props->jpegColor == kJpegColorOther || props->imageColor == kJpegColorOther) {
    d->out_color_space = d->jpeg_color_space;
    return d->num_components == props->imageChannels;
  }
  if (props->imageColor == kJpegColorGrey && props->imageChannels == 1) {
    d->out_color_space = JCS_GRAYSCALE;
    return true;
  }
  if (props->imageColor == kJpegColorBgr &&
      (props->imageChannels == 3 || props->imageChannels == 4)) {
    // Grey, YCbCr and RGB files all convert; CMYK and other four-channel files do not. Four
    // channels are blue, green, red and a fourth byte of 255.
    d->out_color_space = props->imageChannels == 3 ? JCS_EXT_BGR : JCS_EXT_BGRX;
    return d->num_components == 1 || d->num_components == 3;
  }
  return false;
}

// Points `rows` at the caller's image rows from `first` on, at most kRowsPerCall of them and
// none past `height`, and says how many: the batch one read or write of scanlines takes.
JDIMENSION NextRows(const JpegProperties* props, JDIMENSION first, JDIMENSION height,
                    JSAMPROW* rows) {
  const size_t stride = static_cast<size_t>(props->imageWidth) * props->imageChannels +
                        static_cast<size_t>(props->imagePadding);
  JDIMENSION count = height - first;
  if (count > kRowsPerCall) count = kRowsPerCall;
  for (JDIMENSION i = 0; i < count; ++i) rows[i] = props->imageBytes + (first + i) * stride;
  return count;
}

JpegStatus Read(JpegProperties* props, JpegOperation operation) {
  if (props == nullptr || props->internal == nullptr || props->jpegBytes == nullptr ||
      props->jpegSize == 0 || (operation != kJpegReadParams && operation != kJpegReadImage))
    return kJpegInvalidArgument;
  LibraryState* state = static_cast<LibraryState*>(props->internal);
  j_decompress_ptr d = &state->decoder;
  JpegStatus status = Guarded(state, kJpegReadFailed, [&] {
    if (!state->decoderMade) {
      d->err = &state->error.base;
      jpeg_create_decompress(d);
      d->mem->max_memory_to_use = kMaxLibraryMemory;
      state->decoderMade = true;
    }
    ReadHeader(state, props);
    if (operation == kJpegReadParams) return kJpegOk;

    if (!ChooseOutput(d, props)) return kJpegInvalidArgument;
    jpeg_start_decompress(d);
    JSAMPROW rows[kRowsPerCall];
    while (d->output_scanline < d->output_height) {
      jpeg_read_scanlines(d, rows, NextRows(props, d->output_scanline, d->output_height, rows));
    }
    jpeg_finish_decompress(d);
    state->headerRead = false;
    return kJpegOk;
  });
  if (status == kJpegReadFailed) {
    state->headerRead = false;
    if (state->decoderMade) jpeg_abort_decompress(d);
  }
  return status;
}

JpegStatus Write(JpegProperties* props, JpegOperation operation) {
  if (props == nullptr || props->internal == nullptr || operation != kJpegWriteImage ||
      props->imageBytes == nullptr || props->jpegOut == nullptr || props->imageWidth <= 0 ||
      props->imageHeight <= 0 || props->imagePadding < 0 || props->quality < 1 ||
      props->quality > 100)
    return kJpegInvalidArgument;
  J_COLOR_SPACE inSpace;
  if (props->imageColor == kJpegColorBgr && props->imageChannels == 3)
    inSpace = JCS_EXT_BGR;
  else if (props->imageColor == kJpegColorGrey && props->imageChannels == 1)
    inSpace = JCS_GRAYSCALE;
  else
    return kJpegInvalidArgument;
  LibraryState* state = static_cast<LibraryState*>(props->internal);
  j_compress_ptr c = &state->encoder;
  props->jpegOutSize = 0;
  JpegStatus status = Guarded(state, kJpegWriteFailed, [&] {
    if (!state->encoderMade) {
      c->err = &state->error.base;
      jpeg_create_compress(c);
      state->encoderMade = true;
    }
    state->destination.init_destination = DestinationInit;
    state->destination.empty_output_buffer = DestinationFull;
    state->destination.term_destination = DestinationTerm;
    state->destination.next_output_byte = props->jpegOut;
    state->destination.free_in_buffer = props->jpegOutCapacity;
    c->dest = &state->destination;

    c->image_width = static_cast<JDIMENSION>(props->imageWidth);
    c->image_height = static_cast<JDIMENSION>(props->imageHeight);
    c->input_components = props->imageChannels;
    c->in_color_space = inSpace;
    jpeg_set_defaults(c);
    jpeg_set_colorspace(c, props->jpegColor == kJpegColorGrey ? JCS_GRAYSCALE : JCS_YCbCr);
    jpeg_set_quality(c, props->quality, TRUE);
    if (c->jpeg_color_space == JCS_YCbCr) {
      c->comp_info[0].h_samp_factor = props->jpegSubsampling == kJpegSubsampleNone ? 1 : 2;
      c->comp_info[0].v_samp_factor = props->jpegSubsampling == kJpegSubsample411 ? 2 : 1;
    }
    jpeg_start_compress(c, TRUE);
    JSAMPROW rows[kRowsPerCall];
    while (c->next_scanline < c->image_height) {
      jpeg_write_scanlines(c, rows, NextRows(props, c->next_scanline, c->image_height, rows));
    }
    jpeg_finish_compress(c);
    props->jpegOutSize = props->jpegOutCapacity - state->destination.free_in_buffer;
    props->jpegWidth = props->imageWidth;
    props->jpegHeight = props->imageHeight;
    props->jpegChannels = c->num_components;
    return kJpegOk;
  });
  if (status == kJpegWriteFailed && state->encoderMade) jpeg_abort_compress(c);
  return status;
}

template <typename F>
JpegEntryPoint Entry(F f) {
  return reinterpret_cast<JpegEntryPoint>(f);
}

const JpegEntry kBuiltinTable[] = {
    {kJpegGetVersionName, Entry(&GetVersion)},
    {kJpegInitName, Entry(&Init)},
    {kJpegReadName, Entry(&Read)},
    {kJpegWriteName, Entry(&Write)},
    {kJpegFreeName, Entry(&Free)},
    {nullptr, nullptr},
};

std::mutex g_tableMutex;
const JpegEntry* g_installedTable = nullptr;

}  // namespace

// A loaded library is only its table.
class JpegModule {
 public:
  explicit JpegModule(const JpegEntry* table) : table_(table) {}
  const JpegEntry* table_;
};

JpegModule* LoadJpegLibrary() {
  const JpegEntry* table;
  {
    std::lock_guard<std::mutex> lock(g_tableMutex);
    table = g_installedTable != nullptr ? g_installedTable : kBuiltinTable;
  }
  return new (std::nothrow) JpegModule(table);
}

JpegEntryPoint FindJpegEntry(JpegModule* module, const char* name) {
  if (module == nullptr || name == nullptr) return nullptr;
  for (const JpegEntry* e = module->table_; e->name != nullptr; ++e)
    if (std::strcmp(e->name, name) == 0) return e->entry;
  return nullptr;
}

void FreeJpegLibrary(JpegModule* module) { delete module; }

void SetJpegLibraryTable(const JpegEntry* table) {
  std::lock_guard<std::mutex> lock(g_tableMutex);
  g_installedTable = table;
}

const JpegEntry* BuiltinJpegLibraryTable() { return kBuiltinTable; }

}  // namespace platform
