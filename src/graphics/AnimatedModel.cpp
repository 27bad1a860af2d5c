/*
 * Reads a model XML file into a list of entries and keeps one current, drawn from a single shared
 * model and posed by a skeleton. Load fills the entries and materials. SetAnimation, where the
 * by-name, by-index and Play calls all end, puts the entry's .kms in model_ and binds the
 * skeleton. Play then goes through Restart, which sets the start tick that Update measures from
 * before it samples and skins. current_ borrows a skeleton that an entry owns, so freeing the
 * entries clears it too.
 */
#include "graphics/AnimatedModel.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/GameClock.h"
#include "core/Math.h"
#include "graphics/ResourceManager.h"
#include "graphics/Skeleton.h"
#include "platform/AsciiCase.h"

namespace {

// Cuts the text to size - 1 characters and always terminates it; null gives an empty string.
void CopyName(char* out, const char* in, size_t size) {
  std::snprintf(out, size, "%s", in != nullptr ? in : "");
}

}  // namespace

AnimatedModel::~AnimatedModel() { FreeEntries(); }

// Entry pointers handed out by FindEntry or EntryAt, and the skeletons behind them, are dead after
// this.
void AnimatedModel::FreeEntries() {
  for (int i = 0; i < entryCount_; ++i) delete entries_[i].skeleton;
  MemoryManager::Free(entries_);
  entries_ = nullptr;
  entryCount_ = 0;
  current_ = nullptr;
}

void AnimatedModel::FolderPath(const char* file, char* out, int size) const {
  std::snprintf(out, static_cast<size_t>(size), "%s%s", folder_, file);
}

bool AnimatedModel::Load(const char* path) {
  if (path == nullptr) return false;
  ResourceFile file;
  if (!file.Open(path)) return false;
  TiXmlDocument document;
  if (!LoadXmlDocument(file.stream(), document)) return false;

  FreeEntries();
  // Clearing loaded_ makes the next SetAnimation read its .kms even when the name equals
  // loadedKms_, since the new folder may hold a different file of that name.
  loaded_ = playing_ = false;
  jaw_ = Vector3{1.0f, 0.0f, 0.0f};
  locatorTo_[0] = locatorFrom_[0] = '\0';
  const char* slash = std::strrchr(path, '\\');
  if (slash == nullptr) {
    CopyName(folder_, ".\\", sizeof folder_);
  } else {
    const size_t length = static_cast<size_t>(slash - path) + 1;
    // The folder keeps its last backslash, so FolderPath can join without adding one:
    // "data\man\man.xml" has it at index 8 and keeps 9 characters, "data\man\". At most 255 are
    // copied, leaving room for the terminator.
    const size_t kept = length < sizeof folder_ - 1 ? length : sizeof folder_ - 1;
    std::memcpy(folder_, path, kept);
    folder_[kept] = '\0';
  }
  const XmlElement root = XmlDocumentRoot(document);
  for (XmlElement child = root.FirstChild(); child; child = child.Next()) {
    if (std::strcmp(child.Name(), "animations") == 0) {
      ReadVec3Attribute(child, "jaw", jaw_.x, jaw_.y, jaw_.z);
      ReadStringAttribute(child, "locatorto", locatorTo_);
      ReadStringAttribute(child, "locatorfrom", locatorFrom_);
      ReadAnimations(child);
    } else if (std::strcmp(child.Name(), "materials") == 0) {
      materials_.LoadFromNodeWithFolder(child, folder_);
    }
  }
  // Waits until all elements are read, because SetAnimation needs the entries and binds the
  // materials, whichever came first in the file. Its result does not affect Load's.
  if (locatorTo_[0] != '\0') SetAnimationByName(locatorTo_);
  return true;
}

void AnimatedModel::ReadAnimations(XmlElement animations) {
  // A second animations element replaces the first one's entries.
  FreeEntries();
  int children = 0;
  // Counts children of any name, so the array has at least as many slots as there are anim
  // elements; entryCount_ counts the slots really filled.
  for (XmlElement child = animations.FirstChild(); child; child = child.Next()) ++children;
  entries_ = AllocArray<AnimationEntry>(children, "AnimationEntry");
  if (entries_ == nullptr) return;
  for (XmlElement anim = animations.FirstChild("anim"); anim; anim = anim.Next("anim")) {
    AnimationEntry& entry = entries_[entryCount_++];
    entry = AnimationEntry();
    ReadStringAttribute(anim, "name", entry.name);
    ReadStringAttribute(anim, "kms", entry.kms);
    ReadStringAttribute(anim, "ksa", entry.ksa);
    ReadFloatAttribute(anim, "rotY", entry.rotY);
  }
}

