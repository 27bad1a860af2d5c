/*
 * Plays a movie with two threads: the reader loads blocks of frames, and the main thread decodes,
 * draws and times them. Open prepares the decoder, picture and sound, Start launches the reader,
 * and each Update shows one frame and moves on to the one due next. Once the first block is in,
 * displayBlock_ and fillBlock_ carry the handover: while they differ the reader has a buffer to
 * fill, and when they are equal the next block is ready. The stopwatch is restarted when the sound
 * gets going, which ties frame times to the soundtrack.
 */
#include "movie/MoviePlayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "RenderDX8/RenderDx8.h"
#include "RenderDX8/RendererGlobal.h"
#include "RenderDX8/TextureDx8.h"
#include "audio/Sound.h"
#include "core/LittleEndian.h"
#include "core/ScopedLock.h"
#include "platform/Clock.h"

namespace {

// The size of a block's own byte count and of each frame's.
constexpr int kCountBytes = 4;
// The padding lies after the largest block, so even its last frame has the readable bytes the
// decoder needs behind it.
constexpr int kBlockBufferSize = kmv::kBlockCapacity + VideoDecoder::kReadPadding;

}  // namespace

MoviePlayer::MoviePlayer(Sound* sound, bool lowQuality) : sound_(sound), lowQuality_(lowQuality) {
  if (lowQuality_) image_.SetTextureFlags(kTexturePrefer16Bit);
  stopwatch_.Start();
}

// Close joins the reader before the buffers, file and lock it uses are destroyed.
MoviePlayer::~MoviePlayer() { Close(); }

// Each failure after the file is open goes through Close, which leaves opened_ false, so a later
// Start does nothing.
bool MoviePlayer::Open(const char* path) {
  Close();
  if (sound_ == nullptr || !file_.Open(path, kStreamRead)) return false;
  if (!header_.Read(file_)) {
    Close();
    return false;
  }
  const int width = header_.width;
  const int height = header_.height;
  frameTime_ = 1.0f / static_cast<float>(header_.fps);
  image_.Create(width, lowQuality_ ? std::max(1, height / 2) : height, true);
  mesh_.BuildFromImage(image_, false, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f);
  // The image has half the rows, so the quads are stretched to twice their height to cover the
  // movie's full size.
  if (lowQuality_) mesh_.Scale(1.0f, 2.0f, 1.0f);
  scaled_ = false;
  if (!decoder_.Open(width, height) || !picture_.Create24(width, height)) {
    Close();
    return false;
  }
  frameCounter_ = 0;
  duration_ = static_cast<float>(header_.frameCount) / static_cast<float>(header_.fps);
  {
    ScopedLock hold(&lock_);
    displayBlock_ = -1;
  }
  if (!audio_.OpenTrack(path, header_.audioOffset) || sound_->LoadFromStream(&audio_) != 0) {
    Close();
    return false;
  }
  opened_ = true;
  return true;
}

// The order matters: the reader must be joined before file_ closes, and the sound must let go of
// the stream before audio_ shuts.
void MoviePlayer::Close() {
  Stop();
  if (sound_ != nullptr) sound_->Unload();
  audio_.Shut();
  file_.Close();
  decoder_.Close();
  opened_ = false;
}

void MoviePlayer::Start(bool loop, bool synchronous) {
  Stop();
  if (!opened_) return;
  loop_ = loop;
  synchronous_ = synchronous;
  frameCounter_ = 0;
  frameInBlock_ = 0;
  {
    ScopedLock hold(&lock_);
    // Nothing counts as ready until the reader has loaded the first block.
    displayBlock_ = -1;
    // Different from displayBlock_, so IsNextBlockReady stays false until a block has really been
    // loaded.
    fillBlock_ = 0;
    readOffset_ = 0;
    videoEnded_ = false;
  }
  soundStarted_ = false;
  videoRunning_ = false;
  file_.Seek(kmv::kHeaderSize, kSeekSet);
  // Cleared before the thread starts; a request left from the last Stop would end the new reader
  // after its first block.
  stopRequest_ = false;
  playing_ = WorkerThread::Start(0);
}

