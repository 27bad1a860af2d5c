// The basic widget kinds: buttons with state images, sounds and a deferred click, static
// pictures, text labels (cut, wrapped, aligned, scrolled up), flat coloured planes, check boxes
// one-line edit fields and scroll bars.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "WidgetTestKit.h"
#include "core/Xml.h"
#include "gui/ButtonControl.h"
#include "gui/CheckBoxControl.h"
#include "gui/EditControl.h"
#include "gui/Controller.h"
#include "gui/PlaneControl.h"
#include "gui/ScrollControl.h"
#include "gui/StaticControl.h"
#include "gui/StaticTextControl.h"
#include "gui/WidgetKinds.h"
#include "platform/Clock.h"

namespace {

using Log = std::vector<std::string>;

// Builds widgets from small XML elements through the fixture's Make and drives them by hand with
// open, pointer, key, command and draw calls. Results are read from the widget's geometry, from
// the draws gfx_ recorded, and from reports_.log, where 7 is the id Make gives the widget and the
// next number is the reported event or position. Time moves only when a test advances time_, so
// animations and scrolls are stepped exactly. The fixture owns one widget at a time, so a second
// Make destroys the first and leaves references to it dangling.
TEST_F(Widgets, AButtonWithOnlyADownImageReportsItsClickWhenThePressAnimationEnds) {
  auto& button = Make<ButtonControl>(
      "button", "<button><image type=\"DOWN\" src=\"press.kan\"/><sound type=\"down\" id=\"4\"/>"
                "<sound type=\"up\"/></button>");
  EXPECT_EQ(button.width, 32);
  // The size comes from press.kan, 32 by 24, and not from the 200 by 100 that Make passes, so the
  // bottom is y 50 plus 24.
  EXPECT_EQ(button.bottom, 50 + 24);
  // A sound element without an id reads as -1, and it leaves no entry in the log checked below.
  EXPECT_EQ(button.Sound(ButtonControl::kUp), -1);
  button.Activate();
  EXPECT_EQ(button.Current(), nullptr) << "nothing shows until pressed";
  button.OnPress();
  EXPECT_EQ(button.Current(), &button.Image(ButtonControl::kDown));
  button.OnClick();
  EXPECT_EQ(reports_.log, (Log{"sound 4"})) << "the click waits for the animation";
  int reportedAt = -1;
  // Only Draw is called here, so Draw has to notice that the animation is over. Five frames at 10
  // a second last 500 ms, and the second log entry is due at or soon after that. If no report
  // comes by 800 ms, reportedAt stays -1 and fails the range check.
  for (int ms = 0; ms <= 800 && reportedAt < 0; ms += 50) {
    button.Draw();
    if (reports_.log.size() == 2) reportedAt = ms;
    time_.AdvanceMs(50);
  }
  EXPECT_GE(reportedAt, 500);
  EXPECT_LE(reportedAt, 600);
  EXPECT_EQ(reports_.log.back(), "command 7 0");
  button.Deactivate();
}

TEST_F(Widgets, AButtonFollowsThePointerAndIsDisabledAndEnabledOnce) {
  auto& button = Make<ButtonControl>(
      "button",
      "<button><image type=\"focus\" src=\"focus.kim\"/><image type=\"up\" src=\"up.kim\"/>"
      "<image type=\"disabled\" src=\"disabled.kim\"/><sound type=\"focus\" id=\"2\"/></button>");
  EXPECT_EQ(button.width, 40) << "the up image comes first";
  EXPECT_EQ(button.height, 20);
  button.Activate();
  const GuiImage* up = &button.Image(ButtonControl::kUp);
  const GuiImage* focus = &button.Image(ButtonControl::kFocus);
  const GuiImage* disabled = &button.Image(ButtonControl::kDisabled);
  EXPECT_EQ(button.Current(), up);
  button.OnMouseEnter();
  EXPECT_EQ(button.Current(), focus);
  button.OnMouseLeave();
  EXPECT_EQ(button.Current(), up);
  button.OnPress();  // no down image: nothing shows and the click is at once
  EXPECT_EQ(button.Current(), nullptr);
  button.OnClick();
  EXPECT_EQ(button.Current(), focus);
  // The log covers the whole run so far: entering gives the focus sound and value 1, leaving gives
  // 2, and the click gives 0. The press itself adds nothing.
  EXPECT_EQ(reports_.log, (Log{"sound 2", "command 7 1", "command 7 2", "command 7 0"}));
  // Command 21 disables the button, and the second round shows that repeating it changes nothing
  // more.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(button.Command(21, 0, 0), 0);
    EXPECT_FALSE(button.enabled);
    EXPECT_EQ(button.Current(), disabled);
  }
  // The pointer enters while the button is disabled, yet enabling it shows the up image. Focus
  // needs a new enter.
  button.OnMouseEnter();
  button.Command(20, 0, 0);
  EXPECT_TRUE(button.enabled);
  EXPECT_EQ(button.Current(), up);
  // The button is put into focus first, so that a repeated command 20 which went back to the up
  // image would be noticed.
  button.OnMouseEnter();
  button.Command(20, 0, 0);
  EXPECT_EQ(button.Current(), focus) << "enabling an enabled button changes nothing";
  button.Command(21, 0, 0);
  button.Deactivate();
  button.Activate();
  EXPECT_TRUE(button.enabled) << "every opening enables it";
  button.Draw();
  EXPECT_FALSE(gfx_.draws.empty());
  button.Deactivate();
}

