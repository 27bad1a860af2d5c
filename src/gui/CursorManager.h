#pragma once
// The game's own mouse cursor: the cursor images of a cursor list, the current one, and a drag
// image that replaces the cursor while the player carries an item. Cursors are chosen by index;
// scripts, hotspots and node files name them by kind (CursorKindFromName, GameCursors.h).
//
// Cursor list (XML): root children "cursor" with "hotspot" ("x,y", pixels from the image's
// top-left corner) and "image" (a .kim file relative to the list's folder), in the order of
// the kinds.

#include "core/MemoryManager.h"
#include "graphics/QuadMesh.h"
#include "world/GameCursors.h"

class Stream;
class TiledImage;

class CursorManager : public GameCursors, public EngineObject {
 public:
  static constexpr int kPathSize = 260;

  // Publishes itself in g_cursorManager, with the mouse active and no drag image.
  CursorManager();
  ~CursorManager() override;
  CursorManager(const CursorManager&) = delete;
  CursorManager& operator=(const CursorManager&) = delete;

  // Through the package file system; false when the list cannot be opened or parsed. Then
  // the first cursor is current.
  bool Load(const char* path) override;
  // The same from an open stream, images relative to `folder` (ending with "\").
  bool Load(Stream& stream, const char* folder);
  // An index outside the list keeps the current cursor.
  void SetCursor(int index) override;
  // Not owned; null returns to the cursor.
  void SetDragImage(TiledImage* image) override;
  // The drag image centred on the pointer, else the cursor's hotspot on it; nothing while the
  // mouse is inactive or the list holds no cursor.
  void Draw(int x, int y);

  void SetMouseActive(bool active) override { mouseActive = active; }
  bool IsMouseActive() const override { return mouseActive; }

  int CursorCount() const { return count_; }
  int CurrentIndex() const { return current_; }
  int HotspotX(int index) const { return InRange(index) ? cursors_[index].hotspotX : 0; }
  int HotspotY(int index) const { return InRange(index) ? cursors_[index].hotspotY : 0; }
  TiledImage* CursorImage(int index) const {
    return InRange(index) ? cursors_[index].image : nullptr;
  }
  TiledImage* DragImage() const override { return drag_; }
  const char* Folder() const { return folder_; }
  // The quad last drawn.
  const QuadMesh& DrawQuad() const { return drawQuad_; }

  // Read by the screens' mouse handlers; written directly by game, scene and controller code.
  bool mouseActive = true;

 private:
  struct Cursor {
    int hotspotX = 0;
    int hotspotY = 0;
    TiledImage* image = nullptr;
  };

  bool InRange(int index) const { return index >= 0 && index < count_; }
  void Free();

  char folder_[kPathSize] = {};
  Cursor* cursors_ = nullptr;
  int count_ = 0;
  int current_ = -1;
  QuadMesh cursorQuad_;
  QuadMesh drawQuad_;
  TiledImage* drag_ = nullptr;
  int dragHalfWidth_ = 0;
  int dragHalfHeight_ = 0;
  QuadMesh dragQuad_;
};

// The one cursor manager from its construction to its destruction.
extern CursorManager* g_cursorManager;

// Lets the game make its cursor manager (the shell calls it before the game starts).
void InstallCursorManager();
