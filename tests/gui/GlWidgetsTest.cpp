// Widgets drawn on the GL back end and read back: a button's focus image under the pointer,
// labels aligned right and centred, a half-transparent plane over white, a save slot's
// thumbnail and an option bar. Skipped where no display can be opened.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../graphics/GlResourceTest.h"
#include "FontTestKit.h"
#include "GuiTestKit.h"
#include "TempDir.h"
#include "core/Bitmap.h"
#include "gui/ASlotControl.h"
#include "gui/FontManager.h"
#include "gui/Gui.h"
#include "gui/ScreenManager.h"
#include "gui/WidgetKinds.h"

namespace {

// Draws real widgets on the GL device and compares the pixels read back. SetUp puts a blue and a
// green picture into a temporary Data folder; Make builds a single widget from a piece of XML, and
// Frame draws it in the GUI's 2D state for Screen to read. The button test instead goes through a
// screen set, as it needs the GUI to pass on the pointer.
class GlWidgets : public GlResourceTest {
 protected:
  void SetUp() override {
    GlResourceTest::SetUp();
    // A skip or fatal failure in the base SetUp returns only from that function, so it has to be
    // checked before going on.
    if (IsSkipped() || HasFatalFailure()) return;
    // Make loads its widgets from the gui folder, while a screen's pictures are looked for beside
    // its XML in screens, so both get the two files.
    for (const char* folder : {"gui/", "screens/"}) {
      // The colour arguments run blue, green, red: 255, 0, 0 is blue.
      data_.Write(std::string(folder) + "blue.kim", SolidKim(32, 32, 255, 0, 0));
      data_.Write(std::string(folder) + "green.kim", SolidKim(32, 32, 0, 255, 0));
    }
    folder_ = std::make_unique<DataFolder>(data_.Path());
    gui_ = std::make_unique<Gui>();
    gui_->SetViewport(0, 0, Gui::kWidth, Gui::kHeight, &input_);
  }
  void TearDown() override {
    // The widget and the screen set go while the GUI and its fonts still exist, and the base
    // fixture with the renderer comes last.
    widget_.reset();
    if (set_ != nullptr) set_->Release();
    set_ = nullptr;
    gui_.reset();  // and the fonts
    folder_.reset();
    GlResourceTest::TearDown();
  }

  // Cleared to the grey level, the GUI's 2D state, the drawing, then the scene ends.
  template <typename Scene>
  void Frame(float grey, Scene scene) {
    renderer_->CheckDevice();
    renderer_->ClearColor(grey, grey, grey);
    renderer_->BeginScene();
    gui_->Begin2D();
    scene();
    renderer_->EndScene();
  }
  Control& Make(const char* kind, const std::string& xml, int x, int y, int w, int h) {
    document_.Clear();
    document_.Parse(xml.c_str());
    // The kind must be a registered one, as the maker is called without a check. The widget of a
    // former Make is destroyed here, so references to it end with the next call.
    widget_.reset(FindWidgetKind(kind)(x, y, w, h, 1, nullptr));
    widget_->Load(XmlElement(document_.RootElement()), "gui\\");
    widget_->Activate();
    return *widget_;
  }
  void LoadTestFont() {
    data_.Write("fonts/test.kfn", EncodeFont(TestFontSource()));
    data_.Write("fonts/list.xml", "<fonts><font file=\"test.kfn\"/></fonts>");
    ASSERT_TRUE(gui_->LoadFonts("fonts\\list.xml"));
  }
  // The first and last column of the band whose red exceeds 20; -1s when none does.
  std::pair<int, int> LitColumns(int y, int height) {
    int first = -1, last = -1;
    for (int x = 0; x < Gui::kWidth; ++x) {
      for (int r = 0; r < height; ++r) {
        if (Screen(x, y + r)[0] <= 20) continue;
        if (first < 0) first = x;
        last = x;
        // One lit row is enough for a column to count.
        break;
      }
    }
    return {first, last};
  }

