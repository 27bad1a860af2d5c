// Script parser: any document parses without a fault, every list holds no more records than
// its places, every record has a keyword's or block's code, and every text field is
// terminated within its buffer.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzCheck.h"
#include "MemoryStream.h"
#include "world/ActionList.h"
#include "world/ScriptActions.h"

namespace {

template <size_t N>
void CheckText(const char (&text)[N]) {
  Check(std::memchr(text, '\0', N) != nullptr);
}

void CheckList(const ActionList& list) {
  Check(list.Count() >= 0 && list.Count() <= list.Capacity());
  for (const Action* action : list) {
    Check(action != nullptr);
    const int code = action->code;
    Check(code >= 1 && code <= 81 && code != 62 && code != 65 && code != 73);
    if (code == kActionRandom) {
      const auto& random = static_cast<const RandomAction&>(*action);
      Check(random.branchCount >= 0);
      Check(random.branchCount == 0 || random.branches != nullptr);
      for (int i = 0; i < random.branchCount; ++i) CheckList(random.branches[i].list);
    } else if (const auto* block = dynamic_cast<const BlockAction*>(action)) {
      CheckList(block->list);
    } else if (code == kActionPlaySound) {
      CheckText(static_cast<const PlaySoundAction&>(*action).sound);
    } else if (code == kActionSetFrame) {
      const auto& frame = static_cast<const SetFrameAction&>(*action);
      CheckText(frame.anim);
      CheckText(frame.variable);
    } else if (code == kActionCall) {
      CheckText(static_cast<const CallAction&>(*action).func);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MemoryStream stream(std::string(reinterpret_cast<const char*>(data), size));
  TiXmlDocument document;
  if (!LoadXmlDocument(stream, document)) return 0;
  // Scripts stand at the root (the golden fixture), below it (a scene's entry list) and one
  // level further down (its functions).
  const XmlElement root = XmlDocumentRoot(document);
  ActionList list;
  Check(ParseActionList(list, root));
  CheckList(list);
  for (XmlElement child = root.FirstChild(); child; child = child.Next()) {
    Check(ParseActionList(list, child));
    CheckList(list);
    for (XmlElement grandchild = child.FirstChild(); grandchild; grandchild = grandchild.Next()) {
      Check(ParseActionList(list, grandchild));
      CheckList(list);
    }
  }
  return 0;
}
