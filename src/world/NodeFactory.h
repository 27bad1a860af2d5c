#pragma once
// Reads a node file and makes the node of the kind its root's type attribute names.

#include "core/Xml.h"
#include "world/ActionList.h"

class Node;

// One numbered script of a node's actions element; hotspots and GUI controls run it by id.
struct NodeAction {
  int id = 0;
  ActionList actions;
};

// What the node kinds read alike from their files.
// An actions element: one action per "action" child (id, empty = 0, and its script). Actions
// own their lists, so a second element with actions replaces the first; one without keeps them.
void ReadNodeActions(XmlElement element, NodeAction*& actions, int& count);
// The first action of the id; null when none has it.
NodeAction* FindNodeAction(NodeAction* actions, int count, int id);
// The hints file a hints element names: "<folder><file>_<language>.xml" in the configured
// text language. Its root, or null when it does not open or parse: the hints stay empty.
XmlElement OpenHintsFile(const char* folder, XmlElement hints, TiXmlDocument& document);

// Sets the enabled flag of every hotspot whose id lies in the inclusive range.
template <typename Hotspot>
void EnableHotspotRange(Hotspot* hotspots, int count, int firstId, int lastId, bool enabled) {
  for (int i = 0; i < count; ++i) {
    if (firstId <= hotspots[i].id && hotspots[i].id <= lastId) hotspots[i].enabled = enabled;
  }
}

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
