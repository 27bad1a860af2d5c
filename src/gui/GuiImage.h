#pragma once
// A picture of the interface: a path and a still (.kim) or animated (.kan) image, chosen by the
// file's ending. Building a screen reads only the header, so that sizes are known for layout;
// the pixels come when the screen opens (Realize) and go when it closes (Release).

#include "core/MemoryManager.h"

class QuadMesh;

class GuiImage : public EngineObject {
 public:
  static constexpr int kPathSize = 260;

  GuiImage() = default;
  GuiImage(const GuiImage&) = delete;
  GuiImage& operator=(const GuiImage&) = delete;

  // Path = folder + file; reads the width and height from the header. An ending other than
  // .kim or .kan (any case) leaves the image unloaded.
  void Load(const char* file, const char* folder);
  // Forgets the picture.
  void Unload();

  // Every operation below does nothing (false) while the image is not loaded.
  bool Realize();
  void Release();
  void Play(bool loop, bool reverse);
  void BuildQuad(int x, int y, QuadMesh& quad);
  void Draw(QuadMesh& quad);

  bool IsLoaded() const { return loaded_; }
  bool IsAnimated() const { return animated_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  const char* Path() const { return path_; }

 private:
  char path_[kPathSize] = {};
  bool animated_ = false;
  bool loaded_ = false;
  int width_ = 0;
  int height_ = 0;
};