TEST_F(Widgets, AStaticTakesItsImagesSizeWhenOpenedAndIsTintedByCommandZero) {
  auto& picture = Make<StaticControl>(
      "static", "<static><image src=\"missing.kim\"/><image src=\"focus.kim\"/></static>");
  picture.Activate();
  // The image that does not exist is passed over, and focus.kim, 50 by 30, sets the size. The
  // right edge follows as 100 + 50.
  EXPECT_EQ(picture.width, 50);
  EXPECT_EQ(picture.right, 150);
  // The colour is packed with alpha in the top byte, so this is red at about half opacity.
  EXPECT_EQ(picture.Command(0, 0, static_cast<intptr_t>(0x80FF0000u)), 0);
  EXPECT_EQ(picture.Quad().Vertices()[0].color, 0x80FF0000u);
  // Relayout puts the vertices back to opaque white, so a tint has to be sent again after it.
  picture.Relayout();
  EXPECT_EQ(picture.Quad().Vertices()[0].color, 0xFFFFFFFFu);
  picture.Deactivate();
}

TEST_F(Widgets, StaticTextIsCutOrWrappedWithinItsRectangle) {
  struct Case {
    std::string text;
    std::string fits;  // the control is as wide as this text
    bool wrap;
    std::vector<std::string> lines;
  };
  // The space at a break belongs to neither line: the 13 bytes of "one two three" become 7 and 5,
  // even where the label has room for that space. A word too long for a line is split after the
  // last byte that fits.
  const Case cases[] = {
      {"abcdef", "abcd", false, {"abcd"}},
      {"one two three", "one two", true, {"one two", "three"}},
      {"one two three", "one two ", true, {"one two", "three"}},
      {"abcdefgh", "abc", true, {"abc", "defg", "h"}},  // "defg" is as wide as "abc"
      {"short", "short", true, {"short"}},
  };
  for (const Case& c : cases) {
    const std::string wrap = c.wrap ? " word_wrap=\"TRUE\"" : "";
    // The label is exactly as wide as the text in fits, so a line of just that width must count as
    // fitting.
    auto& label = Make<StaticTextControl>(
        "statictext",
        "<statictext><properties text=\"" + c.text + "\"" + wrap + "/></statictext>", 100, 50,
        Width(c.fits), 200);
    ASSERT_EQ(label.LineCount(), static_cast<int>(c.lines.size())) << c.text;
    for (size_t i = 0; i < c.lines.size(); ++i) {
      EXPECT_EQ(label.Line(static_cast<int>(i)).VertexCount(),
                4 * static_cast<int>(c.lines[i].size()))
          << c.text << " line " << i;
      EXPECT_FLOAT_EQ(label.Line(static_cast<int>(i)).Vertices()[0].y,
                      50.0f + static_cast<float>(i * kTestCellHeight));
    }
  }
}

