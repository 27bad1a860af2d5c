/*
 * Offers one set of calls over a still or an animated image and picks between them by animated_.
 * Load creates the image object and reads its size, Realize brings in the pixels, and Release
 * drops them but keeps the object for another Realize. The operations after Load test loaded_,
 * which is set only when the header could be read, so the pointer they then use exists.
 */
#include "gui/GuiImage.h"

#include <cstdio>
#include <cstring>

#include "graphics/AnimatedImage.h"
#include "graphics/QuadMesh.h"
#include "graphics/ResourceManager.h"
#include "graphics/TiledImage.h"
#include "platform/AsciiCase.h"

namespace {

// Names shorter than the ending have none.
bool EndsWith(const char* file, const char* ending) {
  // The ending must have three letters, because the comparison starts exactly three from the end.
  // The dot is not part of the test.
  const size_t length = std::strlen(file);
  return length >= 3 && platform::EqualNoCase(file + length - 3, ending);
}

// Without a resource manager the answer is packages, so Realize takes Load rather than
// LoadFromDisk.
bool UsesPackages() { return g_resourceManager == nullptr || g_resourceManager->UsesPackages(); }

}  // namespace

void GuiImage::Load(const char* file, const char* folder) {
  // Comes before the null check, so that a null or unreadable file leaves a size of 0 by 0 instead
  // of the previous picture's.
  Unload();
  if (file == nullptr) return;
  std::snprintf(path_, sizeof(path_), "%s%s", folder != nullptr ? folder : "", file);
  int width = 0;
  int height = 0;
  if (EndsWith(file, "kim")) {
    animated_ = false;
    still_ = new TiledImage;
    // When the header cannot be read the object still exists, but loaded_ stays false and keeps it
    // out of use until Unload deletes it.
    loaded_ = TiledImage::ReadSize(path_, &width, &height);
  } else if (EndsWith(file, "kan")) {
    animated_ = true;
    animation_ = new AnimatedImage;
    loaded_ = AnimatedImage::ReadSize(path_, &width, &height);
  }
  if (loaded_) {
    width_ = width;
    height_ = height;
  }
}

void GuiImage::Unload() {
  delete still_;
  delete animation_;
  still_ = nullptr;
  animation_ = nullptr;
  loaded_ = false;
  animated_ = false;
  realized_ = false;
  width_ = 0;
  height_ = 0;
}

bool GuiImage::Realize() {
  if (!loaded_) return false;
  // A screen pushed twice realises its images twice: the first pixels go first.
  if (realized_) Release();
  bool found = false;
  if (animated_) {
    found = UsesPackages() ? animation_->Load(path_) : animation_->LoadFromDisk(path_);
  } else {
    found = UsesPackages() ? still_->Load(path_) : still_->LoadFromDisk(path_);
    if (found) still_->Upload(true);
  }
  // After a failed read this is false, so the next Realize tries again without releasing first.
  realized_ = found;
  return found;
}

void GuiImage::Release() {
  if (!loaded_) return;
  if (animated_) {
    animation_->Free();
  } else {
    still_->Free();
  }
  realized_ = false;
}

void GuiImage::BuildQuad(int x, int y, QuadMesh& quad) {
  if (!loaded_) return;
  if (animated_) {
    quad.BuildFromAnimatedImage(*animation_, false, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f);
  } else {
    quad.BuildFromImage(*still_, false, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f);
  }
  if (x != 0 || y != 0) quad.Translate(static_cast<float>(x), static_cast<float>(y), 0.0f);
}

void GuiImage::Draw(QuadMesh& quad) {
  if (!loaded_) return;
  if (animated_) {
    animation_->Draw(quad);
  } else {
    still_->Draw(quad);
  }
}

void GuiImage::DrawCut(QuadMesh& quad, float cut) {
  if (loaded_ && !animated_) still_->DrawCut(quad, cut);
}

void GuiImage::Play(bool loop, bool reverse) {
  // A still image leaves animation_ null, so animated_ has to be tested before the pointer is
  // used.
  if (loaded_ && animated_) animation_->Play(loop, reverse);
}

void GuiImage::Stop() {
  if (loaded_ && animated_) animation_->Stop();
}

bool GuiImage::IsPlaying() const { return loaded_ && animated_ && animation_->IsPlaying(); }

void GuiImage::SetFrame(int index) {
  if (loaded_ && animated_) animation_->SetFrame(index);
}
