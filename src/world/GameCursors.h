#pragma once
// The cursor manager as the game drives it: made and loaded at start-up, its mouse-active flag
// cleared for fades, transitions and movies, and the cursor chosen by index. The GUI subsystem
// implements it and installs its maker; the world never includes a GUI header.

// The cursor index of a kind name (any case) as scripts, hotspots and node files give it;
// "move" (2) for a name it does not know.
int CursorKindFromName(const char* name);

class TiledImage;

class GameCursors {
 public:
  virtual ~GameCursors() = default;

  // The cursor list; false when it cannot be read.
  virtual bool Load(const char* path) = 0;
  // While clear, screens ignore the mouse and no cursor is drawn.
  virtual void SetMouseActive(bool active) = 0;
  virtual bool IsMouseActive() const = 0;
  virtual void SetCursor(int index) = 0;
  // A picture drawn centred on the pointer over the cursor (the held item); null for none.
  virtual void SetDragImage(TiledImage* image) = 0;
  virtual TiledImage* DragImage() const = 0;
};

using GameCursorsMaker = GameCursors* (*)();

// Installed by the GUI subsystem before the game starts; without it the game has no cursor.
extern GameCursorsMaker g_gameCursorsMaker;