TEST_F(Widgets, AGlyphWiderThanTheLabelStillTakesOneByteALine) {
  // No glyph fits in two pixels, so a wrap that took only what fits would never move on through
  // the text. With one byte taken a line, kMaxLines is what ends the lines.
  auto& label = Make<StaticTextControl>(
      "statictext", "<statictext><properties text=\"abcdefghijklmnopqrstuvwxyz\" "
                    "word_wrap=\"true\"/></statictext>",
      0, 0, 2, 1000);
  ASSERT_EQ(label.LineCount(), StaticTextControl::kMaxLines);
  for (int i = 0; i < label.LineCount(); ++i) EXPECT_EQ(label.Line(i).VertexCount(), 4);
  // The rectangle's bottom ends the lines too.
  auto& low = Make<StaticTextControl>(
      "statictext", "<statictext><properties text=\"aa bb cc dd\" word_wrap=\"true\"/></statictext>",
      0, 0, Width("aa"), 2 * kTestCellHeight + 5);
  // The four words would wrap to four lines, but the height holds two cells and 5 pixels, and a
  // line that does not fit whole is left out.
  EXPECT_EQ(low.LineCount(), 2);
}

TEST_F(Widgets, StaticTextFromTheFileIsCutTo1023BytesLikeCommandZero) {
  const std::string text(2000, 'a');
  auto& label = Make<StaticTextControl>(
      "statictext", "<statictext><properties text=\"" + text + "\"/></statictext>", 0, 0, 5000);
  EXPECT_EQ(std::strlen(label.Text()), 1023u);
  label.Command(0, 0, reinterpret_cast<intptr_t>(text.c_str()));
  EXPECT_EQ(std::strlen(label.Text()), 1023u);
}

TEST_F(Widgets, StaticTextAlignmentRotationAndColourComeFromLaterProperties) {
  const int w = Width("word");
  // Alignment names match in upper, lower or mixed case, and an unknown one such as "middle" gives
  // left.
  const struct {
    const char* align;
    int x;
  } cases[] = {{"left", 100}, {"RIGHT", 100 + 200 - w}, {"Center", 100 + (200 - w) / 2},
               {"middle", 100}};
  for (const auto& c : cases) {
    // The text and colour stand in one properties element and the alignment in the next, so a
    // later element must keep what it does not name and still realign text already set.
    auto& label = Make<StaticTextControl>(
        "statictext", std::string("<statictext><properties text=\"word\" rgba=\"255,0,0,51\"/>"
                                  "<properties align=\"") +
                          c.align + "\"/></statictext>");
    EXPECT_FLOAT_EQ(label.Line(0).Vertices()[0].x, static_cast<float>(c.x)) << c.align;
    // 51 of 255 is 0.2, which comes back as the alpha byte 0x33 in the vertex colour.
    EXPECT_FLOAT_EQ(label.Color()[3], 0.2f);
    EXPECT_EQ(label.Line(0).Vertices()[0].color, 0x33FF0000u);
  }
  auto& turned = Make<StaticTextControl>(
      "statictext", "<statictext><properties text=\"word\" rotate=\"90\"/></statictext>");
  // The file gives degrees, but the control keeps radians.
  EXPECT_NEAR(turned.Rotation(), 1.5707963f, 1e-5f);
  // Command 0 with an alignment; relayout leaves the alignment offsets out.
  turned.Command(0, StaticTextControl::kRight, reinterpret_cast<intptr_t>("x"));
  EXPECT_EQ(turned.AlignMode(), StaticTextControl::kRight);
  turned.Relayout();
  EXPECT_FLOAT_EQ(turned.Line(0).Vertices()[0].x, 100.0f);
}

