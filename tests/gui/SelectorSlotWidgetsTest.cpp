// The adventure widgets that show pictures in slots: option rows (aselect, arange) on the
// selector base, the save-game slots, the inventory slot with its shared action icon, and the
// horizontal slider.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "WidgetTestKit.h"
#include "core/Bitmap.h"
#include "graphics/TiledImage.h"
#include "gui/AInvSlotControl.h"
#include "gui/ARangeControl.h"
#include "gui/AScrollControl.h"
#include "gui/ASelectControl.h"
#include "gui/ASlot2Control.h"
#include "gui/ASlotControl.h"
#include "gui/CursorManager.h"

namespace {

using Log = std::vector<std::string>;

// A draw's first quad: its top-left corner, its height and its colour.
struct DrawnQuad {
  float x, y, height;
  uint32_t color;
};

// The tests build widgets from small XML elements, send them numbered commands and pointer events,
// and check the results in three places: the widget's own state, the draws recorded in gfx_, and
// the sounds and commands noted in reports_. Draws add up over a test, so a check takes
// gfx_.draws.size() first and looks at what was added after it. Commands take screen positions out
// of play, while pointer events carry positions local to the widget and HitTest takes screen
// positions.
class SlotWidgets : public Widgets {
 protected:
  void SetUp() override {
    Widgets::SetUp();
    LoadTestFonts(8);
    // The normal and highlighted pictures differ in height as well as colour, and the 40 by 30
    // size of the normal one sets the option rectangles checked below.
    data_.Write("gui/n.kim", SolidKim(40, 30, 0, 0, 200));
    data_.Write("gui/h.kim", SolidKim(40, 10, 0, 200, 0));
    // One tile each, told apart by their heights.
    data_.Write("gui/n32.kim", SolidKim(32, 32, 0, 0, 200));
    data_.Write("gui/h32.kim", SolidKim(32, 16, 0, 200, 0));
  }
  // The textured quads drawn since the draw `from`.
  std::vector<DrawnQuad> QuadsFrom(size_t from) const {
    std::vector<DrawnQuad> out;
    for (size_t i = from; i < gfx_.draws.size(); ++i) {
      const platform::RecordedDraw& draw = gfx_.draws[i];
      // Draws with another vertex layout, such as the tooltip's box, and draws of fewer than four
      // vertices are passed over. A line of text counts once, by its first quad.
      if (draw.stride != static_cast<int>(sizeof(QuadVertex)) ||
          draw.vertices.size() < 4 * sizeof(QuadVertex))
        continue;
      QuadVertex v[4];
      std::memcpy(v, draw.vertices.data(), sizeof v);
      // Vertex 0 is the top-left corner and vertex 2 lies on the bottom edge, so their y
      // difference is the height.
      out.push_back({v[0].x, v[0].y, v[2].y - v[0].y, v[0].color});
    }
    return out;
  }
  static std::string Options(int count) {
    std::string xml;
    for (int i = 0; i < count; ++i) {
      // Options stand 50 apart from x 100 on, all at y 50: three of them start at 100, 150 and
      // 200.
      xml += "<image normal=\"n32.kim\" hi=\"h32.kim\" pos=\"" + std::to_string(100 + 50 * i) +
             ",50\"/>";
    }
    return xml;
  }
};

TEST_F(SlotWidgets, ASelectorSpansItsOptionsAndOnlyActiveOptionsTakeThePointer) {
  auto& row = Make<ASelectControl>(
      "aselect",
      "<aselect><image normal=\"n.kim\" hi=\"h.kim\" pos=\"100,50\"/><sound id=\"6\"/>"
      "<image normal=\"n.kim\" hi=\"h.kim\" pos=\"200,50\"/></aselect>",
      7, 9);
  // The row is the box around its options: the first starts at 100,50 and the second ends at 200 +
  // 40 = 240 and 50 + 30 = 80. The 7,9 given to Make leaves no trace.
  EXPECT_EQ(row.left, 100) << "the element's own position is not used";
  EXPECT_EQ(row.right, 240);
  EXPECT_EQ(row.top, 50);
  EXPECT_EQ(row.bottom, 80);
  EXPECT_EQ(row.width, 140);
  EXPECT_TRUE(row.HitTest(240, 80)) << "edges included";
  EXPECT_FALSE(row.HitTest(170, 60)) << "between the options";
  std::string cursors = "<cursors>";
  // Nine images give the cursor indices 0 to 8, so that the row's change of cursor can be read
  // back from the manager as well as from the row.
  for (int i = 0; i < 9; ++i) cursors += "<cursor image=\"n.kim\"/>";
  data_.Write("gui/cursors.xml", cursors + "</cursors>");
  CursorManager pointer;
  ASSERT_TRUE(pointer.Load("gui\\cursors.xml"));
  // Pointer events count from the row's left edge: 100 + 100 = 200 is the second option's first
  // column. The drag to 70 means 170 on screen, in the gap from 140 to 200.
  row.OnMouseMove(100, 5);  // local: the second option
  EXPECT_EQ(row.cursor, ASelectorControl::kPointerCursor);
  EXPECT_EQ(pointer.CurrentIndex(), ASelectorControl::kPointerCursor) << "at once";
  row.OnMouseDrag(70, 5);
  EXPECT_EQ(row.cursor, 0);
  EXPECT_EQ(pointer.CurrentIndex(), 0);
  row.OnMouseUp(70, 5);
  EXPECT_TRUE(reports_.log.empty()) << "a release between options selects nothing";
  // Local 120,20 is 220,70 on screen, inside the second option, so index 1 is selected. Command 1
  // reads the selected index back.
  row.OnMouseUp(120, 20);
  EXPECT_EQ(row.Command(1, 0, 0), 1);
  EXPECT_EQ(reports_.log, (Log{"sound 6"})) << "a selection plays the sound and reports nothing";

  // Command 2 sets how many options, counted from the first, are active.
  row.Command(2, 0, 1);
  EXPECT_EQ(row.ActiveCount(), 1);
  EXPECT_FALSE(row.HitTest(210, 60)) << "only the first option is active";
  // Local 110 is 210 on screen, over the second option, now inactive: the cursor stays at 0 and
  // the release leaves the earlier selection of 1 alone.
  row.OnMouseMove(110, 10);
  EXPECT_EQ(row.cursor, 0);
  row.OnMouseUp(110, 10);
  EXPECT_EQ(row.Selected(), 1);
  // One count is beyond the two options and one is below zero. Unclamped, the first would let
  // later hit tests run past the loaded options.
  for (intptr_t count : {intptr_t{99}, intptr_t{-4}}) {
    row.Command(2, 0, count);
    EXPECT_GE(row.ActiveCount(), 0);
    EXPECT_LE(row.ActiveCount(), 2) << "clamped to the options loaded";
    EXPECT_FALSE(row.HitTest(300, 60));
  }
  // There are just two options, yet 5 is kept: the index is not clamped as the count is.
  row.Command(0, 5, 0);
  EXPECT_EQ(row.Command(1, 0, 0), 5) << "command 0 sets the index as given";
}

TEST_F(SlotWidgets, ASelectHighlightsTheSelectedOptionAndARangeEveryOneUpToIt) {
  const struct {
    const char* kind;
    int selected;
    std::vector<bool> hi;
  } cases[] = {
      {"aselect", 2, {false, false, true, false, false}},
      {"arange", 2, {true, true, true, false, false}},
      {"arange", 0, {true, false, false, false, false}},
      {"arange", -1, {false, false, false, false, false}},
      {"aselect", 9, {false, false, false, false, false}},
  };
  for (const auto& c : cases) {
    auto& row = Make<ASelectorControl>(
        c.kind, std::string("<") + c.kind + ">" + Options(5) + "</" + c.kind + ">");
    row.Activate();
    row.Command(0, c.selected, 0);
    const size_t before = gfx_.draws.size();
    row.Draw();
    const std::vector<DrawnQuad> quads = QuadsFrom(before);
    // Five quads for five options: the highlighted picture is drawn in place of the normal one,
    // not over it. Its height then tells which was used, 16 for highlighted and 32 for normal.
    ASSERT_EQ(quads.size(), 5u) << c.kind;
    for (size_t i = 0; i < 5; ++i) {
      EXPECT_FLOAT_EQ(quads[i].x, 100.0f + 50.0f * static_cast<float>(i));
      EXPECT_FLOAT_EQ(quads[i].height, c.hi[i] ? 16.0f : 32.0f)
          << c.kind << " selected " << c.selected << " option " << i;
    }
    row.Deactivate();
  }
}

void Picture(Bitmap& b, int width, int height) {
  EXPECT_TRUE(b.Create(width, height, 24));
  FillSolid(b, 10, 20, 30);
}

// Alpha goes in the top byte and blue in the lowest: 88, 70, 35 with alpha 255 gives 0xFF584623.
uint32_t Argb(int r, int g, int b, int a) {
  return static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(r) << 16 |
         static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b);
}

