// .ksa reading on arbitrary bytes: the skeleton is read over one that holds a bone already,
// bound to a two-mesh model, sampled forwards and past its end with a bone controller,
// skinned, blended from another skeleton, edited by the name of its first bone, rewound and
// its model restored.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "../tests/support/TextStream.h"
#include "SkeletonSeeds.h"
#include "graphics/Model.h"
#include "graphics/Skeleton.h"

namespace {

// A skeleton to blend from, with a bone of a name seeds use.
const std::string& Previous() {
  static const std::string bytes = SeedSkeleton(
      "ksa SA12 1\nbone post\n  key 0\n  key 1 at 1 2 3 turn 0 1 0 45\n"
      "bone root\n  key 0.5 scale 2 2 2\n");
  return bytes;
}

struct Nod : BoneController {
  bool ModifyBone(const char* name, Quaternion& out) override {
    if (name[0] == '\0' || (name[0] & 1) == 0) return false;
    out = QuaternionFromAxisAngle(Vector3{1, 0, 0}, 0.3f);
    return true;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  Model model;
  TextStream kms(SeedModel());
  if (!model.Read(kms)) std::abort();
  Skeleton previous;
  TextStream old(Previous());
  if (!previous.LoadFromStream(old)) std::abort();
  previous.Sample(0.7f, nullptr);

  Skeleton skeleton;
  TextStream first(Previous());
  if (!skeleton.LoadFromStream(first)) std::abort();
  TextStream stream(bytes);
  skeleton.LoadFromStream(stream);
  skeleton.BindModel(&model);
  skeleton.Skin();
  Nod nod;
  for (float t : {0.0f, 0.001f, 0.25f, 0.5f, 1.0f, 3.0f, 1000.0f}) {
    skeleton.Sample(t, &nod);
    skeleton.Skin();
  }
  skeleton.Rewind();
  skeleton.BlendFrom(previous);
  skeleton.Sample(0.5f, nullptr);
  skeleton.Skin();
  if (skeleton.BoneCount() > 0) {
    const std::string name = skeleton.BoneAt(0)->name;
    Matrix4 m;
    skeleton.GetLocator(name.c_str(), m);
    skeleton.SetBoneRestTransform(name.c_str(), m);
    skeleton.RotateBone(name.c_str(), QuaternionFromAxisAngle(Vector3{0, 1, 0}, 1.0f));
    skeleton.ScaleBoneKeys(name.c_str(), Vector3{2, 0.5f, -1});
    skeleton.FindBoneLast(name.c_str());
  }
  previous.BlendFrom(skeleton);
  skeleton.Rewind();
  skeleton.Sample(0.75f, &nod);
  skeleton.Skin();
  skeleton.RestoreModelVertices();
  model.UpdateBounds();
  return 0;
}