TEST_F(Widgets, StaticTextScrollsUpOneLineASecondAndCentresItsLines) {
  auto& label = Make<StaticTextControl>(
      "statictext",
      "<statictext><properties word_wrap=\"true\"/></statictext>", 100, 50, Width("aa bb"));
  // Newlines break only a text wider than the label. The file's parser folds newlines in attributes; command 0's text keeps them.
  label.Command(0, 0, reinterpret_cast<intptr_t>("aa\nbb\ncc\ndd"));
  ASSERT_EQ(label.LineCount(), 4);
  // Command 2 counts the lines from the first one shown to the last: 4 now, and 2 once two lines
  // have scrolled off.
  EXPECT_EQ(label.Command(2, 0, 0), 4);
  for (int i = 0; i < 2; ++i) {
    label.Command(3, 0, 0);
    time_.AdvanceMs(500);
    label.Draw();
    EXPECT_EQ(label.FirstLine(), i) << "half way";
    // The lines below slide up half a line.
    EXPECT_FLOAT_EQ(label.Line(i + 1).Vertices()[0].y, 50.0f + kTestCellHeight / 2);
    time_.AdvanceMs(500);
    // This draw, a full second after the command, completes the scroll, so the next round starts
    // from a settled first line.
    label.Draw();
  }
  EXPECT_EQ(label.Command(2, 0, 0), 2);
  label.OnClick();
  EXPECT_EQ(reports_.log, (Log{"command 7 0"}));
  label.Command(4, 0, 0);
  EXPECT_FLOAT_EQ(label.Line(0).Vertices()[0].y, 50.0f + (100 - 4 * kTestCellHeight) / 2);
  EXPECT_FLOAT_EQ(label.Line(3).Vertices()[0].y,
                  50.0f + (100 - 4 * kTestCellHeight) / 2 + 3 * kTestCellHeight);
}

TEST_F(Widgets, APlaneDrawsItsColourBlendedWhereItWasLoaded) {
  auto& plane = Make<PlaneControl>("plane", "<plane><color rgba=\"0,0,0,128\"/></plane>", 10, 20,
                                   30, 40);
  // The last vertex of the strip is the lower right corner: 10 + 30 and 20 + 40.
  EXPECT_EQ(plane.Vertices()[3].x, 40.0f);
  EXPECT_EQ(plane.Vertices()[3].y, 60.0f);
  plane.MoveFromFile(5, 5);
  plane.Draw();
  ASSERT_EQ(gfx_.draws.size(), 1u);
  const platform::RecordedDraw& draw = gfx_.draws.back();
  EXPECT_EQ(draw.type, platform::kGfxPrimTriangleStrip);
  EXPECT_EQ(draw.textureId, 0);
  ASSERT_EQ(draw.vertices.size(), 4u * sizeof(PlaneControl::Vertex));
  PlaneControl::Vertex drawn[4];
  // The recorder keeps vertices as plain bytes, so they are copied into typed ones before their
  // fields are read.
  std::memcpy(drawn, draw.vertices.data(), sizeof drawn);
  EXPECT_EQ(drawn[0].x, 10.0f) << "a moved plane stays where it was loaded";
  for (const auto& v : drawn) EXPECT_EQ(v.color >> 24, 128u);
  plane.Command(0, 0, static_cast<intptr_t>(0xFF00FF00u));
  EXPECT_EQ(plane.Vertices()[2].color, 0xFF00FF00u);
  auto& bare = Make<PlaneControl>("plane", "<plane/>");
  EXPECT_EQ(bare.Vertices()[0].x, bare.Vertices()[3].x) << "no colour, no area";
}

