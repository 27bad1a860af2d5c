#pragma once
// A scene object as scene files name it: a model XML file listing animation entries, each a
// .kms model and optionally a .ksa skeleton, and the materials they share:
//
//   <model>
//     <animations jaw="1,0,0" locatorto="idle" locatorfrom="hand">
//       <anim name="idle" kms="man.kms" ksa="idle.ksa" rotY="0"/>
//     </animations>
//     <materials> <material .../> </materials>
//   </model>
//
// One entry is current at a time: its model is drawn and, while playing, posed by its
// skeleton on the game clock. Entries sharing a .kms file share the loaded model; skeletons
// load on first use and stay loaded. Files are found as the resource manager's packages flag
// says.

#include <cstdint>

#include "core/Math.h"
#include "core/MemoryManager.h"
#include "graphics/Material.h"
#include "graphics/Model.h"

class BoneController;
class Skeleton;

struct AnimationEntry {
  static constexpr int kMaxName = 100;  // with the terminator

  char name[kMaxName] = {};
  char kms[kMaxName] = {};  // relative to the model file's folder
  char ksa[kMaxName] = {};  // empty: the entry has no skeleton
  Skeleton* skeleton = nullptr;  // owned; null until loaded
  float rotY = 0.0f;             // degrees
};

class AnimatedModel : public EngineObject {
 public:
  static constexpr int kMaxName = 100;     // with the terminator
  static constexpr int kMaxFolder = 256;   // with the terminator

  AnimatedModel() = default;
  ~AnimatedModel();
  AnimatedModel(const AnimatedModel&) = delete;
  AnimatedModel& operator=(const AnimatedModel&) = delete;

  // Reads the model XML, replacing the entries and materials; when locatorto names an entry,
  // it is made current. False, with the object as it was, when the file is missing or does
  // not parse.
  bool Load(const char* path);
  void RealizeMaterials();

  // Makes an entry current without playing it. False when there is no such entry or its
  // .kms or .ksa is missing; the skeleton is looked for first, so a missing one changes
  // nothing.
  bool SetAnimation(AnimationEntry* entry);
  bool SetAnimationByName(const char* name);
  bool SetAnimationByIndex(int index);
  // Makes an entry current and starts it, blending from the pose of the skeleton it replaces
  // when asked. False, restarting nothing, when the entry's skeleton is already current.
  bool Play(AnimationEntry* entry, bool loop, bool blend);
  bool PlayByName(const char* name, bool loop, bool blend);
  bool PlayByIndex(int index, bool loop, bool blend);
  // Loads the skeleton of the first entry of that name ahead of use.
  void Preload(const char* name);
  // Starts the current skeleton again from time 0; a model without one (or of no length)
  // stops playing.
  void Restart(bool loop);
  // Poses the model for the game time since the start. A one-shot animation stops at its end
  // in the last pose it was given; a looping one starts over, once for each wrap.
  void Update();
  void Draw();

  void SetBoneController(BoneController* controller) { controller_ = controller; }
  // The current skeleton's locator; false without a skeleton or such a bone.
  bool GetLocator(const char* boneName, Matrix4& out);
  // The entry whose skeleton is current, or -1.
  int GetAnimationIndex() const;
  // Carries the placement of the locatorfrom bone over from the locatorto entry into the
  // entry's skeleton, and turns it by the entry's rotY.
  void AttachLocators(AnimationEntry* entry);
  // The bone whose key positions are scaled when a skeleton loads, and the scale; a model
  // without skeleton is scaled as a whole. Set before the entries load.
  void SetScaleBone(const char* name, const Vector3& scale);

  AnimationEntry* FindEntry(const char* name);
  int EntryCount() const { return entryCount_; }
  AnimationEntry* EntryAt(int i) { return i >= 0 && i < entryCount_ ? &entries_[i] : nullptr; }
  Model& GetModel() { return model_; }
  MaterialLibrary& Materials() { return materials_; }
  Skeleton* CurrentSkeleton() const { return current_; }
  bool IsLoaded() const { return loaded_; }
  bool IsPlaying() const { return playing_; }
  bool IsLooping() const { return loop_; }
  // Game clock ticks at which the current animation (or its current period) started.
  int64_t StartTime() const { return startTime_; }
  const Vector3& Jaw() const { return jaw_; }
  const char* Folder() const { return folder_; }

 private:
  // Reads the entries of the animations element.
  void ReadAnimations(XmlElement animations);
  // Loads the entry's skeleton when it is not loaded yet: named after its file, scale bone
  // scaled, locators attached. False when the file is missing.
  bool LoadSkeleton(AnimationEntry& entry);
  // Folder + file, opened as the packages flag says.
  void FolderPath(const char* file, char* out, int size) const;
  void FreeEntries();

  int64_t startTime_ = 0;
  Model model_;
  char loadedKms_[kMaxName] = {};
  // The loaded model has been scaled and baked for an entry without skeleton, so skinning it
  // again needs it loaded afresh.
  bool prepared_ = false;
  Skeleton* current_ = nullptr;
  MaterialLibrary materials_;
  AnimationEntry* entries_ = nullptr;  // new[]
  int entryCount_ = 0;
  char folder_[kMaxFolder] = ".\\";
  bool loaded_ = false;
  bool playing_ = false;
  bool loop_ = false;
  char scaleBone_[kMaxName] = {};
  Vector3 scale_{1.0f, 1.0f, 1.0f};
  BoneController* controller_ = nullptr;
  Vector3 jaw_{1.0f, 0.0f, 0.0f};
  char locatorTo_[kMaxName] = {};
  char locatorFrom_[kMaxName] = {};
};
