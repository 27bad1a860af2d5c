#pragma once
// A picture of the interface: a path and a still (.kim) or animated (.kan) image, chosen by the
// file's ending. Building a screen reads only the header, so that sizes are known for layout;
// the pixels come when the screen opens (Realize) and go when it closes (Release).

#include "core/MemoryManager.h"

class AnimatedImage;
class QuadMesh;
class TiledImage;

class GuiImage : public EngineObject {
 public:
  static constexpr int kPathSize = 260;

  GuiImage() = default;
  ~GuiImage() { Unload(); }
  GuiImage(const GuiImage&) = delete;
  GuiImage& operator=(const GuiImage&) = delete;

  // Path = folder + file; reads the width and height from the header. An ending other than
  // kim or kan (any case) leaves the image unloaded.
  void Load(const char* file, const char* folder);
  // Deletes the image objects; the picture is not loaded any more.
  void Unload();

  // Every operation below does nothing (false) while the image is not loaded.
  // Reads the pixels and, for a still image, makes its textures; a realised image is released
  // first.
  bool Realize();
  // Frees pixels and textures; the header stays, so Realize can load again.
  void Release();
  // The quads of the image (an animation's current frame) moved to (x, y), in white.
  void BuildQuad(int x, int y, QuadMesh& quad);
  // An animation first advances its frame by the game clock.
  void Draw(QuadMesh& quad);
  // Only what lies left of `cut` pixels; still images only.
  void DrawCut(QuadMesh& quad, float cut);
  // Animations only: from the first frame (the last in reverse) at the game clock's now.
  void Play(bool loop, bool reverse);
  void Stop();
  // False for a still image; an animation that does not loop stops at its end.
  bool IsPlaying() const;
  // Animations only: stops and shows that frame.
  void SetFrame(int index);

  bool IsLoaded() const { return loaded_; }
  bool IsAnimated() const { return animated_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  const char* Path() const { return path_; }
  TiledImage* Still() const { return still_; }
  AnimatedImage* Animation() const { return animation_; }

 private:
  char path_[kPathSize] = {};
  TiledImage* still_ = nullptr;
  AnimatedImage* animation_ = nullptr;
  bool animated_ = false;
  bool loaded_ = false;
  bool realized_ = false;
  int width_ = 0;
  int height_ = 0;
};
