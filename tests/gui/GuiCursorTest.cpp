// The GUI's side of cursors and hints: the cursor drawn at the pointer only inside the
// viewport, screens ignoring the mouse while it is inactive and setting the hovered control's
// cursor, and the hint box at the last pointer position in the hints file's font.

#include <gtest/gtest.h>

#include <cstring>

#include "../graphics/ImageTestKit.h"
#include "GuiTestKit.h"
#include "gui/CursorManager.h"

namespace {

// Checks on a recording device where the cursor and the hint box are drawn and which cursor a
// screen chooses. The fixture starts an 800 by 600 recording renderer, publishes it as g_renderer,
// and loads two cursors with different hotspots. The tests then move the pointer through the
// scripted input or through the screen and read positions from the recorded vertices. The renderer
// has to exist before the resource manager and the cursors, and tear-down undoes this in reverse.
class GuiCursor : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    gfx_.config.modes = {platform::GfxDisplayMode{800, 600, 60, platform::kGfxFmtX8R8G8B8}};
    ASSERT_TRUE(StartRecordingRenderer(gfx_, &renderer_, RecordingDisplay()));
    g_renderer = renderer_;
    ASSERT_NE(CreateResourceManager(), nullptr);
    renderer_->BeginScene();
    WriteData("cursors/a.kim", SolidKim(16, 16, 0, 0, 255));
    WriteData("cursors/b.kim", SolidKim(16, 16, 255, 0, 0));
    WriteData("cursors/cursors.xml",
              "<cursors><cursor hotspot=\"2,3\" image=\"a.kim\"/>"
              "<cursor hotspot=\"8,8\" image=\"b.kim\"/></cursors>");
    cursors_ = new CursorManager;
    ASSERT_TRUE(cursors_->Load("cursors\\cursors.xml"));
  }
  void TearDown() override {
    delete cursors_;
    renderer_->EndScene();
    ReleaseResourceManager();
    g_renderer = nullptr;
    ReleaseRenderer(renderer_);
    GuiTest::TearDown();
  }
  // The recorded vertices are raw bytes that start with the first vertex's x and y, so two floats
  // copied from the front give the top left corner.
  std::pair<float, float> Corner(const platform::RecordedDraw& draw) {
    float xy[2] = {};
    std::memcpy(xy, draw.vertices.data(), sizeof(xy));
    return {xy[0], xy[1]};
  }

  platform::RecordingGfx gfx_;
  RenderDx8* renderer_ = nullptr;
  CursorManager* cursors_ = nullptr;
};

TEST_F(GuiCursor, TheCursorIsDrawnAtThePointerOnlyInsideTheViewport) {
  struct Case {
    int x, y;
    bool drawn;
  };
  // The last pixel inside the 800 by 600 viewport is (799, 599); x = 800, y = 600 and x = -1 are
  // each just outside it.
  const Case cases[] = {{100, 100, true}, {0, 0, true},     {799, 599, true},
                        {800, 10, false}, {10, 600, false}, {-1, 10, false}};
  for (const Case& c : cases) {
    gfx_.draws.clear();
    input_.x = c.x;
    input_.y = c.y;
    gui_->DrawCursor();
    ASSERT_EQ(gfx_.draws.size(), c.drawn ? 1u : 0u) << c.x << ", " << c.y;
    if (c.drawn) {
      // Cursor 0 has the hotspot (2, 3), so a pointer at (100, 100) puts the image at (98, 97),
      // and one at (0, 0) puts it partly off the screen.
      EXPECT_EQ(Corner(gfx_.draws[0]), std::make_pair(c.x - 2.0f, c.y - 3.0f));
    }
  }
}

TEST_F(GuiCursor, ScreensSetTheHoveredControlsCursorAndIgnoreAnInactiveMouse) {
  Screen& screen =
      LoadScreen("<screen size=\"800,600\"><probe id=\"c1\" pos=\"10,10\" size=\"50,50\" "
                 "cursor=\"1\"/></screen>");
  // The point (20, 20) is inside the probe, so a null hover can come only from the inactive mouse.
  cursors_->mouseActive = false;
  screen.OnMouseMove(20, 20);
  EXPECT_EQ(screen.Hovered(), nullptr);
  EXPECT_EQ(cursors_->CurrentIndex(), 0);
  cursors_->mouseActive = true;
  screen.OnMouseMove(20, 20);
  EXPECT_NE(screen.Hovered(), nullptr);
  EXPECT_EQ(cursors_->CurrentIndex(), 1);
  screen.OnMouseMove(300, 300);
  EXPECT_EQ(cursors_->CurrentIndex(), 0);
}

TEST_F(GuiCursor, TheHintBoxFollowsThePointerInTheHintsFilesFont) {
  Screen& screen = LoadScreen("<screen size=\"800,600\"><probe id=\"c1\"/></screen>");
  EXPECT_EQ(screen.Hint().FontIndex(), 0);
  WriteData("screens/hints.xml", "<hints><font id=\"4\"/></hints>");
  screen.LoadHints("screens\\hints.xml");
  EXPECT_EQ(screen.Hint().FontIndex(), 4);
  screen.OnMouseMove(300, 200);
  gfx_.draws.clear();
  // An array and not a literal, because DrawHint replaces the "@" in the caller's own bytes.
  char text[] = "a hint @ here";
  screen.DrawHint(text);
  EXPECT_EQ(std::strchr(text, '@'), nullptr);
  ASSERT_EQ(gfx_.draws.size(), 1u) << "the box; no font, no lines";
  // The box sits 16 right of the pointer and 32 below it: 300 + 16 and 200 + 32.
  EXPECT_EQ(Corner(gfx_.draws[0]), std::make_pair(316.0f, 232.0f));
}

}  // namespace
