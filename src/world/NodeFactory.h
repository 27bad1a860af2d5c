#pragma once
// Reads a node file and makes the node of the kind its root's type attribute names.

#include "core/MemoryManager.h"
#include "core/Xml.h"
#include "world/ActionList.h"

class Node;
class NodeNarrationList;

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

// The scripts and sounds every node kind reads from its file the same way; a kind derives
// from it beside Node and reads its own elements after these.
struct NodeScripts {
  NodeScripts() = default;
  NodeScripts(const NodeScripts&) = delete;
  NodeScripts& operator=(const NodeScripts&) = delete;
  ~NodeScripts();

  // Reads an actions, functions (into the node's table), entry, leave, idle, narrations, step
  // or ambient element; false for any other element, which the kind reads itself.
  bool ReadCommonElement(Node& node, XmlElement element);
  // Null when no action has the id.
  NodeAction* FindAction(int id) { return FindNodeAction(actions, actionCount, id); }
  // The pointer over the hotspot of the id and cursor: with an item held and an action of the
  // id, the item's drag image, lit when that action takes the item; else the hotspot's cursor.
  void ShowHotspotCursor(Node& node, const char* item, int id, int cursor);
  // A click on the hotspot of the id: the held item used on its action, else the action run;
  // nothing without an action of the id.
  void RunHotspotAction(Node& node, const char* item, int id);

  NodeAction* actions = nullptr;
  int actionCount = 0;
  ActionList entry;
  ActionList leave;
  // Run every frame by a panorama; a stand node reads and keeps it, and nothing runs it.
  ActionList idle;
  NodeNarrationList* narrations = nullptr;
  int stepId = 0;
  int ambientId = 0;
};

// A click on a scene object: the held item combined with it; else its pick hook, and when no
// hook takes it, the node's controller.
void ClickSceneObject(Node& node, const char* item, const char* object);
// The hints file a hints element names: "<folder><file>_<language>.xml" in the configured
// text language. Its root, or null when it does not open or parse: the hints stay empty.
XmlElement OpenHintsFile(const char* folder, XmlElement hints, TiXmlDocument& document);

// The hints file's text of each hotspot element, on the first hotspot of its id; a hotspot
// the file does not name keeps its hint.
template <typename Hotspot>
void ReadHotspotHints(const char* folder, XmlElement hints, Hotspot* hotspots, int count) {
  TiXmlDocument document;
  const XmlElement root = OpenHintsFile(folder, hints, document);
  for (XmlElement child = root.FirstChild("hotspot"); child; child = child.Next("hotspot")) {
    int id = 0;
    ReadIntAttribute(child, "id", id);
    for (int i = 0; i < count; ++i) {
      if (hotspots[i].id != id) continue;
      MemoryManager::Free(hotspots[i].hint);
      hotspots[i].hint = nullptr;
      DupStringAttribute(child, "text", hotspots[i].hint);
      break;
    }
  }
}

// Frees the hints and the hotspots.
template <typename Hotspot>
void DeleteHotspots(Hotspot* hotspots, int count) {
  for (int i = 0; i < count; ++i) MemoryManager::Free(hotspots[i].hint);
  delete[] hotspots;
}

// Gives every hotspot of the id the cursor.
template <typename Hotspot>
void SetHotspotsCursor(Hotspot* hotspots, int count, int id, int cursorKind) {
  for (int i = 0; i < count; ++i) {
    if (hotspots[i].id == id) hotspots[i].cursor = cursorKind;
  }
}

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
