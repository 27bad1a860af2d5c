#pragma once
// Reads a node file and makes the node of the kind its root's type attribute names.

#include "world/ActionList.h"

class Node;

// One numbered script of a node's actions element; hotspots and GUI controls run it by id.
struct NodeAction {
  int id = 0;
  ActionList actions;
};

// The node of the file at `path` (through the file system) named `name`, loaded from the file
// whatever its Load answered; its folder is the path up to and with its last backslash, ".\"
// without one. Null when the file does not open or parse, or names no kind that is made.
Node* CreateNode(const char* name, const char* path);

// The kinds built elsewhere, each defined by its own piece. Null while the piece is missing.
Node* CreatePanoramaNode();
Node* CreateBoardNode();
Node* CreateMovieNode();
// `kind` is the type after "puzzle_", as written.
Node* CreatePuzzleNode(const char* kind);
