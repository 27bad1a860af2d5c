/*
 * Loading checks the header before it frees the old frames, then copies each frame's compressed
 * bytes into its own MemoryFile. Play records the clock reading that playback counts from. Each
 * Draw turns the ticks since then into a frame index and decodes only when that index differs from
 * currentFrame_, so frames that fall between two draws are skipped rather than decoded. A
 * currentFrame_ of -1 forces a decode at the next Draw that has frames.
 */
#include "graphics/AnimatedImage.h"

#include <cmath>
#include <cstring>

#include "core/DiskFile.h"
#include "core/GameClock.h"
#include "core/LittleEndian.h"
#include "core/MemoryFile.h"
#include "core/PackStream.h"
#include "core/Stream.h"
#include "graphics/KimFormat.h"
#include "graphics/ResourceManager.h"

namespace {

int64_t Now() { return g_gameClock != nullptr ? g_gameClock->GetTicks() : 0; }

double Frequency() {
  // Without a game clock Now stays 0, so dividing by 1.0 keeps the elapsed time at zero.
  return g_gameClock != nullptr ? static_cast<double>(g_gameClock->Frequency()) : 1.0;
}

}  // namespace

AnimatedImage::AnimatedImage() : startTime_(Now()) {}

bool AnimatedImage::LoadFromStream(Stream& stream) {
  unsigned char header[kan::kHeaderSize];
  if (stream.Read(header, kan::kHeaderSize) != kan::kHeaderSize) return false;
  if (header[0] != kan::kMagicLetter || std::memcmp(header + 1, kan::kMagic, 4) != 0) return false;
  const uint32_t count = ReadU32(header + 9);
  // Multiplied in 64 bits, so a huge count cannot wrap round and pass the check.
  if (static_cast<uint64_t>(count) * kan::kMinFrameRecord >
      static_cast<uint64_t>(BytesLeft(stream)))
    return false;

  Free();
  width_ = ReadU16(header + 5);
  height_ = ReadU16(header + 7);
  loopFlag_ = header[13] != 0;
  fps_ = header[14];
  frameCount_ = static_cast<int>(count);
  duration_ = fps_ > 0 ? static_cast<float>(frameCount_) / static_cast<float>(fps_) : 0.0f;
  if (frameCount_ > 0) frames_ = new MemoryFile[frameCount_];
  if (frames_ == nullptr) {
    frameCount_ = 0;
    return true;
  }
  for (int i = 0; i < frameCount_; ++i) {
    unsigned char b[4];
    if (stream.Read(b, 4) != 4) break;
    const uint32_t size = ReadU32(b);
    // Compared unsigned before the cast below: a size that passes also fits an int.
    if (size > static_cast<uint32_t>(BytesLeft(stream))) break;
    // An empty frame keeps its slot, so later frames keep their indices.
    if (size == 0) continue;
    if (!frames_[i].LoadFrom(stream, static_cast<int>(size))) break;
  }
  return true;
}

bool AnimatedImage::Load(const char* path) {
  PackStream stream;
  if (!stream.Open(path, kStreamRead)) return false;
  LoadFromStream(stream);
  return true;
}

bool AnimatedImage::LoadFromDisk(const char* path) {
  DiskFile file;
  if (!file.Open(path, kStreamRead)) return false;
  LoadFromStream(file);
  return true;
}

bool AnimatedImage::ReadSize(const char* path, int* width, int* height) {
  return ReadHeaderSize(path, kan::kHeaderSize, width, height);
}

void AnimatedImage::Play(bool loop, bool reverse) {
  looping_ = loop;
  reverse_ = reverse;
  playing_ = fps_ > 0;
  currentFrame_ = -1;
  startTime_ = Now();
}

void AnimatedImage::SetFrame(int index) {
  playing_ = false;
  if (index != currentFrame_ && index >= 0 && index < frameCount_) DecodeFrame(index);
}

void AnimatedImage::DecodeFrame(int index) {
  if (index < 0 || index >= frameCount_ || frames_ == nullptr) return;
  // Set before decoding, so Draw does not retry a frame that fails to decode on every call.
  currentFrame_ = index;
  MemoryFile& frame = frames_[index];
  // An earlier decode may have left the read position past the start.
  frame.SeekStart();
  if (image_.Read(frame)) image_.Upload(false);
}

int AnimatedImage::FrameNow() {
  const int shown = currentFrame_ >= 0 ? currentFrame_ : 0;
  if (!playing_) return shown;
  if (duration_ <= 0.0f) {
    playing_ = false;
    return shown;
  }
  double t = static_cast<double>(Now() - startTime_) / Frequency();
  // With 10 frames at 5 per second, duration_ is 2; at t = 2.5 this gives 12, which a loop shows
  // as frame 2.
  if (t < 0.0) t = 0.0;
  // Past about 2^31 frames only the position in the loop matters.
  double elapsed = std::floor(t / duration_ * frameCount_);
  if (elapsed > 1e9) elapsed = looping_ && !reverse_ ? std::fmod(elapsed, frameCount_) : 1e9;
  const int passed = static_cast<int>(elapsed);
  // Reverse play runs once even when looping_ is set: of 10 frames, 3 passed gives frame 6, and 10
  // passed gives -1, which stops on frame 0.
  if (reverse_) {
    const int frame = frameCount_ - passed - 1;
    if (frame >= 0) return frame;
    playing_ = false;
    return 0;
  }
  if (passed < frameCount_ || looping_) return passed % frameCount_;
  playing_ = false;
  return shown;
}

void AnimatedImage::Draw(const QuadMesh& mesh) {
  if (frameCount_ <= 0) return;
  const int frame = FrameNow();
  if (frame >= 0 && frame < frameCount_ && frame != currentFrame_) DecodeFrame(frame);
  image_.Draw(mesh);
}

void AnimatedImage::Free() {
  delete[] frames_;
  frames_ = nullptr;
  frameCount_ = 0;
  currentFrame_ = -1;
  image_.ReleaseTextures();
}
