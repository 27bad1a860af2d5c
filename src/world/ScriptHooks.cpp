// The item-use branch of hotspot actions, the named script hooks and the two Fx sound plays.

#include <cstdio>

#include "audio/Sound.h"
#include "audio/SoundManager.h"
#include "platform/AsciiCase.h"
#include "world/FunctionTable.h"
#include "world/GameServices.h"
#include "world/Node.h"
#include "world/NodeController.h"
#include "world/ScriptActions.h"
#include "world/ScriptExecutor.h"

namespace {

// A hook's function name, cut to 99 characters as the scripts' names are.
struct HookName {
  char text[kScriptTextSize] = {};
};

// The object comes first in the name, though the hooks take the item first: item "key" on object
// "door" gives "CombineWithObject(door,key)". snprintf cuts a long name and still terminates it.
HookName CombineName(const char* object, const char* item) {
  HookName name;
  std::snprintf(name.text, sizeof(name.text), "CombineWithObject(%s,%s)", object, item);
  return name;
}

HookName CombineTestName(const char* object, const char* item) {
  HookName name;
  std::snprintf(name.text, sizeof(name.text), "CombineTestWithObject(%s,%s)", object, item);
  return name;
}

// Runs the test function and reads the answer it leaves in system.retval.
bool CombineTestPasses(Node* node, const ScriptFunction& test) {
  // The variable is not cleared beforehand, so the test function has to set it on each path, to 0
  // for a refusal.
  ExecuteActions(node, test.list);
  return g_game != nullptr && g_game->GetVariable("system.retval") != 0;
}

// Keeps null away from the %s conversions, for which a null string is undefined; a missing name
// becomes an empty one.
const char* Text(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

bool TestItemUse(Node* node, const char* item, const ActionList& list) {
  if (node == nullptr) return false;
  // With a controller, the first program record settles the answer, even a no, and a matching
  // use_test behind it is not reached. Without one, program records are skipped.
  for (const Action* action : list) {
    if (action->code == kActionProgram && node->controller != nullptr) {
      return node->controller->CanUseItem(item, static_cast<const ProgramAction*>(action)->cmd);
    }
    if (action->code == kActionUseTest &&
        platform::EqualNoCase(Text(item), static_cast<const UseTestAction*>(action)->item)) {
      return true;
    }
  }
  return false;
}

bool RunItemUse(Node* node, const char* item, const ActionList& list) {
  if (node == nullptr) return false;
  // Searches in the same order as TestItemUse so that both settle on the same record; change the
  // two together. A program record counts as handled whatever the controller does with it.
  for (const Action* action : list) {
    if (action->code == kActionProgram && node->controller != nullptr) {
      node->controller->OnUseItem(item, static_cast<const ProgramAction*>(action)->cmd);
      return true;
    }
    if (action->code == kActionUseTest) {
      const UseTestAction& useTest = *static_cast<const UseTestAction*>(action);
      if (platform::EqualNoCase(Text(item), useTest.item)) {
        ExecuteActions(node, useTest.list);
        return true;
      }
    }
  }
  return false;
}

bool TestCombineHook(Node* node, const char* item, const char* object) {
  if (node == nullptr) return false;
  // The temporary HookName lives until the end of the full expression, long enough for the lookup.
  // With no such function the controller gets the original pointers, which may be null, rather
  // than the Text versions.
  if (FindFunction(node, CombineName(Text(object), Text(item)).text) == nullptr) {
    return node->controller != nullptr && node->controller->CanUseItem(item, object);
  }
  const ScriptFunction* test = FindFunction(node, CombineTestName(Text(object), Text(item)).text);
  // Without a test function the combination is accepted. With one, asking really runs the script,
  // so its side effects happen on every query.
  return test == nullptr || CombineTestPasses(node, *test);
}

bool RunCombineHook(Node* node, const char* item, const char* object) {
  if (node == nullptr) return false;
  const ScriptFunction* combine = FindFunction(node, CombineName(Text(object), Text(item)).text);
  if (combine == nullptr) {
    if (node->controller == nullptr) return false;
    node->controller->OnUseItem(item, object);
    return true;
  }
  // The test runs again here even if TestCombineHook was just asked, so a refusal still holds when
  // this is called directly.
  const ScriptFunction* test = FindFunction(node, CombineTestName(Text(object), Text(item)).text);
  if (test != nullptr && !CombineTestPasses(node, *test)) return false;
  ExecuteActions(node, combine->list);
  return true;
}

void RunSelectDialogueHook(Node* node, const char* dialogue, int option) {
  if (node == nullptr) return;
  HookName name;
  std::snprintf(name.text, sizeof(name.text), "SelectDialogue(%s,%d)", Text(dialogue), option);
  // The controller is only the fallback: a script function such as "SelectDialogue(guard,2)" takes
  // the choice alone.
  if (CallFunction(node, name.text)) return;
  if (node->controller != nullptr) node->controller->OnSelectDialogue(dialogue, option);
}

bool RunPickObjectHook(Node* node, const char* object) {
  HookName name;
  std::snprintf(name.text, sizeof(name.text), "PickObject(%s)", Text(object));
  return CallFunction(node, name.text);
}

// The game opens Fx sounds only while the sound manager exists.
void PlayFxSound(const char* sound) {
  if (g_game == nullptr) return;
  SoundChannel* channel = g_game->PlayFx(sound);
  if (channel != nullptr && g_SoundManager != nullptr) g_SoundManager->PlayAndClose(channel);
}

void PlaySoundWithCallback(Node* node, const char* sound, const char* cback) {
  if (g_game == nullptr) return;
  SoundChannel* channel = g_game->PlayFx(sound);
  if (channel == nullptr || g_SoundManager == nullptr) return;
  // Read before PlayAndClose, which takes over the channel; the pointer must not be used after
  // that call. A channel without a sound gives 0 seconds.
  const float seconds = channel->sound != nullptr ? channel->sound->GetLength() : 0.0f;
  g_SoundManager->PlayAndClose(channel);
  // Reached only when a channel was opened, so a sound that could not be started never runs its
  // function.
  if (cback != nullptr) StartScriptCallback(node, cback, seconds);
}
