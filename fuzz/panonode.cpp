// Panorama node files on arbitrary bytes: the text is made into a node by the factory; a
// panorama node is entered over a small panorama, turned toward every hotspot and clicked there
// by a press and release, dragged, drawn, left and unloaded twice, with the script operations on
// its hotspots and layers between.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "../tools/kpnpack/KpnWriter.h"
#include "FuzzCheck.h"
#include "NodeFuzzFolder.h"
#include "world/PanoNode.h"

namespace {

// Node 0 with two faces and the overlays "door" and "lamp", whose pictures are no pictures:
// the node's own work is fuzzed, not the picture readers.
std::string SmallPanorama() {
  KpnPanorama file;
  KpnNode cube;
  cube.name = "hall";
  cube.faces[0] = KpnFace{false, 0, 0, "not a picture"};
  cube.faces[2] = KpnFace{false, 0, 0, ""};
  file.nodes.push_back(cube);
  KpnNode door;
  door.name = "door";
  door.faces[0] = KpnFace{false, 284, 234, "door"};
  file.nodes.push_back(door);
  KpnNode lamp;
  lamp.name = "lamp";
  lamp.faces[2] = KpnFace{true, 320, 120, "lamp"};
  file.nodes.push_back(lamp);
  return WriteKpn(file);
}

bool HoveredIsAHotspot(const PanoNode& node) {
  return node.hovered == nullptr ||
         (node.hovered >= node.hotspots && node.hovered < node.hotspots + node.hotspotCount);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The panorama the seeds name, and a hints file for the name they use.
  static NodeFuzzFolder* folder = new NodeFuzzFolder(
      "panonode", {{"hall.kpn", SmallPanorama()},
                   {"hall_none.xml", "<hints><hotspot id=\"1\" text=\"Door\"/></hints>"}});
  Node* node = folder->MakeNode("hall", data, size);
  auto* pano = dynamic_cast<PanoNode*>(node);
  if (pano != nullptr && pano->Enter()) {
    PointerInput& pointer = folder->pointer;
    pointer.x = 400;
    pointer.y = 300;
    for (int i = 0; i < pano->hotspotCount; ++i) {
      const PanoHotspot& spot = pano->hotspots[i];
      Vector3 middle;
      for (const Vector3& c : spot.corners) {
        middle = {middle.x + c.x / 4, middle.y + c.y / 4, middle.z + c.z / 4};
      }
      pano->SetViewAngles({0.0f, std::atan2(middle.x, middle.z), 0.0f});
      pointer.down = true;
      pano->Update();
      pointer.down = false;
      pano->Update();
      Check(HoveredIsAHotspot(*pano));
      Vector3 centre;
      pano->GetHoverCentre(centre);
      pano->SetHotspotCursor(spot.id, 3);
      pano->ClickHotspot(spot.id);
      Check(HoveredIsAHotspot(*pano));
      pano->DisableHotspots(spot.id, spot.id);
    }
    pano->EnableHotspots(-1000000, 1000000);
    // A drag far down and to the right.
    pointer.down = true;
    pano->Update();
    pointer.x = 799;
    pointer.y = 599;
    pano->Update();
    pano->Update();
    pointer.down = false;
    pano->Update();
    const Vector3 angles = pano->GetViewAngles();
    Check(angles.x <= PanoNode::kMaxPitch && angles.x >= PanoNode::kMinPitch);
    pano->SetLayerVisible("door", true);
    pano->SetLayerVisible("door", false);
    const int lamp = pano->PlayLayerAnim("lamp", true, false);
    pano->IsLayerAnimating(lamp);
    pano->SetLayerFrame("lamp", 3);
    pano->StopLayerAnim("lamp");
    pano->SetFov(0.2f);
    pano->Tick();
    pano->Render();
    pano->RenderOverlay();
    pano->Leave();
    pano->Unload();
    Check(!pano->IsLayerAnimating(lamp));
    Check(pano->Enter());
    pano->Unload();
  }
  delete node;
  return 0;
}
