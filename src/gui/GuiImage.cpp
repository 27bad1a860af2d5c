#include "gui/GuiImage.h"

#include <cstdio>
#include <cstring>

#include "graphics/AnimatedImage.h"
#include "graphics/TiledImage.h"
#include "platform/AsciiCase.h"

namespace {

bool EndsWith(const char* file, const char* ending) {
  const size_t length = std::strlen(file);
  return length >= 3 && platform::EqualNoCase(file + length - 3, ending);
}

}  // namespace

void GuiImage::Load(const char* file, const char* folder) {
  Unload();
  if (file == nullptr) return;
  std::snprintf(path_, sizeof(path_), "%s%s", folder != nullptr ? folder : "", file);
  int width = 0;
  int height = 0;
  if (EndsWith(file, "kim")) {
    animated_ = false;
    loaded_ = TiledImage::ReadSize(path_, &width, &height);
  } else if (EndsWith(file, "kan")) {
    animated_ = true;
    loaded_ = AnimatedImage::ReadSize(path_, &width, &height);
  }
  if (loaded_) {
    width_ = width;
    height_ = height;
  }
}

void GuiImage::Unload() {
  Release();
  loaded_ = false;
  animated_ = false;
  width_ = 0;
  height_ = 0;
}
