#pragma once
// A loaded scene: its nodes, the one the player is at and the one a walk is heading for.

#include "core/MemoryManager.h"

class Node;

class Scene : public EngineObject {
 public:
  // Whether the player is at the node or on the way to it; a callback meant for a node the
  // player has left is dropped on this answer.
  bool IsCurrentOrNextNode(const Node* node) const;
};