TEST_F(SlotWidgets, ASlotShowsItsThumbnailAndCentredLinesOnceFilled) {
  const int w = Width("abc\x85");
  auto& slot = Make<ASlotControl>(
      "aslot", "<aslot><image src=\"n.kim\"/><sound type=\"FOCUS\" id=\"3\"/></aslot>", 100, 50, w,
      150);
  slot.Activate();
  EXPECT_TRUE(slot.Empty());
  size_t before = gfx_.draws.size();
  slot.Draw();
  EXPECT_EQ(gfx_.draws.size(), before) << "an empty slot draws nothing, no frame either";

  Bitmap picture;
  Picture(picture, 16, 8);
  SlotRecord record;
  record.lines[0] = "abcdefgh";
  record.lines[1] = "abcdefgh";
  record.picture = &picture;
  // The record is passed as a pointer inside the integer argument. Its third line is left null on
  // purpose of the check on Line(2) below.
  EXPECT_EQ(slot.Command(0, 0, reinterpret_cast<intptr_t>(&record)), 0);
  EXPECT_FALSE(slot.Empty());
  EXPECT_EQ(slot.Thumbnail().Width(), 16);
  EXPECT_FLOAT_EQ(slot.ThumbnailQuad().Vertices()[0].x, 99.0f);
  EXPECT_FLOAT_EQ(slot.ThumbnailQuad().Vertices()[0].y, 49.0f);
  // Each character takes four vertices, so the cut line has 16 and the uncut one 32.
  EXPECT_EQ(slot.Line(0).VertexCount(), 4 * 4) << "\"abc\" and the ellipsis";
  EXPECT_EQ(slot.Line(1).VertexCount(), 4 * 8) << "only line 0 is cut";
  EXPECT_EQ(slot.Line(2).VertexCount(), 0) << "a null line is empty";
  EXPECT_FLOAT_EQ(slot.Line(0).Vertices()[0].x, 100.0f);
  EXPECT_FLOAT_EQ(slot.Line(0).Vertices()[0].y, 50.0f + 110.0f);
  EXPECT_FLOAT_EQ(slot.Line(1).Vertices()[0].y, 50.0f + 110.0f + kTestCellHeight);
  EXPECT_FLOAT_EQ(slot.Line(1).Vertices()[0].x,
                  static_cast<float>(100 + (w - Width("abcdefgh")) / 2));
  EXPECT_EQ(slot.Line(0).Vertices()[0].color, Argb(88, 70, 35, 255));
  before = gfx_.draws.size();
  slot.Draw();
  // Neither the null third line nor the n.kim frame adds a draw, even now that the slot is filled.
  EXPECT_EQ(gfx_.draws.size() - before, 3u) << "the thumbnail and two lines";

  slot.OnMouseEnter();
  EXPECT_EQ(slot.Line(1).Vertices()[0].color, Argb(151, 57, 34, 255));
  // A press takes the highlight away and the click brings it back. Entering plays the focus sound
  // and the click reports the command; the press and the leave add nothing to the log.
  slot.OnPress();
  EXPECT_FALSE(slot.Hovered());
  EXPECT_EQ(slot.Line(1).Vertices()[0].color, Argb(88, 70, 35, 255));
  slot.OnClick();
  EXPECT_TRUE(slot.Hovered());
  slot.OnMouseLeave();
  EXPECT_EQ(reports_.log, (Log{"sound 3", "command 7 0"}));

  // Without a picture only the lines show; the old thumbnail goes.
  record.picture = nullptr;
  slot.Command(0, 0, reinterpret_cast<intptr_t>(&record));
  before = gfx_.draws.size();
  slot.Draw();
  EXPECT_EQ(gfx_.draws.size() - before, 2u);
  slot.Deactivate();
  slot.Activate();
  EXPECT_TRUE(slot.Empty()) << "every opening empties it";
}

