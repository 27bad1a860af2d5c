/*
 * Runs script functions by name on a node when a later event arrives. A heap-allocated record
 * travels as the data of a SoundCallback: Notify runs and frees it, while Release frees it without
 * running anything. The viewer-close and clock callbacks live instead in two file-wide slots
 * holding bare Node pointers, so DropNodeCallbacks must be called before a node goes away.
 * InstallScriptCallback has to come before any use of g_scriptCallback.
 */
#include "world/ScriptCallback.h"

#include "audio/SoundCallback.h"
#include "core/CopyCut.h"
#include "platform/AsciiCase.h"
#include "world/FunctionTable.h"
#include "world/GameServices.h"
#include "world/Node.h"
#include "world/Scene.h"
#include "world/ScriptTimerList.h"

namespace {

class ScriptCallbackObject : public SoundCallback {
 public:
  void Notify(void* data) override { RunScriptCallback(static_cast<ScriptCallback*>(data)); }
  void Release(void* data) override { delete static_cast<ScriptCallback*>(data); }
};

ScriptCallbackObject& TheScriptCallback() {
  static ScriptCallbackObject object;
  return object;
}

// One remembered function: the viewer-close and the clock callback.
struct RememberedCallback {
  Node* node = nullptr;
  char name[ScriptCallback::kNameSize] = {};

  void Set(Node* to, const char* function) {
    node = to;
    CopyCut(name, sizeof(name), function);
  }
};

RememberedCallback g_pending;
RememberedCallback g_clock;

// The cast holds only for entries queued with the script callback object, which is why
// DropNodeCallbacks passes that object along as part of the match.
bool NamesNode(const void* data, const void* node) {
  return static_cast<const ScriptCallback*>(data)->node == node;
}

}  // namespace

SoundCallback* g_scriptCallback = nullptr;

ScriptCallback::ScriptCallback(Node* node, const char* name) : node(node) {
  CopyCut(this->name, sizeof(this->name), name != nullptr ? name : "");
  // Only the first two characters are compared, so "G_door" is global and "door_g_" is not.
  global = platform::EqualNoCase(this->name, "g_", 2);
}

void InstallScriptCallback() { g_scriptCallback = &TheScriptCallback(); }

bool RunScriptCallback(ScriptCallback* record) {
  if (record == nullptr) return false;
  bool ran = false;
  Node* node = record->node;
  if (node != nullptr &&
      (record->global || (node->scene != nullptr && node->scene->IsCurrentOrNextNode(node)))) {
    ran = CallFunction(node, record->name);
  }
  // The caller's pointer is dead from here on, so a record that was notified must not be released
  // as well.
  delete record;
  return ran;
}

void SetPendingCallback(Node* node, const char* name) {
  if (name != nullptr) g_pending.Set(node, name);
}

bool RunPendingCallback() {
  if (g_pending.node == nullptr) return false;
  // Forgotten before the call, so that a function which opens the viewer again with a callback
  // of its own keeps that one.
  const RememberedCallback pending = g_pending;
  g_pending = RememberedCallback();
  return CallFunction(pending.node, pending.name);
}

void SetClockCallback(Node* node, const char* name) {
  if (name != nullptr) g_clock.Set(node, name);
}

bool RunClockCallback(int value) {
  if (g_clock.node == nullptr) return false;
  // Set before the call so that the function can already read the new value.
  if (g_game != nullptr) g_game->SetVariable("system.clock", value);
  return CallFunction(g_clock.node, g_clock.name);
}

void DropNodeCallbacks(const Node* node) {
  if (node == nullptr) return;
  if (g_scriptTimers != nullptr)
    g_scriptTimers->CancelMatching(&TheScriptCallback(), NamesNode, node);
  if (g_pending.node == node) g_pending = RememberedCallback();
  if (g_clock.node == node) g_clock = RememberedCallback();
}
