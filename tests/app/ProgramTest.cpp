// The real program on the sample Data: it opens its window, shows the first logo movie, and
// quits cleanly when the window is closed, leaving VORN.ini behind.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "AppTestKit.h"
#include "app/Application.h"
#include "app/GameWindow.h"
#include "platform/Window.h"
#include "platform/WindowClass.h"

namespace {

using namespace platform;

const std::string kBuildDir = VORN_TEST_BINARY_DIR;

// The real renderer; after its first frame it looks at the window and closes it the way the
// desktop would, twice.
class ClosingRenderer : public RenderDx8 {
 public:
  void Present() override {
    RenderDx8::Present();
    if (++presents != 1) return;
    shown = IsWindowShown(g_gameWindow->handle);
    active = g_gameWindow->active;
    GetClientRect(g_gameWindow->handle, &clientX, &clientY, &clientWidth, &clientHeight);
    device()->ReadPresented(50, 300, 1, 1, &logo);
    device()->ReadPresented(400, 50, 1, 1, &above);
    PushCloseEvent(g_gameWindow->handle);
    PushCloseEvent(g_gameWindow->handle);
  }

  static inline int presents = 0;
  static inline bool shown = false;
  static inline bool active = false;
  static inline int clientX = 0, clientY = 0, clientWidth = 0, clientHeight = 0;
  static inline GfxColor logo = 0x12345678u;
  static inline GfxColor above = 0x12345678u;
};

struct RealEngine : EngineFactory {
  RenderDx8* CreateRenderer(const char*) override { return new ClosingRenderer; }
};

class Program : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    if (!VideoAvailable()) GTEST_SKIP() << "no display";
    std::filesystem::create_directory_symlink(kBuildDir + "/Data", dir_.File("Data"));
  }
};

TEST_F(Program, OpensACentredWindowShowsThePublisherLogoAndQuitsOnClose) {
  WriteIni("[Display]\nFullScr=false\n");
  RealEngine engine;
  Application application(&engine);
  EXPECT_EQ(application.Run(), 0);

  // The frame after the one that saw the close requests ends the program; the second close
  // changed nothing.
  EXPECT_EQ(ClosingRenderer::presents, 2);
  EXPECT_TRUE(ClosingRenderer::shown);
  EXPECT_TRUE(ClosingRenderer::active) << "a shown window is active without a window manager";
  EXPECT_EQ(ClosingRenderer::clientWidth, 800);
  EXPECT_EQ(ClosingRenderer::clientHeight, 600);
  const int screenWidth = GetSystemMetric(kSmCxScreen);
  const int screenHeight = GetSystemMetric(kSmCyScreen);
  EXPECT_EQ(ClosingRenderer::clientX + 400, screenWidth / 2);
  // The whole window, title bar included, is centred; its client area sits lower by half
  // the caption.
  EXPECT_NEAR(ClosingRenderer::clientY + 300, screenHeight / 2, GetSystemMetric(kSmCyCaption));
  // The publisher's blue field fills the middle of the screen, black above it.
  EXPECT_GT(ClosingRenderer::logo & 0xFFu, 0x60u) << std::hex << ClosingRenderer::logo;
  EXPECT_LT(ClosingRenderer::logo >> 16 & 0xFFu, 0x40u) << std::hex << ClosingRenderer::logo;
  EXPECT_EQ(ClosingRenderer::above & 0x00FFFFFFu, 0u);

  const std::string ini = dir_.Read("VORN.ini");
  EXPECT_NE(ini.find("FullScr=false"), std::string::npos) << ini;
  EXPECT_NE(ini.find("[GAME]"), std::string::npos) << ini;
  // The sound manager writes its volumes just before the configuration is saved.
  EXPECT_NE(ini.find("[SOUND]"), std::string::npos) << ini;
}

bool OnPath(const char* command) {
  return std::system(("command -v " + std::string(command) + " >/dev/null 2>&1").c_str()) == 0;
}

// The program itself, in a virtual X server of its own (so its window is the only "VORN"), is
// closed by a termination request once its window is up.
TEST(ProgramBinary, StartsOnTheSampleDataShowsItsWindowAndQuitsOnRequest) {
  if (!OnPath("xvfb-run") || !OnPath("xwininfo")) GTEST_SKIP() << "needs xvfb-run and xwininfo";
  TempDir dir;
  std::filesystem::copy_file(kBuildDir + "/vorn", dir.File("vorn"));
  std::filesystem::permissions(dir.File("vorn"), std::filesystem::perms::owner_exec,
                               std::filesystem::perm_options::add);
  std::filesystem::create_directory_symlink(kBuildDir + "/Data", dir.File("Data"));
  const std::string script =
      "cd '" + dir.Path() +
      "' && SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1024x768x24' "
      "sh -c './vorn & pid=$!; i=0; "
      "until xwininfo -name VORN 2>/dev/null | grep -q IsViewable; do "
      "  i=$((i+1)); [ $i -gt 300 ] && break; sleep 0.1; done; "
      "xwininfo -name VORN > window.txt 2>&1; kill -TERM $pid; wait $pid; echo $? > exit.txt'";
  ASSERT_EQ(std::system(script.c_str()), 0);
  const std::string window = dir.Read("window.txt");
  EXPECT_NE(window.find("IsViewable"), std::string::npos) << window;
  EXPECT_NE(window.find("Width: 800"), std::string::npos) << window;
  EXPECT_NE(window.find("Height: 600"), std::string::npos) << window;
  EXPECT_EQ(dir.Read("exit.txt"), "0\n");
  const std::string ini = dir.Read("VORN.ini");
  EXPECT_NE(ini.find("[Display]"), std::string::npos) << ini;
  EXPECT_NE(ini.find("Subtitle=none"), std::string::npos) << ini;
}

// Without a display the program neither runs unseen nor ends quietly: it says why and fails.
TEST(ProgramBinary, WithoutADisplaySaysSoAndFails) {
  TempDir dir;
  std::filesystem::copy_file(kBuildDir + "/vorn", dir.File("vorn"));
  std::filesystem::permissions(dir.File("vorn"), std::filesystem::perms::owner_exec,
                               std::filesystem::perm_options::add);
  std::filesystem::create_directory_symlink(kBuildDir + "/Data", dir.File("Data"));
  const std::string script = "cd '" + dir.Path() +
                             "' && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "
                             "SDL_AUDIODRIVER=dummy timeout 60 ./vorn 2> said.txt; "
                             "echo $? > exit.txt";
  ASSERT_EQ(std::system(script.c_str()), 0);
  EXPECT_EQ(dir.Read("exit.txt"), "1\n");
  const std::string said = dir.Read("said.txt");
  EXPECT_NE(said.find("vorn: The game window could not be opened: there is no display"),
            std::string::npos)
      << said;
  EXPECT_NE(dir.Read("VORN.ini").find("[Display]"), std::string::npos);
}

}  // namespace