TEST_F(SlotWidgets, ASlotsEllipsisTakesWholeListedSequences) {
  const struct {
    std::string text, fits, shown;
  } cases[] = {
      {std::string("a") + kEAcute + kEAcute + "b", std::string("a") + kEAcute + "\x85",
       std::string("a") + kEAcute + "\x85"},
      {"abcd", "ab\x85", "ab\x85"},
      {"abcd", "a", "\x85"},  // nothing fits: the ellipsis alone
      {"ab", "ab", "ab"},
  };
  // In the width of "ab\x85", "abcd" becomes two letters and the ellipsis, 12 vertices. In the
  // width of "a" only the ellipsis is left, 4 vertices, and "ab" fits whole with 8. In the first
  // case one kEAcute is kept and the next dropped, neither of them split.
  for (const auto& c : cases) {
    auto& slot = Make<ASlotControl>("aslot", "<aslot/>", 0, 0, Width(c.fits), 150);
    SlotRecord record;
    record.lines[0] = c.text.c_str();
    slot.Command(0, 0, reinterpret_cast<intptr_t>(&record));
    EXPECT_EQ(slot.Line(0).VertexCount(), 4 * static_cast<int>(c.shown.size())) << c.shown;
  }
}

TEST_F(SlotWidgets, ASlot2DrawsItsFrameUnderALayoutOfItsOwn) {
  auto& slot =
      Make<ASlot2Control>("aslot2", "<aslot2><image src=\"n32.kim\"/></aslot2>", 100, 50, 10, 10);
  slot.Activate();
  // The 10 by 10 given to Make is replaced by the 32 by 32 frame, so the bottom is 50 + 32 = 82.
  EXPECT_EQ(slot.width, 32) << "the frame's size";
  EXPECT_EQ(slot.bottom, 82);
  Bitmap picture;
  Picture(picture, 8, 8);
  SlotRecord record;
  record.lines[0] = "abcdefghijklmnop";
  record.picture = &picture;
  slot.Command(0, 0, reinterpret_cast<intptr_t>(&record));
  // This layout puts the picture 4 right and 5 down from the slot's corner and the text 86 below
  // its top, where aslot uses -1,-1 and 110.
  EXPECT_FLOAT_EQ(slot.ThumbnailQuad().Vertices()[0].x, 104.0f);
  EXPECT_FLOAT_EQ(slot.ThumbnailQuad().Vertices()[0].y, 55.0f);
  EXPECT_EQ(slot.Line(0).VertexCount(), 4 * 16) << "never cut";
  EXPECT_FLOAT_EQ(slot.Line(0).Vertices()[0].y, 50.0f + 86.0f);
  EXPECT_EQ(slot.Line(0).Vertices()[0].color, Argb(78, 75, 61, 255));
  slot.OnMouseEnter();
  EXPECT_EQ(slot.Line(0).Vertices()[0].color, Argb(232, 232, 223, 255));
  EXPECT_TRUE(reports_.log.empty()) << "no focus sound given";
  const size_t before = gfx_.draws.size();
  slot.Draw();
  const std::vector<DrawnQuad> quads = QuadsFrom(before);
  // Frame, thumbnail and one line, in that order, so the frame cannot cover the picture.
  ASSERT_EQ(quads.size(), 3u);
  EXPECT_FLOAT_EQ(quads[0].height, 32.0f) << "the frame first";
  EXPECT_FLOAT_EQ(quads[1].x, 104.0f);
  slot.Deactivate();
}

