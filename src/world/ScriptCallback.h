#pragma once
// Script functions called later: when a timer, a sound or a camera turn ends (through the
// script timer list and the script callback object), when the document or object viewer
// closes (the pending callback) and when the interface clock reports a value (the clock
// callback). Main thread only.

#include <cstddef>

#include "core/MemoryManager.h"

class Node;
class SoundCallback;

// A script function to call later on the node the script ran on. A name beginning "g_" (any
// case) is global: it still runs after the player has left the node; any other is dropped
// then.
struct ScriptCallback : EngineObject {
  static constexpr size_t kNameSize = 100;

  ScriptCallback(Node* node, const char* name);

  Node* node = nullptr;
  char name[kNameSize] = {};
  bool global = false;
};

// The callback object for ScriptCallback data: Notify runs the record (RunScriptCallback), the
// release frees it. Null until InstallScriptCallback.
extern SoundCallback* g_scriptCallback;
void InstallScriptCallback();

// Calls the record's function when it is global or its node is its scene's current or next
// node, then frees the record either way. True when a function was found and run.
bool RunScriptCallback(ScriptCallback* record);

// Remembers the function to call when the viewer closes, replacing the one remembered before;
// nothing happens without a name.
void SetPendingCallback(Node* node, const char* name);
// Calls the remembered function once and forgets it. True when a function was found and run.
bool RunPendingCallback();

// Remembers the function to call when the clock reports; nothing happens without a name.
void SetClockCallback(Node* node, const char* name);
// Sets "system.clock" to the value, then calls the remembered function. It stays remembered
// until the next SetClockCallback. True when a function was found and run.
bool RunClockCallback(int value);

// Forgets every callback that would run on the node: its pending timer entries are released
// (not one whose callback is running) and the pending and clock callbacks holding it cleared.
void DropNodeCallbacks(const Node* node);
