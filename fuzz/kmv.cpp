// .kmv playing on arbitrary bytes: the movie is written to a file (the player reads movies as
// plain files), opened, started and updated frame by frame with the real decoder and reader
// thread, looping and not, on a clock that each wait moves on instead of sleeping. The
// soundtrack is accepted as long as it has a byte.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>

#include "audio/Sound.h"
#include "movie/MoviePlayer.h"
#include "platform/Clock.h"

namespace {

class QuietSound : public Sound {
 public:
  QuietSound() : Sound(nullptr) {}
  int LoadFromStream(Stream* stream) override { return stream->Size() > 0 ? 0 : 1; }
  int LoadFromSource(PcmSource* source) override {
    delete source;
    return 0;
  }
  void Unload() override { playing_ = false; }
  void Play(bool) override { playing_ = true; }
  void Stop() override { playing_ = false; }
  void Resume() override {}
  bool IsPlaying() override { return playing_; }
  bool IsActive() override { return playing_; }
  float GetLength() override { return 0.0f; }
  void SetPanning(int) override {}

 private:
  bool playing_ = false;
};

platform::ManualTimeSource g_clock;

class FastPlayer : public MoviePlayer {
 public:
  using MoviePlayer::MoviePlayer;
  ~FastPlayer() override { Close(); }

 protected:
  void Sleep(uint32_t ms) override {
    g_clock.AdvanceMs(ms);
    std::this_thread::yield();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Pictures of up to 16383 x 16383 are legal and take gigabytes in the decoder: keep the
  // fuzzer to a million pixels so that it stays within its memory limit.
  if (size >= 9 && static_cast<size_t>(data[5] | data[6] << 8) * (data[7] | data[8] << 8) >
                       (size_t{1} << 20)) {
    return 0;
  }
  static const std::string path = "/tmp/fuzz-kmv-" + std::to_string(getpid()) + ".kmv";
  platform::SetTimeSource(&g_clock);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  QuietSound sound;
  for (const bool loop : {false, true}) {
    FastPlayer player(&sound, /*lowQuality=*/loop);
    if (!player.Open(path.c_str())) break;
    player.Start(loop, !loop);
    for (int i = 0; i < 40 && player.IsPlaying(); ++i) {
      player.Update();
      if (i % 7 == 3) g_clock.AdvanceMs(300);
    }
    player.Close();
  }
  std::remove(path.c_str());
  return 0;
}