class InvSlots : public SlotWidgets {
 protected:
  void SetUp() override {
    SlotWidgets::SetUp();
    // The icon has a path of its own, apart from the "gui\" folder that the slots are loaded with.
    data_.Write("system/screens/adventure/action_ico.kim", SolidKim(16, 8, 0, 0, 255));
    item_.Create(32, 32, false);
    item_.Upload(true);
  }
  void TearDown() override {
    item_.Free();
    SlotWidgets::TearDown();
  }
  // The caller owns the slot. Tests hold it in a unique_ptr, which lets them delete one while it
  // is still active. An empty element is enough for Load.
  AInvSlotControl* MakeSlot(int x, int y) {
    auto* slot =
        static_cast<AInvSlotControl*>(FindWidgetKind("ainvslot")(x, y, 48, 48, 7, &reports_));
    slot->Load(XmlElement(nullptr), "gui\\");
    return slot;
  }
  TiledImage item_;
};

TEST_F(InvSlots, TheActionIconIsLoadedByTheFirstSlotAndFreedByTheLast) {
  std::unique_ptr<AInvSlotControl> a(MakeSlot(100, 500));
  std::unique_ptr<AInvSlotControl> b(MakeSlot(150, 500));
  const int texturesBefore = gfx_.CountOf(platform::kRecCreateTexture);
  a->Activate();
  const TiledImage* icon = AInvSlotControl::SharedIcon();
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->Width(), 16);
  b->Activate();
  // A second Activate must not add a user, or the count would never return to zero and the icon
  // would stay loaded.
  b->Activate();
  EXPECT_EQ(AInvSlotControl::SharedIcon(), icon);
  EXPECT_EQ(AInvSlotControl::IconUsers(), 2) << "opened twice, counted once";
  EXPECT_EQ(gfx_.CountOf(platform::kRecCreateTexture) - texturesBefore, 1) << "loaded once";
  a->Deactivate();
  // The same rule the other way: a second Deactivate must not take away b's use, or the icon would
  // be freed while b still draws it.
  a->Deactivate();
  EXPECT_EQ(AInvSlotControl::SharedIcon(), icon);
  b.reset();  // deleted while open: it still lets go
  EXPECT_EQ(AInvSlotControl::SharedIcon(), nullptr);
  EXPECT_EQ(AInvSlotControl::IconUsers(), 0);
  a->Activate();
  EXPECT_NE(AInvSlotControl::SharedIcon(), nullptr) << "the next opening loads it again";
  a->Deactivate();
}

