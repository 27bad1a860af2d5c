// Stand node files on arbitrary bytes: the text is made into a node by the factory; a stand
// node is entered, updated with the pointer pressed and released over every hotspot, drawn,
// left and unloaded twice, with the script operations on its hotspots and layers between.

#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "NodeFuzzFolder.h"
#include "world/StandNode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A hints file for the name the seeds use.
  static NodeFuzzFolder* folder = new NodeFuzzFolder(
      "standnode", {{"desk_none.xml", "<hints><hotspot id=\"1\" text=\"Walk\"/></hints>"}});
  Node* node = folder->MakeNode("desk", data, size);
  auto* stand = dynamic_cast<StandNode*>(node);
  if (stand != nullptr) {
    Check(stand->Enter());
    PointerInput& pointer = folder->pointer;
    for (int i = 0; i < stand->hotspotCount; ++i) {
      const HotspotRecord& spot = stand->hotspots[i];
      stand->CursorToHotspot(spot.id);
      pointer.down = true;
      stand->Update();
      pointer.down = false;
      stand->Update();
      Check(stand->HitTest(spot.left, spot.top) == (stand->hovered != nullptr));
      stand->SetHotspotCursor(spot.id, 3);
      stand->DisableHotspots(spot.id, spot.id);
    }
    stand->EnableHotspots(-1000000, 1000000);
    stand->SetLayerVisible("1", false);
    stand->PlayLayerAnim("lamp", true, false);
    stand->OnCommand(1, 0);
    stand->Render();
    stand->RenderOverlay();
    stand->Leave();
    stand->Unload();
    Check(stand->Enter());
    stand->Unload();
  }
  delete node;
  return 0;
}