  TempDir data_;
  std::unique_ptr<DataFolder> folder_;
  std::unique_ptr<Gui> gui_;
  ScriptedInput input_;
  ProbeFactory factory_;
  ScreenManager* set_ = nullptr;
  TiXmlDocument document_;
  std::unique_ptr<Control> widget_;
};

TEST_F(GlWidgets, AButtonShowsItsFocusImageWhileThePointerIsOverIt) {
  data_.Write("screens/list.xml", "<screens><screen name=\"s\" file=\"s.xml\"/></screens>");
  data_.Write("screens/s.xml",
              "<screen pos=\"0,0\" size=\"800,600\"><button id=\"c1\" pos=\"300,200\"><image "
              "type=\"up\" src=\"blue.kim\"/>"
              "<image type=\"focus\" src=\"green.kim\"/></button></screen>");
  // The list and the screen were written after SetUp opened the folder, so paths remembered from
  // before are dropped first.
  platform::InvalidatePathCache();
  set_ = new ScreenManager(&input_);
  ASSERT_TRUE(set_->Load("screens\\list.xml", factory_));
  gui_->activeSet = set_;
  set_->PushScreen("s");
  input_.x = 10;
  input_.y = 10;
  // Update both follows the pointer and draws the active set, so no separate Draw is needed.
  Frame(0.0f, [&] { gui_->Update(); });
  // The button covers 300 to 331 across and 200 to 231 down, so (316, 216) is near its middle,
  // (331, 231) its last pixel and 333 already outside.
  EXPECT_TRUE(Near(Screen(316, 216), 0, 0, 255, 2)) << "up";
  input_.x = 316;
  input_.y = 216;
  Frame(0.0f, [&] { gui_->Update(); });
  EXPECT_TRUE(Near(Screen(316, 216), 0, 255, 0, 2)) << "focus under the pointer";
  EXPECT_TRUE(Near(Screen(331, 231), 0, 255, 0, 2));
  EXPECT_TRUE(Near(Screen(333, 216), 0, 0, 0, 2)) << "beside the button";
  input_.x = 500;
  Frame(0.0f, [&] { gui_->Update(); });
  EXPECT_TRUE(Near(Screen(316, 216), 0, 0, 255, 2)) << "up again once the pointer left";
  // TearDown releases the set before the GUI, which must not keep pointing at it.
  gui_->activeSet = nullptr;
}

TEST_F(GlWidgets, LabelsAlignedRightAndCentredLightTheirColumns) {
  LoadTestFont();
  // An assertion that fails inside LoadTestFont leaves only that helper, so the test checks for it
  // here.
  ASSERT_FALSE(HasFatalFailure());
  const int w = g_fontManager->GetFont(0)->TextWidth("word");
  // The label spans columns 100 to 399. The word is 7 + 4 + 7 + 3 = 21 pixels wide, so aligned
  // right it lights 379 to 399, and centred 239 to 259, as 279 / 2 rounds down to 139.
  const struct {
    const char* align;
    int first, last;
  } cases[] = {{"right", 400 - w, 399},
               {"center", 100 + (300 - w) / 2, 100 + (300 - w) / 2 + w - 1}};
  for (const auto& c : cases) {
    Control& label = Make("statictext",
                          std::string("<statictext><properties text=\"word\" align=\"") + c.align +
                              "\"/></statictext>",
                          100, 100, 300, 20);
    Frame(0.0f, [&] { label.Draw(); });
    const auto [first, last] = LitColumns(100, kTestCellHeight);
    EXPECT_EQ(first, c.first) << c.align;
    EXPECT_EQ(last, c.last) << c.align;
  }
}

TEST_F(GlWidgets, AHalfTransparentBlackPlaneHalvesWhite) {
  Control& plane = Make("plane", "<plane><color rgba=\"0,0,0,128\"/></plane>", 50, 60, 100, 80);
  Frame(1.0f, [&] { plane.Draw(); });
  // An alpha of 128 leaves 127/255 of the white, which is 127 and within the tolerance of 1.
  EXPECT_TRUE(Near(Screen(100, 100), 128, 128, 128, 1));
  EXPECT_TRUE(Near(Screen(50, 60), 128, 128, 128, 1));
  EXPECT_TRUE(Near(Screen(160, 100), 255, 255, 255, 0)) << "outside the plane";
}

TEST_F(GlWidgets, ASaveSlotsThumbnailSitsOnePixelUpAndLeftOfTheSlot) {
  Control& slot = Make("aslot", "<aslot/>", 200, 100, 150, 150);
  Bitmap picture;
  ASSERT_TRUE(picture.Create(16, 8, 24));
  FillSolid(picture, 0, 0, 255);
  SlotRecord record;
  record.picture = &picture;
  // The record travels as a pointer inside the integer argument, so it has to be alive during the
  // call.
  slot.Command(0, 0, reinterpret_cast<intptr_t>(&record));
  Frame(0.0f, [&] { slot.Draw(); });
  // The slot is at (200, 100), so the 16 x 8 picture covers 199 to 214 across and 99 to 106 down.
  // The four black checks that follow sit one pixel outside each edge.
  EXPECT_TRUE(Near(Screen(199, 99), 255, 0, 0, 2)) << "the thumbnail's top-left corner";
  EXPECT_TRUE(Near(Screen(214, 106), 255, 0, 0, 2)) << "its bottom-right corner";
  EXPECT_TRUE(Near(Screen(198, 99), 0, 0, 0, 2));
  EXPECT_TRUE(Near(Screen(199, 98), 0, 0, 0, 2));
  EXPECT_TRUE(Near(Screen(215, 106), 0, 0, 0, 2));
  EXPECT_TRUE(Near(Screen(214, 107), 0, 0, 0, 2));
  slot.Deactivate();
}

TEST_F(GlWidgets, AnARangeLightsEveryOptionUpToTheSelection) {
  std::string options;
  for (int i = 0; i < 5; ++i) {
    // Options start 40 pixels apart and are 32 wide, so there is a gap between them and option i
    // has its middle at 116 + 40 * i.
    options += "<image normal=\"blue.kim\" hi=\"green.kim\" pos=\"" + std::to_string(100 + 40 * i) +
               ",300\"/>";
  }
  Control& bar = Make("arange", "<arange>" + options + "</arange>", 0, 0, 0, 0);
  // Selects option 2, which lights 0, 1 and 2 in green and leaves 3 and 4 blue.
  bar.Command(0, 2, 0);
  Frame(0.0f, [&] { bar.Draw(); });
  for (int i = 0; i < 5; ++i) {
    const bool hi = i <= 2;
    EXPECT_TRUE(Near(Screen(116 + 40 * i, 316), 0, hi ? 255 : 0, hi ? 0 : 255, 2)) << i;
  }
  bar.Deactivate();
}

}  // namespace