TEST_F(InvSlots, ASlotShowsItsItemWithTheIconInItsCornerAndReports) {
  std::unique_ptr<AInvSlotControl> slot(MakeSlot(100, 500));
  slot->Activate();
  // The middle argument is the overlay flag and the last one the item's image, with 0 for none.
  slot->Command(0, 1, 0);
  size_t before = gfx_.draws.size();
  slot->Draw();
  EXPECT_EQ(gfx_.draws.size(), before) << "no item: nothing, not even the icon";
  slot->Command(0, 1, reinterpret_cast<intptr_t>(&item_));
  EXPECT_FLOAT_EQ(slot->ItemQuad().Vertices()[0].x, 100.0f);
  // The icon sits in the bottom-right corner of the 48 by 48 slot: 100 + 48 - 16 = 132 and 500 +
  // 48 - 8 = 540.
  EXPECT_FLOAT_EQ(slot->OverlayQuad().Vertices()[0].x, 148.0f - 16.0f);
  EXPECT_FLOAT_EQ(slot->OverlayQuad().Vertices()[0].y, 548.0f - 8.0f);
  before = gfx_.draws.size();
  slot->Draw();
  EXPECT_EQ(gfx_.draws.size() - before, 2u) << "the item and the icon";
  slot->Command(0, 0, reinterpret_cast<intptr_t>(&item_));
  before = gfx_.draws.size();
  slot->Draw();
  EXPECT_EQ(gfx_.draws.size() - before, 1u) << "no overlay flag, no icon";

  slot->OnMouseEnter();
  slot->OnClick();
  slot->OnRightClick();
  slot->OnMouseLeave();
  // Codes follow the order of the events: enter 1, click 0, right click 3, leave 2.
  EXPECT_EQ(reports_.log, (Log{"command 7 1", "command 7 0", "command 7 3", "command 7 2"}));
  slot->Deactivate();
}

