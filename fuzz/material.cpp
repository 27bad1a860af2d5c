// Material XML on arbitrary bytes: the library is read twice into itself (the second read
// replacing the first), every material applied on the recording device, and a model's slots
// bound to it and drawn. No file system is mounted, so texture files are asked for and never
// found.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "../tests/support/TextStream.h"
#include "../tools/kmspack/KmsWriter.h"
#include "RecordingDevice.h"
#include "graphics/Material.h"
#include "graphics/Model.h"
#include "graphics/ResourceManager.h"

namespace {

// One triangle in three groups, one per slot: two names the sample uses and none.
const std::string& SlotModel() {
  static const std::string bytes = [] {
    KmsModel model;
    KmsMesh mesh;
    mesh.vertices = {ModelVertex{0, 0, 0, 0, 0, -1, 0, 0}, ModelVertex{1, 0, 0, 0, 0, -1, 1, 0},
                     ModelVertex{0, 1, 0, 0, 0, -1, 0, 1}};
    mesh.indices = {0, 1, 2, 0, 1, 2, 0, 1, 2};
    mesh.groups = {MeshGroup{0, 3}, MeshGroup{1, 3}, MeshGroup{2, 3}};
    model.meshes.push_back(mesh);
    model.materials = {"wood", "paint", ""};
    return WriteKms(model);
  }();
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzRecordingDevice* device = new FuzzRecordingDevice();
  // A fresh cache each time, so that failed paths do not pile up across inputs.
  CreateResourceManager();
  const std::string text(reinterpret_cast<const char*>(data), size);
  {
    MaterialLibrary library;
    for (int pass = 0; pass < 2; ++pass) {
      TextStream stream(text);
      library.LoadFromStream(stream, pass == 0 ? "Models\\" : "");
    }
    library.RealizeAll();
    Model model;
    TextStream kms(SlotModel());
    if (!model.Read(kms)) std::abort();
    model.BindMaterials(library);
    model.Draw();
    for (int i = 0; i < library.Count(); ++i) library.Find(library.At(i)->Name());
  }
  ReleaseResourceManager();
  device->Forget();
  return 0;
}