// Runs on the main thread, also from inside Update. Once Join returns the reader no longer touches
// the file or the block buffers, so Start and Close may reset them.
void MoviePlayer::Stop() {
  if (!playing_) return;
  if (sound_ != nullptr) sound_->Stop();
  stopRequest_ = true;
  Join();
  playing_ = false;
}

bool MoviePlayer::IsNextBlockReady() {
  ScopedLock hold(&lock_);
  // Example of the handover: display 0 and fill 1 let the reader load buffer 1, after which it
  // sets fill to 0. SwitchBlock then makes display 1, the two differ again, and buffer 0 is the
  // reader's to refill.
  return displayBlock_ == fillBlock_;
}

void MoviePlayer::SetPosition(float x, float y) { mesh_.MoveTo(x, y, 0.0f); }

void MoviePlayer::SetDisplaySize(float width, float height) {
  if (width == static_cast<float>(header_.width) && height == static_cast<float>(header_.height)) {
    scaled_ = false;
    return;
  }
  scaled_ = true;
  if (header_.width > 0 && header_.height > 0) {
    mesh_.Scale(width / static_cast<float>(header_.width),
                height / static_cast<float>(header_.height), 1.0f);
  }
}

void MoviePlayer::Sleep(uint32_t ms) { platform::SleepMs(ms); }

int MoviePlayer::DisplayBlock() {
  ScopedLock hold(&lock_);
  return displayBlock_;
}

bool MoviePlayer::FirstBlockLoaded() {
  ScopedLock hold(&lock_);
  return displayBlock_ >= 0;
}

bool MoviePlayer::NoVideo() {
  ScopedLock hold(&lock_);
  return displayBlock_ < 0 && videoEnded_;
}

// The lock is let go before each sleep; held across it, the reader could not report its block and
// the wait would drag on.
bool MoviePlayer::NextBlock() {
  for (;;) {
    {
      ScopedLock hold(&lock_);
      if (displayBlock_ == fillBlock_) {
        SwitchBlock();
        return true;
      }
      // The reader reports the end only once it will fill nothing more.
      if (videoEnded_) return false;
    }
    Sleep(1);
  }
}

// NextBlock already holds the lock here, so this relies on a critical section that its owning
// thread may enter again.
void MoviePlayer::SwitchBlock() {
  ScopedLock hold(&lock_);
  frameInBlock_ = 0;
  displayBlock_ = displayBlock_ == 0 ? 1 : 0;
  readOffset_ = 0;
}

// The pointer stays usable after the lock is released, because the reader fills only the buffer
// not on display and switching is left to the main thread.
bool MoviePlayer::CurrentFrame(const unsigned char** data, int* bytes) {
  ScopedLock hold(&lock_);
  if (displayBlock_ < 0) return false;
  const int size = blockBytes_[displayBlock_];
  // Signed on purpose: a block of 2 bytes gives -2 here, and offset 0 is refused before a count is
  // read.
  if (readOffset_ > size - kCountBytes) return false;
  const unsigned char* at = blocks_[displayBlock_].Data() + readOffset_;
  const uint32_t count = ReadU32(at);
  // The check above keeps this difference at 0 or more, so the cast cannot wrap to a huge limit.
  if (count > static_cast<uint32_t>(size - readOffset_ - kCountBytes)) return false;
  *data = at + kCountBytes;
  *bytes = static_cast<int>(count);
  return true;
}

void MoviePlayer::DecodeCurrent() {
  const unsigned char* data = nullptr;
  int bytes = 0;
  // A frame that does not decode leaves the picture before it.
  if (CurrentFrame(&data, &bytes)) decoder_.Decode(data, bytes, picture_);
}

// Steps over the count and its data: at offset 0 a frame of 500 bytes moves the position to 504.
// Callers need a block on display, since displayBlock_ is used as an index.
void MoviePlayer::SkipCurrent() {
  const unsigned char* data = nullptr;
  int bytes = 0;
  const bool whole = CurrentFrame(&data, &bytes);
  ScopedLock hold(&lock_);
  // A count that overruns its block ends that block's frames.
  readOffset_ = whole ? readOffset_ + kCountBytes + bytes : blockBytes_[displayBlock_];
}