TEST_F(InvSlots, TheTooltipShowsInADarkBoxBesideThePointerWhileHovered) {
  std::unique_ptr<AInvSlotControl> slot(MakeSlot(100, 500));
  slot->Activate();
  slot->Command(0, 0, reinterpret_cast<intptr_t>(&item_));
  std::string tip = "key";
  slot->Command(1, 0, reinterpret_cast<intptr_t>(tip.c_str()));
  // The caller's text changes after the command. A slot that kept the pointer would draw the new
  // text, not the three letters counted below.
  tip = "overwritten";
  slot->OnMouseMove(10, 20);
  EXPECT_EQ(slot->PointerX(), 110);
  EXPECT_EQ(slot->PointerY(), 520);
  size_t before = gfx_.draws.size();
  slot->Draw();
  EXPECT_EQ(gfx_.draws.size() - before, 1u) << "not hovered: the item only";
  slot->OnMouseEnter();
  before = gfx_.draws.size();
  slot->Draw();
  ASSERT_EQ(gfx_.draws.size() - before, 3u) << "item, box, text";
  const platform::RecordedDraw& box = gfx_.draws[before + 1];
  EXPECT_EQ(box.type, platform::kGfxPrimTriangleStrip);
  EXPECT_EQ(box.textureId, 0);
  AInvSlotControl::BoxVertex v[4];
  ASSERT_EQ(box.vertices.size(), sizeof v);
  std::memcpy(v, box.vertices.data(), sizeof v);
  // The box starts 16 right and down from the pointer at 110,520. The text is inset by 4, to
  // 130,540, and the box is larger than the text by 8 each way, which leaves 4 on every side.
  EXPECT_FLOAT_EQ(v[0].x, 126.0f);
  EXPECT_FLOAT_EQ(v[0].y, 536.0f);
  EXPECT_FLOAT_EQ(v[3].x, 126.0f + static_cast<float>(Width("key")) + 8.0f);
  EXPECT_FLOAT_EQ(v[3].y, 536.0f + kTestCellHeight + 8.0f);
  EXPECT_EQ(v[0].color, Argb(0, 0, 0, 128));
  EXPECT_EQ(slot->TooltipMesh().VertexCount(), 12) << "the slot keeps its own copy";
  EXPECT_FLOAT_EQ(slot->TooltipMesh().Vertices()[0].x, 130.0f);
  EXPECT_FLOAT_EQ(slot->TooltipMesh().Vertices()[0].y, 540.0f);
  slot->Command(1, 0, reinterpret_cast<intptr_t>(""));
  before = gfx_.draws.size();
  slot->Draw();
  EXPECT_EQ(gfx_.draws.size() - before, 1u) << "an empty tooltip shows no box";
  slot->Deactivate();
}

TEST_F(SlotWidgets, AnAScrollShowsItsStripeUpToThePositionAndFollowsThePointer) {
  data_.Write("gui/stripe.kim", SolidKim(200, 10, 0, 0, 255));
  data_.Write("gui/knob.kim", SolidKim(20, 8, 0, 255, 0));
  auto& slider = Make<AScrollControl>("ascroll",
                                      "<ascroll><image slider=\"knob.kim\" stripe=\"stripe.kim\"/>"
                                      "<properties min=\"0\" max=\"100\" pos=\"0\"/></ascroll>",
                                      100, 50, 5, 5);
  slider.Activate();
  // The size comes from the pictures and not from the 5 by 5 given: the stripe's width, and both
  // heights plus 2.
  EXPECT_EQ(slider.width, 200);
  EXPECT_EQ(slider.height, 8 + 10 + 2);
  slider.Command(0, 50, 0);
  // Position 50 of 0 to 100 cuts the 200 wide stripe at 100. The knob's left edge is then at 190,
  // and being 20 wide it is centred on 200, right at the cut.
  EXPECT_EQ(slider.Cut(), 100);
  EXPECT_FLOAT_EQ(slider.SliderQuad().Vertices()[0].x, 100.0f - 10.0f + 98.0f + 2.0f);
  EXPECT_FLOAT_EQ(slider.SliderQuad().Vertices()[0].y, 50.0f + 12.0f);
  EXPECT_FLOAT_EQ(slider.StripeQuad().Vertices()[0].x, 100.0f);
  const struct {
    bool drag;
    // A position is x * 100 / 200 rounded down and held within the range: 50 gives 25, 199 gives
    // 99, 999 gives 100 and -30 gives 0.
    int x, pos;
  } moves[] = {{false, 0, 0}, {true, 50, 25}, {true, 999, 100}, {true, -30, 0}, {true, 199, 99}};
  for (const auto& m : moves) {
    if (m.drag) {
      slider.OnMouseDrag(m.x, 3);
    } else {
      slider.OnMouseDown(m.x, 3);
    }
    EXPECT_EQ(slider.Command(1, 0, 0), m.pos) << m.x;
  }
  // One report for each of the five moves. Setting the position by command 0 before them reported
  // nothing.
  EXPECT_EQ(reports_.log.size(), 5u);
  EXPECT_EQ(reports_.log.front(), "command 7 0");
  const size_t before = gfx_.draws.size();
  slider.Draw();
  EXPECT_GT(gfx_.draws.size(), before);
  // A range of no length puts everything at its start.
  slider.Command(2, 40, 40);
  EXPECT_EQ(slider.Cut(), 0);
  slider.OnMouseDown(150, 3);
  EXPECT_EQ(slider.Pos(), 40);
  slider.Deactivate();
}

}  // namespace
