// Model XML on arbitrary bytes: the text is loaded as a model file from a Data folder that
// also holds a model and two skeletons under the names the seeds use; every entry is made
// current, played with and without blending, preloaded and updated on a manual game clock,
// and drawn on the recording device with its materials realised.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "RecordingDevice.h"
#include "SkeletonSeeds.h"
#include "core/FileSystem.h"
#include "core/GameClock.h"
#include "graphics/AnimatedModel.h"
#include "graphics/ResourceManager.h"
#include "graphics/Skeleton.h"
#include "platform/Clock.h"

namespace {

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) std::abort();
}

struct Folder {
  Folder() {
    root = (std::filesystem::temp_directory_path() /
            ("fuzz-modelxml-" + std::to_string(getpid()))).string();
    const std::string m = root + "/m/";
    std::filesystem::create_directories(m);
    const std::string walk = SeedSkeleton(
        "ksa SA10 2\nbone a\n  meshes 0\n  key 0\n  key 2 at 1 0 0\nbone hand parent a\n"
        "  rest at 0 1 0\n  meshes 1\nskinned a\n  vertex 0 a 1\n  vertex 3 a 0.5 hand 0.5\n"
        "rigid b bone hand\n");
    const std::string wave = SeedSkeleton(
        "ksa SA12 0.5\nbone hand\n  meshes 0 1\n  key 0\n  key 0.25 turn 0 1 0 30 hidden\n"
        "rigid a bone hand\nskinned b\n  vertex 5 hand 1\n");
    for (const char* name : {"model.kms", "signpost.kms"}) WriteFile(m + name, SeedModel());
    for (const char* name : {"walk.ksa", "signpost.ksa"}) WriteFile(m + name, walk);
    WriteFile(m + "wave.ksa", wave);
    platform::SetTimeSource(&time);
    fileSystem = CreateFileSystem(root.c_str());
    g_FileSystem = fileSystem;
  }
  std::string root;
  platform::ManualTimeSource time;
  FileSystem* fileSystem = nullptr;
  FuzzRecordingDevice recording;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Folder* folder = new Folder();
  WriteFile(folder->root + "/m/x.xml", std::string(reinterpret_cast<const char*>(data), size));
  // A fresh cache and clock each time, so that failed texture paths do not pile up.
  CreateResourceManager();
  {
    AnimatedModel model;
    model.SetScaleBone("hand", Vector3{2, 2, 2});
    model.Load("m\\x.xml");
    model.RealizeMaterials();
    model.Draw();
    for (int i = 0; i < model.EntryCount(); ++i) {
      const AnimationEntry& entry = *model.EntryAt(i);
      model.Preload(entry.name);
      model.SetAnimationByIndex(i);
      model.Draw();
      model.PlayByIndex(i, (i & 1) != 0, (i & 2) != 0);
      folder->time.AdvanceMs(700);
      model.Update();
      model.Draw();
      Matrix4 m;
      model.GetLocator("hand", m);
      model.GetAnimationIndex();
    }
    if (model.EntryCount() > 0) model.PlayByName(model.EntryAt(0)->name, true, true);
    folder->time.AdvanceMs(5000);
    model.Update();
    model.Restart(false);
    model.Update();
    model.Draw();
  }
  ReleaseResourceManager();
  folder->recording.Forget();
  return 0;
}