TEST_F(Widgets, ACheckBoxFlipsOnEveryClickAndShowsItsMarkOnlyWhenChecked) {
  auto& box = Make<CheckBoxControl>(
      "checkbox", "<checkbox><state checked=\"True\"/><image src=\"up.kim\"/></checkbox>");
  // Command 60 reads the state, which is already set from the file before the box is opened.
  EXPECT_EQ(box.Command(60, 0, 0), 1);
  box.Activate();
  EXPECT_EQ(box.width, 40);
  box.Draw();
  // The recorder adds up draws over the whole test, so this count is the baseline: if it stays the
  // same later, the unchecked draw added nothing.
  const size_t drawn = gfx_.draws.size();
  EXPECT_GT(drawn, 0u);
  box.OnClick();
  EXPECT_EQ(box.Command(60, 0, 0), 0);
  box.Draw();
  EXPECT_EQ(gfx_.draws.size(), drawn) << "unchecked: no mark";
  box.OnClick();
  EXPECT_EQ(box.Command(60, 0, 0), 1);
  // Both clicks report the same 0, whether they clear or set the box, so a receiver has to ask for
  // the state with command 60.
  EXPECT_EQ(reports_.log, (Log{"command 7 0", "command 7 0"}));
  box.Deactivate();
  auto& plain = Make<CheckBoxControl>("checkbox", "<checkbox><state/></checkbox>");
  EXPECT_FALSE(plain.Checked());
}

TEST_F(Widgets, AnEditFieldTakesBytesUpToItsLengthAndTheEditingKeys) {
  auto& edit = Make<EditControl>(
      "edit", "<edit><properties len=\"8\" upper=\"TRUE\"/></edit>", 0, 0, 1000, 20);
  EXPECT_TRUE(edit.focusable);
  edit.OnChar(8);  // backspace at 0
  // Ten letters go into a field of length 8: they are stored in upper case and the last two are
  // dropped.
  for (const char* p = "abcdefghij"; *p != '\0'; ++p) edit.OnChar(*p);
  edit.OnChar(13);
  EXPECT_EQ(edit.Text(), "ABCDEFGH");
  EXPECT_EQ(edit.Caret(), 8);
  edit.OnKey(0x2E);  // Delete at the end
  EXPECT_EQ(edit.Text(), "ABCDEFGH");
  // The codes are Windows virtual keys: 0x24 is Home, 0x27 Right, 0x23 End. The caret goes to 0
  // and then 1, so Delete takes the B after it, and the backspace that follows takes the A before
  // it.
  edit.OnKey(0x24);
  edit.OnKey(0x27);
  edit.OnKey(0x2E);
  EXPECT_EQ(edit.Text(), "ACDEFGH");
  edit.OnChar(8);
  EXPECT_EQ(edit.Text(), "CDEFGH");
  EXPECT_EQ(edit.Caret(), 0);
  edit.OnKey(0x25);  // Left at 0 stays
  edit.OnKey(0x23);
  EXPECT_EQ(edit.Caret(), 6);
  EXPECT_FLOAT_EQ(edit.CaretX(), static_cast<float>([&] {
                    int x = 0;
                    for (char c : std::string("CDEFGH")) x += TestCellWidth(c);
                    return x;
                  }()));
  char out[8];
  // The filler shows that command 12 writes the terminator itself. The count of 4 does not include
  // it, so a caller's buffer needs room for one byte more than the count.
  std::memset(out, 'x', sizeof out);
  edit.Command(12, 4, reinterpret_cast<intptr_t>(out));
  EXPECT_STREQ(out, "CDEF");
  // Command 11 replaces the whole text under the same length limit, ten digits becoming eight, and
  // leaves the caret at the end.
  edit.Command(11, 0, reinterpret_cast<intptr_t>("0123456789"));
  EXPECT_EQ(edit.Text(), "01234567");
  EXPECT_EQ(edit.Caret(), 8);
}

