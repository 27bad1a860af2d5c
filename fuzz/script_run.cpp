// Script executor: mutated script documents parsed and run on a recording node, controller and
// game, with the document's functions element as the node's functions, then the hooks and the
// timers that fell due. Nothing may crash, leak or read past a buffer.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "MemoryStream.h"
#include "ScriptRecording.h"
#include "core/GameClock.h"
#include "world/ActionList.h"
#include "world/ScriptActions.h"
#include "world/ScriptCallback.h"
#include "world/ScriptExecutor.h"
#include "world/ScriptTimerList.h"

namespace {

const char* const kVariables =
    "<variables><class name='system'><var name='retval'/></class>"
    "<var name='a'/><var name='b' def='2'/><class name='door'><var name='open'/></class>"
    "</variables>";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MemoryStream stream(std::string(reinterpret_cast<const char*>(data), size));
  TiXmlDocument document;
  if (!LoadXmlDocument(stream, document)) return 0;
  const XmlElement root = XmlDocumentRoot(document);

  GameClock clock;
  ScriptTimerList timers(clock);
  g_scriptTimers = &timers;
  InstallScriptCallback();
  CallLog log;
  RecordingGame game(log);
  game.LoadVariables(kVariables);
  RecordingController controller(log);
  {
    RecordingNode node(log);
    node.controller = &controller;
    if (const XmlElement functions = root.FirstChild("functions")) {
      ReadNodeFunctions(node, functions);
    }
    {
      ActionList list;
      ParseActionList(list, root);
      ExecuteActions(&node, list);
      for (XmlElement child = root.FirstChild(); child; child = child.Next()) {
        ParseActionList(list, child);
        ExecuteActions(&node, list);
        RunItemUse(&node, "key", list);
        TestItemUse(&node, "key", list);
        log.clear();
      }
      RunCombineHook(&node, "key", "door");
      TestCombineHook(&node, "key", "door");
      RunSelectDialogueHook(&node, "butler", 1);
      RunPickObjectHook(&node, "door");
      timers.Poll();
      RunPendingCallback();
    }
  }
  g_scriptTimers = nullptr;
  return 0;
}
