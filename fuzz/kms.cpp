// .kms reading on arbitrary bytes: the model is read over one that holds a mesh already (and
// once more computing normals), drawn on the recording device in every way with a material
// library bound, baked, scaled and picked along a few rays.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "../tests/support/TextStream.h"
#include "RecordingDevice.h"
#include "graphics/Material.h"
#include "graphics/Model.h"
#include "graphics/ResourceManager.h"

namespace {

// The recording device with a library of two colour materials to bind.
struct Device {
  Device() {
    CreateResourceManager();
    TextStream xml(
        "<m><material name='wood'><color rgba='0.5,0.3,0.1,1'/></material>"
        "<material name='paint'><color rgba='0.8,0.1,0.1,1'/></material></m>");
    library.LoadFromStream(xml, "");
  }
  FuzzRecordingDevice recording;
  MaterialLibrary library;
};

Device& TheDevice() {
  static Device* device = new Device();
  return *device;
}

// A model holding one small mesh, to be read over.
const std::string& Previous() {
  static const std::string bytes = [] {
    std::string b("KMS10\1\0\0\0\0\0\0\0", 13);
    b += std::string("\1\0m", 3);
    std::string block(100, '\0');
    block[0] = 3;   // vertices
    block[4] = 3;   // indices
    block[8] = 1;   // groups
    b += block;
    b += std::string(3 * 32, '\0');
    b += std::string("\0\0\1\0\2\0", 6);
    b += std::string("\0\0\0\0\3\0\0\0", 8);
    return b;
  }();
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Device& device = TheDevice();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  for (int pass = 0; pass < 2; ++pass) {
    Model model;
    TextStream previous(Previous());
    if (!model.Read(previous)) std::abort();
    if (pass == 1) model.SetComputeNormals();
    TextStream stream(bytes);
    model.Read(stream);
    model.BindMaterials(device.library);
    model.Draw();
    model.DrawWithMeshMatrices();
    model.DrawPlain();
    model.Pick(Vector3{0, 0, -10}, Vector3{0, 0, 1});
    model.Pick(Vector3{0.25f, 0.5f, 0.75f}, Vector3{1, -1, 0.5f});
    model.GetWorldBox();
    model.BakeTransform();
    model.Scale(2, 0.5f, -1);
    model.Pick(Vector3{0, 10, 0}, Vector3{0, -1, 0});
    if (model.MeshCount() > 0) model.MeshAt(0)->ComputeNormals();
    device.recording.Forget();
  }
  return 0;
}