TEST_F(Widgets, APasswordFieldShowsStarsAndTakesNoKeys) {
  auto& edit = Make<EditControl>("edit", "<edit><properties password=\"true\"/></edit>", 0, 0,
                                 1000, 20);
  for (const char* p = "abc"; *p != '\0'; ++p) edit.OnChar(*p);
  edit.OnKey(0x24);
  EXPECT_EQ(edit.Caret(), 3) << "Home is ignored";
  // Three stars make three quads of four vertices, while Text still returns the bytes as typed.
  EXPECT_EQ(edit.Mesh().VertexCount(), 12);
  EXPECT_EQ(edit.Text(), "abc");
  // A field too narrow for the text shows the part ending at the caret.
  auto& narrow = Make<EditControl>("edit", "<edit/>", 0, 0, Width("abc") + 1, 20);
  for (const char* p = "abcdef"; *p != '\0'; ++p) narrow.OnChar(*p);
  // The field has room for about three of the six letters. The shown range ends at the caret, 6,
  // and its start moves right until the rest fits in the width less one pixel.
  EXPECT_EQ(narrow.ShownEnd(), 6);
  EXPECT_LE(TestFont().MeasureText(narrow.Text().c_str() + narrow.ShownStart(),
                                   narrow.ShownEnd() - narrow.ShownStart()),
            narrow.width - 1);
  EXPECT_GT(narrow.ShownStart(), 0);
}

TEST_F(Widgets, AnEditFieldOfNegativeLengthTakesNothing) {
  auto& edit = Make<EditControl>("edit", "<edit><properties len=\"-3\"/></edit>");
  // A negative length becomes 0, which then refuses both typed bytes and the text of command 11.
  EXPECT_EQ(edit.MaxLength(), 0);
  edit.OnChar('a');
  edit.Command(11, 0, reinterpret_cast<intptr_t>("abc"));
  EXPECT_EQ(edit.Text(), "");
}

TEST_F(Widgets, AScrollThumbIsSizedAndPlacedWithinItsTrack) {
  // No arrows: the track is the height less 4, here 100 pixels from y 52.
  const struct {
    int min, max, pos, size;
    float top, length;
  } cases[] = {
      {0, 10, 0, 4, 52.0f, 40.0f},       {0, 10, 6, 4, 112.0f, 40.0f},
      {0, 10, 0, 0, 52.0f, 10.0f},       {10, 20, 13, 4, 82.0f, 40.0f},
      {0, 10, 100, 4, 112.0f, 40.0f},    {0, 10, 3, 10, 52.0f, 100.0f},
      {0, 10, -50, 4, 52.0f, 40.0f},
  };
  for (const auto& c : cases) {
    auto& bar = Make<ScrollControl>(
        "scroll", "<scroll><properties min=\"" + std::to_string(c.min) + "\" max=\"" +
                      std::to_string(c.max) + "\"/></scroll>",
        100, 50, 12, 104);
    bar.Command(33, 0, c.size);
    bar.Command(30, 0, c.pos);
    // Only the thumb's place is clamped: a pos of 100 or -50 is read back unchanged.
    EXPECT_EQ(bar.Command(31, 0, 0), c.pos) << "30 keeps pos as given";
    EXPECT_FLOAT_EQ(bar.Thumb()[0].y, c.top) << c.min << " " << c.pos << " " << c.size;
    EXPECT_FLOAT_EQ(bar.Thumb()[2].y - bar.Thumb()[0].y, c.length);
    // The thumb keeps one pixel clear on each side of the bar, which is 12 wide from x 100.
    EXPECT_FLOAT_EQ(bar.Thumb()[0].x, 101.0f);
    EXPECT_FLOAT_EQ(bar.Thumb()[1].x, 111.0f);
  }
}

