// .kpn reading on arbitrary bytes: the panorama is read, every node shown (reading each
// overlay's pictures), turned, and drawn on the recording device through the cube camera in
// six directions, then by the name of every node, then freed.

#include <cstddef>
#include <cstdint>
#include <string>

#include "../tests/support/PanoramaView.h"
#include "../tests/support/TextStream.h"
#include "RecordingDevice.h"
#include "graphics/PanoramaNodeSet.h"
#include "graphics/ResourceManager.h"

namespace {

struct Device {
  Device() {
    CreateResourceManager();
    cameras.SetFov(1.0821042f, 0, 0, 800, 600);
  }
  FuzzRecordingDevice recording;
  PanoramaCameras cameras;
};

Device& TheDevice() {
  static Device* device = new Device();
  return *device;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Device& device = TheDevice();
  TextStream stream(std::string(reinterpret_cast<const char*>(data), size));
  PanoramaNodeSet set;
  if (!set.LoadFromStream(stream)) return 0;
  for (int i = 0; i < set.NodeCount(); ++i) set.ShowNode(i, true);
  set.RotateNode(0.7f, 0);
  set.RotateNode(-0.2f, set.NodeCount() - 1);
  const float views[6][2] = {{0, 0}, {0, 1.57f}, {0, 3.14f}, {0, -1.57f}, {-1.57f, 0}, {1.57f, 0}};
  for (const auto& view : views) {
    AimPanoramaCameras(device.cameras, view[0], view[1]);
    set.DrawVisible(device.cameras);
  }
  for (int i = 0; i < set.NodeCount(); ++i) set.DrawNamed(device.cameras, set.Node(i)->Name());
  device.recording.Forget();
  set.Free();
  set.DrawVisible(device.cameras);
  return 0;
}
