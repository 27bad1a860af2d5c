#pragma once
// Plays one .kmv movie: MPEG-4 frames decoded into a 24-bit picture, copied into a texture and
// drawn as quads each game frame, in step with the soundtrack, which plays through a streamed
// sound. A reader thread loads the video ahead in blocks of many frames into two buffers that
// it and the main thread hand over under the player lock; the main thread decodes and shows
// the frames that are due and holds the game frame (sleeping) until the next one is.
//
// Owners (the intro player, cutscenes) get the sound from SoundManager::NewChannel in the
// Movie category; the player loads and plays it but does not own it.

#include <atomic>

#include "core/Bitmap.h"
#include "core/ByteBuffer.h"
#include "core/DiskFile.h"
#include "core/Stopwatch.h"
#include "core/WorkerThread.h"
#include "graphics/QuadMesh.h"
#include "graphics/TiledImage.h"
#include "movie/KmvHeader.h"
#include "movie/MovieAudioSource.h"
#include "movie/VideoDecoder.h"
#include "platform/Threads.h"

class Sound;

class MoviePlayer : public WorkerThread {
 public:
  // Low quality draws from half-height 16-bit textures, every second row of the picture.
  MoviePlayer(Sound* sound, bool lowQuality);
  ~MoviePlayer() override;

  // False for a missing file, a bad header, no decoder, or a soundtrack that does not load:
  // a movie needs one it can decode.
  virtual bool Open(const char* path);
  virtual void Close();
  // Plays from the first frame; the intro and cutscenes start synchronously (the first update
  // waits for the video and the sound) and never loop.
  virtual void Start(bool loop, bool synchronous);
  // Ends playback and the reader thread; waits for the reader to finish its block.
  void Stop();
  // Once a game frame between BeginScene and EndScene: shows the frame that is due and waits
  // until the next one is. Ends the movie (IsPlaying false) after its last frame or when the
  // file holds no more video.
  virtual void Update();
  // Screen pixels of the top-left corner.
  virtual void SetPosition(float x, float y);
  // The video's own size draws unscaled, with point filtering.
  virtual void SetDisplaySize(float width, float height);
  // The reader has filled the other buffer and has nothing left to do.
  bool IsNextBlockReady();

  virtual bool IsPlaying() const { return playing_; }
  virtual int Width() const { return header_.width; }
  virtual int Height() const { return header_.height; }
  float Duration() const { return duration_; }
  // The movie's clock, for subtitles and fades.
  double Elapsed() const { return stopwatch_.Elapsed(); }
  int FrameCounter() const { return frameCounter_; }
  const Bitmap& Picture() const { return picture_; }

 protected:
  // The main thread's 1 ms waits: for blocks, for the sound to start and for the next frame.
  // Tests that drive the clock by hand make time pass here.
  virtual void Sleep(uint32_t ms);
  int Run(int argument) override;
  // Copies the picture into the textures and draws them: the frame shown this update.
  virtual void Draw();
  MovieAudioSource& AudioSource() { return audio_; }
  // The buffer frames are shown from; -1 before the first block.
  int DisplayBlock();

 private:
  bool FirstBlockLoaded();
  // The reader found not even a first block.
  bool NoVideo();
  // Waits for the next block and switches to it; false when the file holds no more video.
  bool NextBlock();
  void SwitchBlock();
  // The frame at the read position, or false when its count overruns its block.
  bool CurrentFrame(const unsigned char** data, int* bytes);
  void DecodeCurrent();
  void SkipCurrent();
  void WaitForSound();
  // The reader's: one block into the buffer `index`; false, with the end of the video
  // reported, when the file holds no whole block that fits before the soundtrack.
  bool ReadBlock(int index);

  Sound* sound_;
  bool lowQuality_;
  bool scaled_ = false;
  VideoDecoder decoder_;
  TiledImage image_;
  QuadMesh mesh_;
  DiskFile file_;
  MovieAudioSource audio_;
  KmvHeader header_;
  float duration_ = 0.0f;
  float frameTime_ = 0.0f;
  Bitmap picture_;
  Stopwatch stopwatch_;
  float nextDue_ = 0.0f;

  ByteBuffer blocks_[2];
  int blockBytes_[2] = {0, 0};
  int displayBlock_ = -1;  // the player lock guards these three and the end flag
  int fillBlock_ = 0;
  int readOffset_ = 0;
  bool videoEnded_ = false;
  platform::CriticalSection lock_;

  int frameCounter_ = 0;
  int frameInBlock_ = 0;
  bool opened_ = false;
  bool playing_ = false;
  bool loop_ = false;
  bool synchronous_ = false;
  bool soundStarted_ = false;
  bool videoRunning_ = false;
  std::atomic<bool> stopRequest_{false};
};

// Where full-screen movies (the logos, cutscenes) go on the 800 x 600 screen: a 600 x 300 movie
// is stretched to 800 x 400 at (0, 100), any other size is centred unscaled.
void PlaceOnScreen(MoviePlayer& player);
