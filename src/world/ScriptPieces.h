#pragma once
// What scripts ask of the current level's inventory and narrations, the cursors and the
// notebook. Each group of a piece not built yet is defined in that piece's seam file; a
// missing piece answers as for a name that matches nothing.

// Cursors (GameCursors.cpp; the kind names are declared in GameCursors.h).
// The cursor drawn from now on.
void SetCursor(int kind);
// While inactive, screens ignore the mouse and no cursor is drawn (walks and fades).
void SetPointerActive(bool active);
// Whether a dragged item image is shown at the pointer.
bool IsDragImageShown();

// The current level's inventory (LevelItems.cpp). Item names compare in any letter case.
// Null while nothing is held.
const char* HeldItemName();
// False when no item has the name; else `taken` tells whether it is in a slot or held.
bool FindItemTaken(const char* name, bool& taken);
// The held item leaves the game.
void ConsumeHeldItem();
// Frees the first slot holding the item.
void RemoveItem(const char* name);
// With `toHand` the item becomes the held item and is marked taken, whatever was held before
// staying out of the slots; else it goes into the first free slot.
void TakeItem(const char* name, bool toHand);
// Both must exist. When `destination` is held, `source` is held in its place; else the first
// slot holding `destination` gets `source`. Nothing changes when neither holds it.
void ChangeItem(const char* destination, const char* source);
// The first slot holding `ingredient` gets `out` (when both exist); then the held item is
// consumed whatever happened.
void CombineHeldItemWith(const char* ingredient, const char* out);
// The held item back into the first free slot.
void PutBackHeldItem();

// The current level's narrations (NarrationList.cpp).
bool IsNarrationPlaying();
// Seconds the narration lasts; 0 when nothing was started.
float PlayNarration(const char* name, bool force);
// False when no narration has the name; else `played` is its played flag.
bool FindNarrationPlayed(const char* name, bool& played);

// The notebook (Notebook.cpp): every note of that id becomes readable, with the value 1.
void UnlockNoteById(const char* note);