void AnimatedModel::RealizeMaterials() { materials_.RealizeAll(); }

// Ignores case and takes the first match, so a later entry with the same name is reached by index.
AnimationEntry* AnimatedModel::FindEntry(const char* name) {
  if (name == nullptr) return nullptr;
  for (int i = 0; i < entryCount_; ++i)
    if (platform::EqualNoCase(entries_[i].name, name)) return &entries_[i];
  return nullptr;
}

bool AnimatedModel::LoadSkeleton(AnimationEntry& entry) {
  if (entry.skeleton != nullptr) return true;
  // Holds the longest join: 255 characters of folder, 99 of file name and the terminator.
  char path[kMaxFolder + kMaxName];
  FolderPath(entry.ksa, path, sizeof path);
  ResourceFile file;
  if (!file.Open(path)) return false;
  Skeleton* skeleton = new Skeleton();
  skeleton->LoadFromStream(file.stream());
  // SetAnimation and Play compare this name with an entry's ksa to tell whether its skeleton is
  // already current.
  skeleton->SetName(entry.ksa);
  skeleton->ScaleBoneKeys(scaleBone_, scale_);
  // Stored before the locators are attached, as AttachLocators returns at once for an entry
  // without a skeleton.
  entry.skeleton = skeleton;
  AttachLocators(&entry);
  return true;
}

bool AnimatedModel::SetAnimation(AnimationEntry* entry) {
  if (entry == nullptr) return false;
  const bool skinned = entry->ksa[0] != '\0';
  // The skeleton first: when it is missing, the model and the current skeleton stay as they
  // were, rather than a skeleton left bound to meshes that have been replaced.
  if (skinned && !LoadSkeleton(*entry)) return false;

  // A model scaled and baked for an entry without skeleton no longer holds the vertices a
  // skeleton expects, so a skinned entry reads it afresh.
  if (!loaded_ || std::strcmp(entry->kms, loadedKms_) != 0 || (skinned && prepared_)) {
    char path[kMaxFolder + kMaxName];
    FolderPath(entry->kms, path, sizeof path);
    ResourceFile file;
    if (!file.Open(path)) return false;
    model_.Read(file.stream());
    CopyName(loadedKms_, entry->kms, sizeof loadedKms_);
    prepared_ = false;
    // The old skeleton was bound to the meshes just replaced. Null also makes the test below take
    // the entry's own skeleton.
    current_ = nullptr;
  } else if (current_ != nullptr) {
    // The model stays, so the outgoing skeleton's changes to its vertices are undone before
    // another skeleton binds to them or they are baked.
    current_->RestoreModelVertices();
  }

  if (skinned) {
    // Entries naming the same .ksa go on with the skeleton already current, though each owns a
    // copy.
    if (!(loaded_ && current_ != nullptr && std::strcmp(current_->Name(), entry->ksa) == 0))
      current_ = entry->skeleton;
    current_->BindModel(&model_);
    // Posing at once gives Draw a start pose before the first Update, and the bounds are then
    // taken from that pose.
    current_->Rewind();
    current_->Skin();
    model_.UpdateBounds();
  } else {
    current_ = nullptr;
    // Entries are made current again and again (the scene replays idle ones): the loaded model
    // is scaled and baked once.
    if (!prepared_) {
      // Repeating this would compound: a scale of 2 would make the model 4 times its size on the
      // second pass.
      if (scale_.x != 1.0f || scale_.y != 1.0f || scale_.z != 1.0f)
        model_.Scale(scale_.x, scale_.y, scale_.z);
      model_.BakeTransform();
      prepared_ = true;
    }
  }
  model_.BindMaterials(materials_);
  playing_ = false;
  loaded_ = true;
  return true;
}

bool AnimatedModel::SetAnimationByName(const char* name) { return SetAnimation(FindEntry(name)); }

bool AnimatedModel::SetAnimationByIndex(int index) { return SetAnimation(EntryAt(index)); }

