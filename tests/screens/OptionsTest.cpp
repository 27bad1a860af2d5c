// The options screen on a fake game and renderer: the configuration shown at open, and what
// apply stores, changes on the display and writes, as a table of cases.

#include <gtest/gtest.h>

#include <cstring>

#include "MenuTestKit.h"
#include "RenderDX8/RenderDx8.h"
#include "RenderDX8/RendererGlobal.h"
#include "core/Config.h"
#include "screens/OptionsController.h"

namespace {

// A renderer that only answers what the options screen asks.
class OptionsRenderer : public RenderDx8 {
 public:
  uint16_t GetMultisampleMask() override { return mask; }
  bool SetDisplay(const DisplayDesc& desc) override {
    ++setDisplays;
    shown = desc;
    return setDisplayWorks;
  }
  // Changes nothing but the refresh rate, so a 75 in the configuration or VORN.ini shows that the
  // mode was looked up here.
  bool FindDisplayMode(DisplayDesc* desc, bool sameSizeOnly) override {
    sameSizeAsked = sameSizeOnly;
    desc->refreshRate = 75;
    return true;
  }

  // Bit n - 1 stands for n samples: 0x0A has bits 1 and 3 set, which offers 2 and 4.
  uint16_t mask = 0;
  int setDisplays = 0;
  bool setDisplayWorks = true;
  bool sameSizeAsked = false;
  DisplayDesc shown;
};

const char* const kAllOptions[] = {"subtitle", "noise",  "music", "speech", "color", "aliasing",
                                   "screen",   "tspeed", "level", "apply",  "cancel"};

class Options : public MenuTest {
 protected:
  // The configuration loaded here precedes any ini a test writes, so such a test has to call Load
  // again.
  void SetUp() override {
    MenuTest::SetUp();
    g_renderer = &renderer_;
    g_config = new Config;
    g_config->Load();
  }
  void TearDown() override {
    // The controller goes before the configuration and renderer it works on; it is null if a test
    // never called Open.
    if (options_ != nullptr) options_->Release();
    delete g_config;
    g_config = nullptr;
    g_renderer = nullptr;
    MenuTest::TearDown();
  }
  // A screen with every option widget but those named in `missing`.
  OptionsController& Open(const char* missing = "") {
    // Overwrites the pointer without releasing an earlier controller, so a caller that opens twice
    // must release the first itself.
    options_ = new OptionsController;
    for (const char* name : kAllOptions) {
      // Names go in one at a time so that one can be left out. The probe screen keeps controls
      // from earlier calls; a widget is absent only in that the new controller is never asked for
      // its name.
      if (std::strcmp(name, missing) != 0) screen_.Attach(*options_, {name});
    }
    screen_.Attach(*options_, {});
    screen_.logCommands = false;
    options_->OnOpen();
    Take();
    return *options_;
  }

