/*
 * Builds nodes from their XML files and carries the script handling that node kinds share.
 * CreateNode picks a maker by the root's type, sets the name and folder and hands the root to the
 * node's Load. ReadCommonElement stores the shared elements, among them the action lists that the
 * hotspot functions later find by id. A held item switches hovering and clicking from the plain
 * path to the item-use path.
 */
#include "world/NodeFactory.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/Config.h"
#include "core/CopyCut.h"
#include "core/PackStream.h"
#include "core/Xml.h"
#include "platform/AsciiCase.h"
#include "world/Node.h"
#include "world/Scene.h"
#include "world/ScriptExecutor.h"
#include "world/ScriptPieces.h"
#include "world/StandNode.h"

namespace {

constexpr const char kPuzzlePrefix[] = "puzzle_";
// Without the NUL the prefix is 7 characters long.
constexpr size_t kPuzzlePrefixLength = sizeof(kPuzzlePrefix) - 1;

Node* CreateStandNode() { return new StandNode; }

struct NodeKind {
  const char* type;
  Node* (*create)();
};

constexpr NodeKind kNodeKinds[] = {
    {"pano", CreatePanoramaNode},
    {"stand", CreateStandNode},
    {"board", CreateBoardNode},
    {"movie", CreateMovieNode},
};

// Table types must match in full, a puzzle type only in its first 7 characters: "puzzle_lock"
// calls CreatePuzzleNode with "lock". An empty or unknown type gives null.
Node* MakeNodeOfType(const char* type) {
  for (const NodeKind& kind : kNodeKinds) {
    if (platform::EqualNoCase(type, kind.type)) return kind.create();
  }
  if (platform::EqualNoCase(type, kPuzzlePrefix, kPuzzlePrefixLength)) {
    return CreatePuzzleNode(type + kPuzzlePrefixLength);
  }
  return nullptr;
}

}  // namespace

Node* CreateNode(const char* name, const char* path) {
  PackStream stream;
  TiXmlDocument document;
  if (!stream.Open(path, kStreamRead) || !LoadXmlDocument(stream, document)) return nullptr;
  const XmlElement root = XmlDocumentRoot(document);
  if (!root) return nullptr;
  const char* type = ElementAttribute(root, "type");
  Node* node = MakeNodeOfType(type != nullptr ? type : "");
  if (node == nullptr) return nullptr;

  const char* slash = strrchr(path, '\\');
  // The backslash is kept: "a\b\n.xml" gives "a\b\", and a bare file name gives ".\".
  const std::string folder =
      slash != nullptr ? std::string(path, static_cast<size_t>(slash - path) + 1) : ".\\";
  CopyCut(node->folder, sizeof(node->folder), folder.c_str());
  CopyCut(node->name, sizeof(node->name), name);
  // Comes after the folder and name are set, so that the node can use both while it loads.
  node->Load(root);
  return node;
}

// Counts first, so that the array can be made in one piece, then fills it. An element without
// action children leaves the earlier array and count as they are; otherwise the new list replaces
// the old one.
void ReadNodeActions(XmlElement element, NodeAction*& actions, int& count) {
  int children = 0;
  for (XmlElement child = element.FirstChild("action"); child; child = child.Next("action")) {
    ++children;
  }
  if (children == 0) return;
  delete[] actions;
  actions = new NodeAction[children];
  count = 0;
  for (XmlElement child = element.FirstChild("action"); child; child = child.Next("action")) {
    NodeAction& action = actions[count++];
    ReadIntAttribute(child, "id", action.id);
    ParseActionList(action.actions, child);
  }
}

NodeScripts::~NodeScripts() {
  delete[] actions;
  DeleteNodeNarrations(narrations);
}

// Names are compared with case. False means the element is not a shared one and nothing was read,
// which leaves it to the caller.
bool NodeScripts::ReadCommonElement(Node& node, XmlElement element) {
  const char* name = element.Name();
  if (strcmp(name, "actions") == 0) {
    ReadNodeActions(element, actions, actionCount);
  } else if (strcmp(name, "functions") == 0) {
    ReadNodeFunctions(node, element);
  } else if (strcmp(name, "entry") == 0) {
    ParseActionList(entry, element);
  } else if (strcmp(name, "leave") == 0) {
    ParseActionList(leave, element);
  } else if (strcmp(name, "idle") == 0) {
    ParseActionList(idle, element);
  } else if (strcmp(name, "narrations") == 0) {
    narrations = LoadNodeNarrations(narrations, element);
  } else if (strcmp(name, "step") == 0) {
    ReadIntAttribute(element, "id", stepId);
  } else if (strcmp(name, "ambient") == 0) {
    ReadIntAttribute(element, "id", ambientId);
  } else {
    return false;
  }
  return true;
}

// The action is looked up only with an item in hand, so a null action covers both an empty hand
// and a hotspot without actions; either way the hotspot's own cursor is shown.
void NodeScripts::ShowHotspotCursor(Node& node, const char* item, int id, int cursor) {
  const NodeAction* action = item != nullptr ? FindAction(id) : nullptr;
  if (action != nullptr) {
    SetHeldItemDragImage(TestItemUse(&node, item, action->actions));
  } else {
    SetCursor(cursor);
  }
}

// A hotspot without an action ignores the click, held item or not.
void NodeScripts::RunHotspotAction(Node& node, const char* item, int id) {
  const NodeAction* action = FindAction(id);
  if (action == nullptr) return;
  if (item != nullptr) {
    RunItemUse(&node, item, action->actions);
  } else {
    ExecuteActions(&node, action->actions);
  }
}

// With an item held only the combine hook runs and the controller is not asked. With an empty hand
// the script's pick hook goes first, and the controller gets the click only if that hook returns
// false.
void ClickSceneObject(Node& node, const char* item, const char* object) {
  if (item != nullptr) {
    RunCombineHook(&node, item, object);
  } else if (!RunPickObjectHook(&node, object) && node.controller != nullptr) {
    ControllerOnObjectClick(node.controller, object);
  }
}

NodeAction* FindNodeAction(NodeAction* actions, int count, int id) {
  for (int i = 0; i < count; ++i) {
    if (actions[i].id == id) return &actions[i];
  }
  return nullptr;
}

// The caller supplies the document because the returned element lives in it and must not outlive
// it. On failure the element is empty.
XmlElement OpenHintsFile(const char* folder, XmlElement hints, TiXmlDocument& document) {
  char file[260] = {};
  ReadStringAttribute(hints, "file", file);
  const char* language = g_config != nullptr ? g_config->ContentLanguage() : "none";
  char path[sizeof(file) * 2 + 16] = {};
  // No separator is added, so the folder must end with a backslash: "n\", "hints" and "en" give
  // "n\hints_en.xml".
  snprintf(path, sizeof(path), "%s%s_%s.xml", folder, file, language);
  PackStream stream;
  if (!stream.Open(path, kStreamRead) || !LoadXmlDocument(stream, document)) return XmlElement();
  return XmlDocumentRoot(document);
}