bool AnimatedModel::Play(AnimationEntry* entry, bool loop, bool blend) {
  if (entry == nullptr) return false;
  // An entry without skeleton gets past this test, since current_ is null or has a different name,
  // and is set again on each call.
  if (current_ != nullptr && platform::EqualNoCase(current_->Name(), entry->ksa)) return false;
  // Taken before SetAnimation changes current_. It stays valid because SetAnimation frees no
  // skeletons.
  Skeleton* previous = current_;
  if (!SetAnimation(entry)) return false;
  Restart(loop);
  if (blend && previous != nullptr && previous != current_ && current_ != nullptr)
    current_->BlendFrom(*previous);
  return true;
}

bool AnimatedModel::PlayByName(const char* name, bool loop, bool blend) {
  return Play(FindEntry(name), loop, blend);
}

bool AnimatedModel::PlayByIndex(int index, bool loop, bool blend) {
  return Play(EntryAt(index), loop, blend);
}

void AnimatedModel::Preload(const char* name) {
  AnimationEntry* entry = FindEntry(name);
  if (entry != nullptr && entry->ksa[0] != '\0') LoadSkeleton(*entry);
}

void AnimatedModel::Restart(bool loop) {
  // Update relies on a length above 0 for its wrap; the negated test also turns away a length that
  // is not a number.
  if (current_ == nullptr || !(current_->Length() > 0.0f)) {
    playing_ = false;
    return;
  }
  playing_ = true;
  loop_ = loop;
  current_->Rewind();
  startTime_ = g_gameClock != nullptr ? g_gameClock->GetTicks() : 0;
}

void AnimatedModel::Update() {
  if (!loaded_ || !playing_ || current_ == nullptr || g_gameClock == nullptr) return;
  const int64_t now = g_gameClock->GetTicks();
  const double frequency = static_cast<double>(g_gameClock->Frequency());
  double t = static_cast<double>(now - startTime_) / frequency;
  const double length = current_->Length();
  if (t >= length) {
    if (!loop_) {
      playing_ = false;
      return;
    }
    // The start moves on by the whole periods gone, so that each wrap rewinds once and the
    // next frame measures from the period it is in.
    t = std::fmod(t, length);
    // A clock frequency of 0 can make t infinite and fmod's result not a number; the negated test
    // turns that into 0.
    if (!(t < length)) t = 0.0;
    startTime_ = now - static_cast<int64_t>(t * frequency);
    current_->Rewind();
  }
  current_->Sample(static_cast<float>(t), controller_);
  current_->Skin();
}

void AnimatedModel::Draw() {
  if (loaded_) model_.Draw();
}

bool AnimatedModel::GetLocator(const char* boneName, Matrix4& out) {
  return current_ != nullptr && current_->GetLocator(boneName, out);
}

int AnimatedModel::GetAnimationIndex() const {
  if (current_ == nullptr) return -1;
  // Matches by skeleton pointer, so a current entry without skeleton also gives -1.
  for (int i = 0; i < entryCount_; ++i)
    if (entries_[i].skeleton == current_) return i;
  return -1;
}

void AnimatedModel::AttachLocators(AnimationEntry* entry) {
  if (entry == nullptr || entry->skeleton == nullptr) return;
  if (locatorTo_[0] != '\0' && !platform::EqualNoCase(locatorTo_, entry->name)) {
    const AnimationEntry* to = FindEntry(locatorTo_);
    // The placement is carried over only if the locatorto skeleton is already loaded. Load
    // arranges that by making its entry current before others are asked for.
    if (to != nullptr && to->skeleton != nullptr) {
      Matrix4 m;
      if (!to->skeleton->GetLocator(locatorFrom_, m)) m = Matrix4();
      entry->skeleton->SetBoneRestTransform(locatorFrom_, m);
    }
  }
  // Comes after the placement is set, so that the turn is made on the carried-over bone. A rotY of
  // 90 is passed as about 1.571 radians.
  if (locatorFrom_[0] != '\0' && entry->rotY != 0.0f)
    entry->skeleton->RotateBone(locatorFrom_,
                                QuaternionFromAxisAngle(Vector3{0, 1, 0}, entry->rotY * kRadiansPerDegree));
}

// Only stores the values: skeletons already loaded, and a model already baked, keep the scale they
// were given.
void AnimatedModel::SetScaleBone(const char* name, const Vector3& scale) {
  CopyName(scaleBone_, name, sizeof scaleBone_);
  scale_ = scale;
}
