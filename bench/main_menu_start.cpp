// From the game's start, logos skipped, to the first frame of the main menu on the built
// sample Data (a copy in a temporary program folder), against reading and decoding the
// pictures that frame shows, in the same run. The start is what the shell does after the
// logos: the file system with the system package, the languages and the episode, the Game's
// Init (levels, messages, cursors, both screen sets) and its first frame. Drawing goes to the
// recording device (no GPU), and there is no sound device. Goal: the first frame within 1.0 s.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "BenchRenderer.h"
#include "BenchTime.h"
#include "SampleData.h"
#include "graphics/ResourceManager.h"
#include "graphics/TiledImage.h"
#include "platform/Paths.h"
#include "world/Game.h"

namespace {

constexpr int kRounds = 5;

// What the first main-menu frame shows: the title picture and the four buttons, the resume
// button greyed without an autosave.
const char* const kShown[] = {"system\\screens\\title.kim", "system\\screens\\new_up.kim",
                              "system\\screens\\resume_off.kim", "system\\screens\\options_up.kim",
                              "system\\screens\\quit_up.kim"};

void Frame(Game& game) {
  g_renderer->BeginScene();
  game.Update();
  g_renderer->EndScene();
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const std::string data = argc > 1 ? argv[1] : platform::ProgramFolder() + "../Data";
  if (!fs::is_regular_file(data + "/System/system.kfl")) {
    std::printf("main_menu_start: no built sample Data at %s\n", data.c_str());
    return 1;
  }
  const fs::path folder =
      fs::temp_directory_path() / ("vorn_menu_bench_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  fs::copy(data, folder / "Data", fs::copy_options::recursive);
  fs::remove_all(folder / "Data" / "Save");
  platform::SetProgramFolder(folder.string() + "/");
  platform::InvalidatePathCache();

  platform::RecordingGfx gfx;
  RenderDx8* renderer = StartBenchRenderer(gfx, "main_menu_start");
  if (renderer == nullptr) return 1;

  double start = 1e30;
  double shown = 1e30;
  for (int round = 0; round < kRounds; ++round) {
    // Each round from a cold resource manager, as the program starts.
    CreateResourceManager();
    start = std::min(start, Ms([] {
      StartSampleData();
      Game game;
      if (game.Init("game.xml")) Frame(game);
    }));
    StopSampleData();
    ReleaseResourceManager();

    CreateResourceManager();
    StartSampleData();
    shown = std::min(shown, Ms([] {
      for (const char* file : kShown) {
        TiledImage image;
        image.Load(file);
        image.Upload(true);
      }
    }));
    StopSampleData();
    ReleaseResourceManager();
  }

  std::printf("main_menu_start: sample Data, best of %d rounds\n", kRounds);
  std::printf("  start to the first main-menu frame:        %8.3f ms\n", start);
  std::printf("  reading and decoding what that frame shows: %8.3f ms\n", shown);
  std::printf("  ratio start / shown: %.2f; goal: first frame within 1000 ms: %s\n",
              start / shown, start <= 1000.0 ? "met" : "NOT met");

  StopBenchRenderer(renderer);
  fs::remove_all(folder);
  return 0;
}
