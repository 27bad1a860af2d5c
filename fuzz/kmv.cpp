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

#include "QuietSound.h"
#include "movie/MoviePlayer.h"
#include "platform/Clock.h"

namespace {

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
