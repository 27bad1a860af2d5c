// scene.xml on arbitrary bytes: the text is loaded as a scene whose folder also holds two stand
// node files and whose level holds a model under the name the seeds use; every node is found
// again by its name, every record stays inside its fields, and the scene is deleted.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzTempFolder.h"
#include "SkeletonSeeds.h"
#include "core/FileSystem.h"
#include "graphics/ResourceManager.h"
#include "world/Node.h"
#include "world/Scene.h"

namespace {

// Aborts instead of using assert, so a broken rule still ends the run as a crash when NDEBUG is
// defined.
void Check(bool condition) {
  if (!condition) std::abort();
}

// The search stops after size bytes, so a field filled to its last byte without a NUL gives false
// instead of a read past its end.
bool Terminated(const char* text, size_t size) { return std::memchr(text, '\0', size) != nullptr; }

struct Folder {
  Folder() {
    root = FuzzTempFolder("scene");
    std::filesystem::create_directories(root + "/level_03/scene_01");
    std::filesystem::create_directories(root + "/level_03/Models");
    WriteFile(root + "/level_03/scene_01/desk.xml",
              "<node type=\"stand\"><camera fov=\"60\" pos=\"0,1,-4\" target=\"0,0,0\"/>"
              "<hotspots><hotspot id=\"1\" min=\"0,0\" max=\"99,99\" cur=\"move\"/></hotspots>"
              "<actions><action id=\"1\"><cmd name=\"walk\" node=\"shelf\"/></action></actions>"
              "</node>");
    WriteFile(root + "/level_03/scene_01/shelf.xml", "<node type=\"stand\"/>");
    WriteFile(root + "/level_03/Models/crate.kms", SeedModel());
    WriteFile(root + "/level_03/Models/crate.xml",
              "<model><animations><anim name=\"idle\" kms=\"crate.kms\"/></animations></model>");
    fileSystem = CreateFileSystem(root.c_str());
    g_FileSystem = fileSystem;
  }
  std::string root;
  FileSystem* fileSystem = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Built on the first input and kept for the whole process; later inputs replace only scene.xml.
  static Folder* folder = new Folder();
  WriteFile(folder->root + "/level_03/scene_01/scene.xml",
            std::string(reinterpret_cast<const char*>(data), size));
  // Created anew for each input and released only after the inner block has destroyed the scene,
  // so the scene's destructor still runs with the manager in place.
  CreateResourceManager();
  {
    Scene scene;
    if (scene.Load("level_03\\scene_01")) {
      Check(scene.nodeCount > 0);
      for (int i = 0; i < scene.nodeCount; ++i) {
        Check(scene.nodes[i] != nullptr && scene.nodes[i]->scene == &scene);
        // Only a hit is required, not this same node, which leaves room for input that repeats a
        // name.
        Node* found = scene.FindNode(scene.nodes[i]->name);
        Check(found != nullptr);
      }
    }
    // From here the checks also run after a failed Load, so whatever a partial load left behind
    // must be well formed too.
    Check(Terminated(scene.startNode, sizeof(scene.startNode)));
    for (int i = 0; i < scene.objectCount; ++i) {
      const ObjectRecord& record = scene.objects[i];
      Check(record.model != nullptr && Terminated(record.name, sizeof(record.name)) &&
            Terminated(record.variable, sizeof(record.variable)));
      // The result is ignored; the call just runs the visibility test on whatever variable name
      // the input gave.
      scene.IsObjectVisibleByVariable(record, true);
    }
    for (int i = 0; i < scene.locatorCount; ++i) {
      Check(Terminated(scene.locators[i].name, sizeof(scene.locators[i].name)));
    }
    for (int i = 0; i < scene.functions.Count(); ++i) {
      Check(Terminated(scene.functions[i].name, sizeof(scene.functions[i].name)));
      // strchr needs a terminated name, which the check before it has established.
      Check(std::strchr(scene.functions[i].name, ' ') == nullptr);
    }
  }
  ReleaseResourceManager();
  return 0;
}
