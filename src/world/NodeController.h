#pragma once
// Behaviour that scripts cannot express, written in code for one node or a whole scene. The
// node calls it through its life cycle; the script executor hands it the program command and
// the clicks and item uses no script function handles. Every operation does nothing by
// default, so a controller overrides only what it reacts to.

#include "core/MemoryManager.h"

class Node;

class NodeController : public EngineObject {
 public:
  // `node` is the node the controller belongs to; null for a scene controller.
  explicit NodeController(Node* node = nullptr) : node(node) {}
  virtual ~NodeController();
  NodeController(const NodeController&) = delete;
  NodeController& operator=(const NodeController&) = delete;

  virtual void OnEnter();
  virtual void OnLeave();
  // Every frame.
  virtual void OnUpdate();
  virtual void OnRender();
  // The script command program with its cmd text.
  virtual void OnScriptCall(const char* command);
  // A scene object clicked with no item held, when no PickObject function exists.
  virtual void OnObjectClick(const char* object);
  // A simple dialogue's line chosen, when no SelectDialogue function exists.
  virtual void OnSelectDialogue(const char* dialogue, int option);
  // `target` is the object name or the program record's cmd text.
  virtual void OnUseItem(const char* item, const char* target);
  // Whether hovering `target` with `item` shows that the item can be used there.
  virtual bool CanUseItem(const char* item, const char* target);

  Node* node = nullptr;
};
