// Seam: the pixels of GUI images. Headers are read (GuiImage.cpp), so layout knows every size;
// until the pixels can be loaded and drawn, nothing of a picture is shown.

#include "gui/GuiImage.h"
#include "world/MissingPiece.h"

namespace {

constexpr const char* kPiece = "GUI image drawing";

}  // namespace

bool GuiImage::Realize() {
  if (!loaded_) return false;
  ReportMissingPiece(kPiece);
  return false;
}

void GuiImage::Release() {}

void GuiImage::Play(bool /*loop*/, bool /*reverse*/) {}

void GuiImage::BuildQuad(int /*x*/, int /*y*/, QuadMesh& /*quad*/) {}

void GuiImage::Draw(QuadMesh& /*quad*/) {
  if (loaded_) ReportMissingPiece(kPiece);
}