  OptionsRenderer renderer_;
  OptionsController* options_ = nullptr;
};

TEST_F(Options, OpeningShowsTheConfiguration) {
  WriteIni(
      "[Display]\nFullScr=true\nFullDepth=16\n[ENGINE]\nAntiAliasing=3\n"
      "[GAME]\nTransSpeed=0.0033\nDifficult=Easy\nSubtitle=none\n");
  g_config->Load();
  // Has to be set before Open, since the number of aliasing choices is sent while opening.
  renderer_.mask = 0x0A;  // 2 and 4 samples
  Open();
  // None, 2 and 4 samples make three. The count travels in the pointer argument of command 2,
  // which the probe screen records per control.
  EXPECT_EQ(screen_.pointers[OptionsController::kAliasing][2], 3) << "three aliasing choices";
  EXPECT_EQ(screen_.Position(OptionsController::kAliasing), 0) << "AntiAliasing 3 is none";
  EXPECT_EQ(screen_.Position(OptionsController::kColor), 0) << "16 bits";
  EXPECT_EQ(screen_.Position(OptionsController::kScreen), 0) << "full screen";
  // The speeds 0.0033, 0.0066 and 0.0132 sit at positions 0, 1 and 2.
  EXPECT_EQ(screen_.Position(OptionsController::kTransSpeed), 0);
  EXPECT_EQ(screen_.Position(OptionsController::kLevel), 0);
  EXPECT_EQ(screen_.Position(OptionsController::kSubtitle), 1);
  EXPECT_TRUE(options_->SpotLight().IsStarted());
}

TEST_F(Options, ApplyStoresWhatTheWidgetsShowAndChangesTheDisplayOnlyWhenItMust) {
  struct Case {
    const char* name;
    const char* ini;
    const char* missing;
    // Positions set before apply: screen, color, aliasing.
    int screen, color, aliasing;
    bool setDisplayWorks;
    int setDisplays;
    bool fullScreen;
    int bits, samples;
    const char* written;  // a line VORN.ini holds afterwards
  };
  // Position 0 of the screen widget is full screen and 1 a window; position 0 of colour is 16 bits
  // and 1 is 32.
  const char* full = "[Display]\nFullScr=true\nFullDepth=32\n";
  const char* windowed = "[Display]\nFullScr=false\nFullDepth=16\n";
  // In a window, bits and samples are stored as 0. Going from a window to full screen gives 32
  // bits and no samples, although the row sets 16 bits and aliasing position 2. The second row
  // looks for "True" with a capital, which its ini does not contain, so only a write by apply can
  // have put it there.
  const Case cases[] = {
      {"aliasing position 3 stores 8", full, "", 0, 1, 3, true, 1, true, 32, 8, "AntiAliasing=8"},
      {"nothing display-related changed", full, "", 0, 1, 0, true, 0, true, 32, 0, "FullScr=True"},
      {"to 16 bits", full, "", 0, 0, 0, true, 1, true, 16, 0, "FullDepth=16"},
      {"windowed to full screen ignores colour and aliasing", windowed, "", 0, 0, 2, true, 1, true,
       32, 0, "DesiredRefreshRate=75"},
      {"full screen to a window", full, "", 1, 0, 3, true, 1, false, 0, 0, "FullDepth=32"},
      {"a failing SetDisplay is written all the same", full, "", 1, 1, 0, false, 1, false, 0, 0,
       "FullScr=false"},
      {"windowed ignores colour and aliasing", windowed, "", 1, 1, 3, true, 0, false, 0, 0,
       "AntiAliasing=0"},
      {"no screen widget keeps the mode", windowed, "screen", 0, 1, 3, true, 0, false, 0, 0,
       "FullScr=false"},
      {"no aliasing widget keeps the samples",
       "[Display]\nFullScr=true\n[ENGINE]\nAntiAliasing=4\n", "aliasing", 0, 1, 0, true, 0, true,
       32, 4, "AntiAliasing=4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteIni(c.ini);
    // Loading comes before Open because the widgets take their first positions from the
    // configuration.
    g_config->Load();
    renderer_.setDisplays = 0;
    renderer_.setDisplayWorks = c.setDisplayWorks;
    if (options_ != nullptr) options_->Release();
    Open(c.missing);
    // SetPosition would create an entry for a control that was left out, so it is skipped for that
    // one.
    if (std::strcmp(c.missing, "screen") != 0)
      screen_.SetPosition(OptionsController::kScreen, c.screen);
    screen_.SetPosition(OptionsController::kColor, c.color);
    if (std::strcmp(c.missing, "aliasing") != 0) {
      screen_.SetPosition(OptionsController::kAliasing, c.aliasing);
    }
    options_->OnCommand(OptionsController::kApply, 0);
    EXPECT_EQ(renderer_.setDisplays, c.setDisplays);
    EXPECT_EQ(g_config->fullScreen, c.fullScreen);
    EXPECT_EQ(g_config->display.bitsPerPixel, c.bits);
    EXPECT_EQ(g_config->display.multisampleType, c.samples);
    // Checks the file on disk, not the configuration in memory, and prints the whole file when the
    // line is not found.
    EXPECT_NE(dir_.Read("VORN.ini").find(c.written), std::string::npos) << dir_.Read("VORN.ini");
    // Texts are reloaded before the screen closes, in every case, even when SetDisplay failed.
    EXPECT_EQ(Take(), "ReloadTexts() | PopScreen()");
  }
  // Holds the argument of the last mode lookup made in the loop.
  EXPECT_TRUE(renderer_.sameSizeAsked);
}

TEST_F(Options, ApplyStoresSpeedDifficultyAndSubtitlesAndCancelStoresNothing) {
  WriteIni("[GAME]\nTransSpeed=0.0066\nDifficult=Normal\nSubtitle=de\n");
  g_config->Load();
  Open();
  EXPECT_EQ(screen_.Position(OptionsController::kTransSpeed), 1);
  EXPECT_EQ(screen_.Position(OptionsController::kLevel), 1);
  EXPECT_EQ(screen_.Position(OptionsController::kSubtitle), 0);
  screen_.SetPosition(OptionsController::kTransSpeed, 2);
  screen_.SetPosition(OptionsController::kLevel, 0);
  screen_.SetPosition(OptionsController::kSubtitle, 1);
  // The widgets already differ from the configuration here, so cancel has something to discard.
  options_->OnCommand(OptionsController::kCancel, 0);
  EXPECT_EQ(Take(), "PopScreen()");
  EXPECT_FLOAT_EQ(g_config->transSpeed, 0.0066f);
  EXPECT_EQ(dir_.Read("VORN.ini").find("Subtitle=none"), std::string::npos);

  // PopScreen is only logged by the probe screen, so the same controller is still open and the
  // widgets still hold the positions that cancel ignored.
  options_->OnCommand(OptionsController::kApply, 0);
  // Compared exactly, while the speed read from the ini text above is compared with a tolerance.
  EXPECT_EQ(g_config->transSpeed, 0.0132f);
  EXPECT_EQ(g_config->difficulty, 0);
  EXPECT_STREQ(g_config->subtitle, "none");
  const std::string ini = dir_.Read("VORN.ini");
  EXPECT_NE(ini.find("Subtitle=none"), std::string::npos);
  EXPECT_NE(ini.find("Difficult=Easy"), std::string::npos);
  EXPECT_NE(ini.find("TransSpeed=0.013200"), std::string::npos);

  // A position outside the speeds keeps the speed.
  screen_.SetPosition(OptionsController::kTransSpeed, 7);
  // Calls Apply directly; position 7 is beyond the three speeds, so 0.0132 from the apply before
  // stays.
  options_->Apply();
  EXPECT_EQ(g_config->transSpeed, 0.0132f);
}

TEST_F(Options, TheButtonsLightTheSpotAndTheOptionWidgetsDoNot) {
  Open();
  options_->OnCommand(OptionsController::kApply, 1);
  EXPECT_TRUE(options_->SpotLight().IsOn());
  // Leaving cancel puts out the light that apply lit: the buttons share one spot.
  options_->OnCommand(OptionsController::kCancel, 2);
  EXPECT_FALSE(options_->SpotLight().IsOn());
  options_->OnCommand(OptionsController::kNoise, 1);
  // A press on an option widget calls neither game nor screen; its position is read only on apply.
  options_->OnCommand(OptionsController::kNoise, 0);
  EXPECT_FALSE(options_->SpotLight().IsOn());
  EXPECT_EQ(Take(), "");
}

}  // namespace
