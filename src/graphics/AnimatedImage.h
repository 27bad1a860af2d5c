#pragma once
// A sequence of equally sized pictures shown one after another at a fixed rate on the game
// clock: the engine's .kan files. Every frame stays in memory as its compressed .kim bytes;
// only the frame on show is decoded, into one TiledImage whose tiles and textures are reused
// from frame to frame. Pausing the game clock freezes the animation.

#include <cstdint>

#include "core/MemoryManager.h"
#include "graphics/TiledImage.h"

class MemoryFile;
class QuadMesh;
class Stream;

class AnimatedImage : public EngineObject {
 public:
  AnimatedImage();
  ~AnimatedImage() { Free(); }
  AnimatedImage(const AnimatedImage&) = delete;
  AnimatedImage& operator=(const AnimatedImage&) = delete;

  // Reads the header and copies every frame's bytes. False, with the image unchanged, when the
  // magic does not match or the header counts more frames than the rest of the stream can hold.
  // A frame size beyond the bytes left ends the read there; the frames not read stay empty and
  // never decode.
  bool LoadFromStream(Stream& stream);
  // Through the file system; false only when the file is not found.
  bool Load(const char* path);
  bool LoadFromDisk(const char* path);
  // The header's width and height, from the file system or a disk path as the resource
  // manager's packages flag says; the magic is not checked.
  static bool ReadSize(const char* path, int* width, int* height);

  // An animation of 0 frames per second is a still picture: playing it leaves it stopped on
  // its current frame.
  void Play(bool loop, bool reverse);
  void Stop() { playing_ = false; }
  bool IsPlaying() const { return playing_; }
  // Stops, and shows frame `index` when it exists.
  void SetFrame(int index);
  // Picks the frame for the present game time, decodes it when it changed, and draws it.
  void Draw(const QuadMesh& mesh);
  // Frees the frames and releases the decoded picture's textures.
  void Free();

  // Decodes frame `index` into the picture on show and makes it current; a frame whose bytes
  // are no .kim file leaves the previous picture.
  void DecodeFrame(int index);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int FrameCount() const { return frameCount_; }
  int FramesPerSecond() const { return fps_; }
  bool LoopFlag() const { return loopFlag_; }
  float Duration() const { return duration_; }
  // -1 while no frame is decoded.
  int CurrentFrame() const { return currentFrame_; }
  TiledImage& Image() { return image_; }
  const TiledImage& Image() const { return image_; }

 private:
  // The frame the present time asks for; may clear the playing flag.
  int FrameNow();

  int width_ = 0;
  int height_ = 0;
  int frameCount_ = 0;
  int fps_ = 0;
  bool loopFlag_ = false;
  TiledImage image_;
  MemoryFile* frames_ = nullptr;  // new[]: the count sits in front
  int64_t startTime_ = 0;
  float duration_ = 0.0f;
  bool looping_ = false;
  bool reverse_ = false;
  bool playing_ = false;
  int currentFrame_ = -1;
};
