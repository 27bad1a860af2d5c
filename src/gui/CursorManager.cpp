/*
 * Holds a list of cursor images and draws one of them, or a drag image, at the pointer. Load
 * replaces the list and selects its first entry. SetCursor and SetDragImage prepare a quad once;
 * Draw copies it and shifts the copy to the pointer.
 */
#include "gui/CursorManager.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/PackStream.h"
#include "core/Xml.h"
#include "graphics/TiledImage.h"

CursorManager* g_cursorManager = nullptr;

namespace {

GameCursors* MakeCursorManager() { return new CursorManager; }

}  // namespace

CursorManager::CursorManager() { g_cursorManager = this; }

CursorManager::~CursorManager() {
  Free();
  // Destroying an older manager must not unpublish a newer one.
  if (g_cursorManager == this) g_cursorManager = nullptr;
}

void CursorManager::Free() {
  for (int i = 0; i < count_; ++i) delete cursors_[i].image;
  delete[] cursors_;
  cursors_ = nullptr;
  count_ = 0;
  current_ = -1;
}

bool CursorManager::Load(const char* path) {
  if (path == nullptr) return false;
  const char* slash = std::strrchr(path, '\\');
  // The folder keeps its last backslash, so image names can be appended directly; a bare file name
  // gives the current directory.
  const std::string folder = slash != nullptr ? std::string(path, slash + 1) : std::string(".\\");
  PackStream stream;
  if (!stream.Open(path, kStreamRead)) return false;
  return Load(stream, folder.c_str());
}

bool CursorManager::Load(Stream& stream, const char* folder) {
  // The old list goes before parsing, so a document that fails to parse leaves no cursors.
  Free();
  std::snprintf(folder_, sizeof(folder_), "%s", folder != nullptr ? folder : "");
  TiXmlDocument document;
  if (!LoadXmlDocument(stream, document)) return false;
  const XmlElement root = XmlDocumentRoot(document);
  if (!root) return false;
  int count = 0;
  for (XmlElement e = root.FirstChild("cursor"); e; e = e.Next("cursor")) ++count;
  // An empty list counts as success, with no current cursor.
  if (count == 0) return true;
  cursors_ = new Cursor[count];
  count_ = count;
  int i = 0;
  for (XmlElement e = root.FirstChild("cursor"); e; e = e.Next("cursor"), ++i) {
    Cursor& cursor = cursors_[i];
    // Without a comma the hotspot stays at the image's corner.
    ReadInt2Attribute(e, "hotspot", cursor.hotspotX, cursor.hotspotY);
    // Each entry gets an image object even if its file fails to load, so SetCursor and Draw can
    // dereference it without a null test.
    cursor.image = new TiledImage;
    const char* image = ElementAttribute(e, "image");
    if (image != nullptr && cursor.image->Load((std::string(folder_) + image).c_str())) {
      cursor.image->Upload(true);
    }
  }
  SetCursor(0);
  return true;
}

void CursorManager::SetCursor(int index) {
  if (!InRange(index)) return;
  current_ = index;
  cursorQuad_.BuildFromImage(*cursors_[index].image, false, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f);
}

void CursorManager::SetDragImage(TiledImage* image) {
  // The caller must keep the image alive until it is replaced or cleared, since Draw uses this
  // pointer.
  drag_ = image;
  if (image == nullptr) return;
  dragHalfWidth_ = image->Width() / 2;
  dragHalfHeight_ = image->Height() / 2;
  dragQuad_.BuildFromImage(*image, false, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f);
}

void CursorManager::Draw(int x, int y) {
  if (!mouseActive) return;
  if (drag_ != nullptr) {
    // Shifting a fresh copy keeps offsets from piling up over frames. For an image 33 wide, half
    // is 16, so a pointer at x 100 shifts the quad by 84.
    drawQuad_.CopyFrom(dragQuad_);
    drawQuad_.Translate(static_cast<float>(x - dragHalfWidth_),
                        static_cast<float>(y - dragHalfHeight_), 0.0f);
    drag_->Draw(drawQuad_);
    return;
  }
  if (!InRange(current_)) return;
  const Cursor& cursor = cursors_[current_];
  drawQuad_.CopyFrom(cursorQuad_);
  drawQuad_.Translate(static_cast<float>(x - cursor.hotspotX),
                      static_cast<float>(y - cursor.hotspotY), 0.0f);
  cursor.image->Draw(drawQuad_);
}

void InstallCursorManager() { g_gameCursorsMaker = MakeCursorManager; }