TEST_F(Widgets, DraggingTheThumbReportsClampedPositionsAndTheArrowsStepByOne) {
  auto& bar = Make<ScrollControl>(
      "scroll",
      "<scroll><up src=\"up.kim\" height=\"20\"/><down src=\"up.kim\" height=\"20\"/>"
      "<properties min=\"0\" max=\"10\" size=\"4\" autohide=\"true\"/></scroll>",
      100, 50, 42, 144);  // track of 100 pixels from local y 22
  ASSERT_EQ(bar.ChildCount(), 2);
  EXPECT_EQ(bar.Child(0)->left, 101);
  EXPECT_EQ(bar.Child(0)->top, 51);
  // The arrows sit one pixel inside the bar, so the lower one starts at 173. The track is the
  // height of 144 less 4 and less both arrows of 20.
  EXPECT_EQ(bar.Child(1)->top, 50 + 144 - 20 - 1);
  EXPECT_EQ(bar.Child(1)->width, 40) << "the arrow takes its image's size";
  bar.Activate();
  // At pos 0 the thumb covers local y 22 to 62, so a press at 30 grabs it. Moves count from there:
  // y 50 is 20 pixels on, or 2 units; y 500 is held at max less size, 6; y -500 at 0. After the
  // release, the drag to 80 reports nothing.
  bar.OnMouseDown(5, 30);
  bar.OnMouseDrag(5, 50);  // 20 pixels of a 100-pixel track over a range of 10
  bar.OnMouseDrag(5, 500);
  bar.OnMouseDrag(5, -500);
  bar.OnMouseUp(5, -500);
  bar.OnMouseDrag(5, 80);
  EXPECT_EQ(reports_.log, (Log{"command 7 2", "command 7 6", "command 7 0"}));
  reports_.log.clear();
  // Child 1 steps down from 0 to 1 and child 0 steps back to 0. The third click finds the bar at
  // its minimum and sends no report.
  bar.Child(1)->OnClick();
  bar.Child(0)->OnClick();
  bar.Child(0)->OnClick();
  EXPECT_EQ(reports_.log, (Log{"command 7 1", "command 7 0"})) << "nothing above min";
  EXPECT_EQ(bar.OnMessage(31, 0, nullptr), 0);
  // Everything fits: only the arrows draw.
  const size_t before = gfx_.draws.size();
  bar.Draw();
  const size_t withThumb = gfx_.draws.size() - before;
  // The size now equals the range of 10, so autohide drops the thumb. The thumb is a single draw,
  // hence exactly one fewer than in the draw before.
  bar.Command(33, 0, 10);
  bar.Draw();
  EXPECT_EQ(gfx_.draws.size() - before - withThumb, withThumb - 1);
  bar.Deactivate();
}

TEST_F(Widgets, AScrollWithoutTrackIgnoresDrags) {
  // A height of 3 less 4 leaves no track length to turn pixels into positions, so the drag of 35
  // pixels must change nothing.
  auto& bar = Make<ScrollControl>(
      "scroll", "<scroll><properties max=\"10\" size=\"2\"/></scroll>", 0, 0, 12, 3);
  bar.OnMouseDown(5, 5);  // on the thumb, which overhangs the track
  bar.OnMouseDrag(5, 40);
  EXPECT_TRUE(reports_.log.empty());
  EXPECT_EQ(bar.Pos(), 0);
}

TEST_F(Widgets, AnArrowImageWhoseNameHoldsAQuoteStillLoads) {
  // The name on disk holds a real quote, which the XML has to write as an entity. If the decoded
  // name were put into another piece of XML unescaped, the attribute would end at the quote and
  // the image would not be found.
  data_.Write("gui/up\"arrow.kim", SolidKim(16, 8, 0, 0, 255));
  auto& bar = Make<ScrollControl>(
      "scroll", "<scroll><up src=\"up&quot;arrow.kim\" height=\"8\"/></scroll>", 0, 0, 18, 100);
  ASSERT_EQ(bar.ChildCount(), 1);
  EXPECT_EQ(bar.Child(0)->width, 16) << "the file was found as named";
  // The up arrow reports under its own id, 1, and not under the bar's 7.
  EXPECT_EQ(bar.Child(0)->id, 1);
}

}  // namespace