void MoviePlayer::Draw() {
  if (lowQuality_) {
    image_.UploadFromInterlaced(picture_);
  } else {
    image_.UploadFrom(picture_);
  }
  const bool smooth = scaled_ || lowQuality_;
  // The filter is renderer state that outlives this draw, so it is set back to 0 afterwards.
  if (smooth && g_renderer != nullptr) g_renderer->SetSamplerState(kSamplerFilter, 2);
  image_.Draw(mesh_);
  if (smooth && g_renderer != nullptr) g_renderer->SetSamplerState(kSamplerFilter, 0);
}

void MoviePlayer::WaitForSound() {
  // A stream that got no voice, or whose track is empty, never turns active: stop waiting as
  // soon as it is not playing.
  while (!sound_->IsActive() && sound_->IsPlaying()) Sleep(1);
}

// Until videoRunning_ is set this is a start-up sequence. A synchronous start blocks here for the
// first block; any other start returns to the game each time, first waiting for a block, then
// starting the sound, then waiting for it to turn active. After that each call draws the current
// frame, holds it until its time and picks the next.
void MoviePlayer::Update() {
  if (!playing_) return;
  if (!videoRunning_) {
    if (synchronous_) {
      // The first block is enough: a movie of one block never gets a second.
      while (!FirstBlockLoaded()) {
        if (NoVideo()) {
          Stop();
          return;
        }
        Sleep(1);
      }
      videoRunning_ = true;
    } else {
      if (!FirstBlockLoaded()) {
        if (NoVideo()) Stop();
        return;
      }
      if (!soundStarted_) {
        soundStarted_ = true;
        sound_->Play(loop_);
        return;
      }
      if (!sound_->IsActive() && sound_->IsPlaying()) return;
      // Restarted only now, so the time spent on loading and on the sound's start does not make
      // the first frames count as late.
      stopwatch_.Restart();
      videoRunning_ = true;
    }
  }

  DecodeCurrent();
  Draw();

  // The frame is already drawn when the wait begins, so it appears at its due time and not a
  // decode later. Frame 0 has no due time and does not wait.
  if (frameCounter_ > 0) {
    while (stopwatch_.Elapsed() < nextDue_) Sleep(1);
  } else if (synchronous_ && !sound_->IsPlaying()) {
    // A synchronous movie starts its sound with the first frame already drawn. When a loop returns
    // to frame 0 with the sound still playing, this is passed by.
    sound_->Play(loop_);
    WaitForSound();
    stopwatch_.Restart();
  }

  const int frameCount = header_.frameCount;
  // In wide numbers: a rate of millions of frames a second must not overflow the count.
  const double late = std::floor(stopwatch_.Elapsed() / frameTime_) + 1.0;
  // Limits one update to about half a second of catching up. At 25 frames a second, frame 10 and
  // 0.5 s elapsed, late is 13 and most is 22, so due is 13; after 2 s late is 51 and due is held
  // to 22.
  const long long most = static_cast<long long>(frameCounter_) + header_.fps / 2;
  // At least one frame ahead, even at 1 frame a second where fps / 2 is 0. frameCounter_ is below
  // frameCount here, so the lower bound never exceeds the upper.
  int due = static_cast<int>(std::clamp(std::min(late, static_cast<double>(most)),
                                        static_cast<double>(frameCounter_) + 1.0,
                                        static_cast<double>(frameCount)));
  nextDue_ = static_cast<float>(due) * frameTime_;
  // From frame 10 to a due of 13, frames 11 and 12 are decoded without being drawn, and 13 is left
  // for the next update to decode and show.
  do {
    ++frameCounter_;
    if (frameCounter_ >= frameCount) {
      // When looping, the reader has gone back to the first block after the last one, so the next
      // block begins the movie again.
      if (!loop_ || !NextBlock()) {
        Stop();
        return;
      }
      frameCounter_ = 0;
      // Ends the loop below with frame 0 current; the old target would run on into the new round.
      due = 0;
      stopwatch_.Restart();
    } else if (++frameInBlock_ == header_.framesPerBlock) {
      // Switching blocks also resets the read position, so the finished block's last frame needs
      // no skipping.
      if (!NextBlock()) {
        Stop();
        return;
      }
    } else {
      SkipCurrent();
    }
    // Frames passed over are decoded all the same: each one builds on the one before.
    if (frameCounter_ < due) DecodeCurrent();
  } while (frameCounter_ < due && frameCounter_ < frameCount);
}

// Holds the audio lock for the whole read, so the sound's thread waits meanwhile. The bytes go in
// without the player lock, so index must be a buffer the main thread is not showing.
bool MoviePlayer::ReadBlock(int index) {
  bool read = false;
  {
    ScopedLock hold(&audio_.Lock());
    const int at = file_.Tell();
    unsigned char count[kCountBytes];
    // Tested before the read, so the subtraction from the audio offset below cannot go negative.
    if (at >= kmv::kHeaderSize && at <= header_.audioOffset - kCountBytes &&
        file_.Read(count, kCountBytes) == kCountBytes) {
      const uint32_t bytes = ReadU32(count);
      // A block must fit its buffer and end before the soundtrack.
      if (bytes <= static_cast<uint32_t>(kmv::kBlockCapacity) &&
          bytes <= static_cast<uint32_t>(header_.audioOffset - at - kCountBytes) &&
          file_.Read(blocks_[index].Data(), static_cast<int>(bytes)) == static_cast<int>(bytes)) {
        blockBytes_[index] = static_cast<int>(bytes);
        read = true;
      }
    }
  }
  if (!read) {
    ScopedLock hold(&lock_);
    videoEnded_ = true;
  }
  return read;
}

// The reader thread. It loads block 0, then polls every millisecond for a buffer to refill.
// Buffers that cannot be allocated are reported like a file without video, which lets Update stop
// instead of waiting.
int MoviePlayer::Run(int /*argument*/) {
  bool buffers = true;
  for (ByteBuffer& block : blocks_) {
    buffers = buffers && block.Resize(kBlockBufferSize);
    if (buffers) std::memset(block.Data(), 0, kBlockBufferSize);
  }
  const bool first = buffers && ReadBlock(0);
  {
    ScopedLock hold(&lock_);
    if (first) {
      readOffset_ = 0;
      displayBlock_ = 0;
      fillBlock_ = 1;
    } else {
      videoEnded_ = true;
    }
  }
  // Keeps running after the end of the video until told to stop: the buffers are freed on leaving,
  // and the main thread may still be showing frames from one.
  while (!stopRequest_) {
    bool wanted = false;
    int fill = 0;
    {
      ScopedLock hold(&lock_);
      wanted = displayBlock_ >= 0 && displayBlock_ != fillBlock_ && !videoEnded_;
      fill = fillBlock_;
    }
    if (wanted) {
      if (file_.Tell() < header_.audioOffset - kCountBytes) {
        if (ReadBlock(fill)) {
          ScopedLock hold(&lock_);
          // Announces the loaded block. displayBlock_ cannot have changed during the read, because
          // the main thread switches only when the two are equal.
          fillBlock_ = displayBlock_;
        }
      } else if (loop_) {
        // Only rewinds; wanted is still true on the next pass, which then reads the first block.
        file_.Seek(kmv::kHeaderSize, kSeekSet);
      } else {
        ScopedLock hold(&lock_);
        videoEnded_ = true;
      }
    }
    platform::SleepMs(1);
  }
  for (ByteBuffer& block : blocks_) block.Free();
  return 0;
}

void PlaceOnScreen(MoviePlayer& player) {
  constexpr int kScreenWidth = 800;
  constexpr int kScreenHeight = 600;
  constexpr int kWideWidth = 600;
  constexpr int kWideHeight = 300;
  const int width = player.Width();
  const int height = player.Height();
  if (width == kWideWidth && height == kWideHeight) {
    player.SetDisplaySize(static_cast<float>(kScreenWidth), 400.0f);
    player.SetPosition(0.0f, 100.0f);
  } else {
    // A 640 x 480 movie lands at (80, 60). One larger than the screen gets a negative corner and
    // is cut evenly on both sides.
    player.SetPosition(static_cast<float>((kScreenWidth - width) / 2),
                       static_cast<float>((kScreenHeight - height) / 2));
  }
}
