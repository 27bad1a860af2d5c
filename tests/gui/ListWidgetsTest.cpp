// List boxes and text boxes: rows under a scroll bar child, items cut to the row width, the
// list's clicks and hover cursor, the text box's word wrap and scrolling.

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "WidgetTestKit.h"
#include "gui/ListBoxControl.h"
#include "gui/ScrollControl.h"
#include "gui/TextBoxControl.h"

namespace {

using Log = std::vector<std::string>;

// Checks list boxes and text boxes, which show a window of rows over a longer list and keep a
// scroll bar child in step with it. A test builds a widget from XML, activates it, and feeds it
// through Command or OnMessage with a numeric code. New entries scroll the window to the end, and
// the scroll bar reports back through OnCommand with its id, 1. Rows are checked through their
// meshes, and clicks through the log of reports.
constexpr int kRow = kTestCellHeight;

// Command takes its last argument as an integer, so text travels as a pointer cast to one.
intptr_t Text(const char* text) { return reinterpret_cast<intptr_t>(text); }

class Lists : public Widgets {
 protected:
  // Three rows of 12 pixels in 40, a row width of 80 and a scroll bar at (90, 0) with arrows.
  ListBoxControl& MakeList(const std::string& properties = "roww=\"80\" rowh=\"12\" cursor=\"5\"") {
    auto& list = Make<ListBoxControl>(
        "listbox",
        "<listbox><properties " + properties +
            "/><scroll pos=\"90,0\" size=\"12,40\"><up src=\"up.kim\" height=\"8\"/>"
            "<down src=\"up.kim\" height=\"8\"/></scroll></listbox>",
        100, 50, 100, 40);
    list.Activate();
    return list;
  }
  // The cast relies on the scroll bar being the box's one child, which the check before it
  // confirms.
  ScrollControl& Bar(ContainerControl& box) {
    EXPECT_EQ(box.ChildCount(), 1);
    return static_cast<ScrollControl&>(*box.Child(0));
  }
  // The local y of a row's middle.
  static int RowY(int row) { return 4 + row * kRow + kRow / 2; }
};

TEST_F(Lists, AListKeepsItsScrollChildAndItsNewestRowsInView) {
  ListBoxControl& list = MakeList();
  ScrollControl& bar = Bar(list);
  EXPECT_EQ(bar.id, 1);
  EXPECT_EQ(bar.left, 190) << "placed relative to the list";
  EXPECT_EQ(bar.height, 40);
  EXPECT_EQ(bar.ChildCount(), 2) << "its arrows, from the list's folder";
  EXPECT_EQ(list.VisibleRows(), 3);
  EXPECT_EQ(list.TopGap(), 4);
  EXPECT_EQ(bar.Size(), 3);
  for (int i = 0; i < 3; ++i) list.Command('(', 10 + i, Text("row"));
  EXPECT_EQ(list.FirstItem(), 0);
  list.Command('(', 13, Text("fourth"));
  EXPECT_EQ(list.FirstItem(), 1) << "a fourth item in three rows scrolls by one";
  EXPECT_EQ(bar.Pos(), 1);
  EXPECT_EQ(bar.Max(), 4);
  // The list's top is 50, and the gap of 4 puts the first row at 54.
  EXPECT_FLOAT_EQ(list.Row(0).Vertices()[0].y, 54.0f) << "the spare pixels stay on top";
  EXPECT_EQ(list.Row(2).VertexCount(), 4 * 6);

  // One click moves the bar from 1 to 0, and the list follows through the bar's report, not
  // through a call made by the test.
  bar.Child(0)->OnClick();  // the up arrow
  EXPECT_EQ(list.FirstItem(), 0) << "the scroll bar's report moves the rows";
  // Four items in three rows allow a first item of 0 or 1, so both 2 and -1 are refused and the
  // view stays put.
  list.OnCommand(1, 2);
  EXPECT_EQ(list.FirstItem(), 0) << "beyond count - rows: ignored";
  list.OnCommand(1, -1);
  EXPECT_EQ(list.FirstItem(), 0);

  list.Command(')', 99, 0);
  EXPECT_EQ(list.ItemCount(), 4) << "no item of that value: nothing";
  // Scrolling to 1 first matters: once an item is gone, three items fill three rows, so the first
  // item has to fall back to 0 and the bar with it.
  list.OnCommand(1, 1);
  list.Command(')', 10, 0);
  EXPECT_EQ(list.ItemCount(), 3);
  EXPECT_EQ(list.FirstItem(), 0);
  EXPECT_EQ(bar.Pos(), 0);
  EXPECT_EQ(list.ItemAt(0).value, 11) << "the later items move up";

  // The code "*" empties the list, here sent as a message and not as a command.
  EXPECT_EQ(list.OnMessage('*', 0, nullptr), 0);
  EXPECT_EQ(list.ItemCount(), 0);
  const size_t before = gfx_.draws.size();
  list.DrawSelf();
  EXPECT_EQ(gfx_.draws.size(), before) << "an empty list draws no row";
  list.Command('(', 1, Text("kept"));
  list.Deactivate();
  EXPECT_EQ(list.ItemCount(), 0) << "emptied when its screen closes";
}

TEST_F(Lists, AListItemIsCutAtACharacterEdgeThatFits) {
  const std::string text = std::string("ab") + kEAcute + "cd";
  const struct {
    std::string fits;
    std::string stored;
  } cases[] = {
      {"ab", "ab"},
      {std::string("ab") + kEAcute, std::string("ab") + kEAcute},
      {text, text},
      {"", ""},
  };
  for (const auto& c : cases) {
    // One pixel short of the next character.
    const int next = c.stored == text ? 0 : 1;
    // For text that must be cut, the row is 3 pixels wider than the part that fits, which is too
    // little for the next character; that character must be left out whole.
    ListBoxControl& list =
        MakeList("roww=\"" + std::to_string(Width(c.fits) + next * 3) + "\" rowh=\"12\"");
    list.Command('(', 1, Text(text.c_str()));
    EXPECT_EQ(list.ItemAt(0).text, c.stored) << c.fits;
  }
}

TEST_F(Lists, AClickOnAnEnabledRowReportsItsValueAndDisabledRowsStaySilent) {
  ListBoxControl& list = MakeList();
  list.Command('(', 21, Text("one"));
  list.Command('(', 22, Text("two"));
  list.Command('+', 22, 1);
  EXPECT_TRUE(list.ItemAt(1).disabled);
  // The top byte of the colour is the alpha: 255 / 3 = 85 for the disabled row.
  EXPECT_EQ(list.Row(1).Vertices()[0].color >> 24, 85u) << "a third of the alpha";
  EXPECT_EQ(list.Row(0).Vertices()[0].color >> 24, 255u);

  list.OnMouseMove(10, RowY(0));
  EXPECT_EQ(list.cursor, 5);
  list.OnMouseMove(10, RowY(1));
  EXPECT_EQ(list.cursor, 0) << "no hover cursor over a disabled row";
  // The rows are 80 wide although the list is 100, so x = 85 is inside the list but beside its
  // rows.
  list.OnMouseMove(85, RowY(0));
  EXPECT_EQ(list.cursor, 0) << "beyond the row width";
  list.OnMouseMove(10, 2);
  EXPECT_EQ(list.cursor, 0) << "in the gap above the rows";

  // Three presses follow, and one counts: the first is on a disabled row, the second is released
  // over a different row, and the third goes down and up on the same enabled row.
  list.OnMouseDown(10, RowY(1));
  list.OnMouseUp(10, RowY(1));
  list.OnMouseDown(10, RowY(0));
  list.OnMouseUp(10, RowY(2));  // released on an empty row
  list.OnMouseDown(10, RowY(0));
  list.OnMouseUp(10, RowY(0));
  EXPECT_EQ(reports_.log, (Log{"command 7 21"}));
  list.Command('+', 22, 0);
  list.OnMouseDown(10, RowY(1));
  list.OnMouseUp(10, RowY(1));
  EXPECT_EQ(reports_.log.back(), "command 7 22");
  EXPECT_EQ(list.Row(1).Vertices()[0].color >> 24, 255u);
}

TEST_F(Lists, AListWithoutRowHeightHasNoRowsButKeepsItsItems) {
  ListBoxControl& list = MakeList("roww=\"80\"");
  EXPECT_EQ(list.VisibleRows(), 0);
  list.Command('(', 1, Text("a"));
  list.Command('(', 2, Text("b"));
  EXPECT_EQ(list.ItemCount(), 2);
  // With no visible rows there is nothing to hit, so a click must pass without a report and
  // without dividing the height by a row height of 0.
  list.OnMouseDown(10, 5);
  list.OnMouseUp(10, 5);
  const size_t before = gfx_.draws.size();
  list.DrawSelf();
  EXPECT_EQ(gfx_.draws.size(), before);
  EXPECT_TRUE(reports_.log.empty());
}

TEST_F(Lists, ARectangleOfVeryManyRowsMakesRowsOnlyAsLinesArrive) {
  // A row height of 1 in a height of 2,000,000,000 gives as many visible rows. Creating a mesh for
  // each of them up front would exhaust memory, so rows have to appear as lines arrive.
  auto& box = Make<TextBoxControl>(
      "textbox", "<textbox><properties roww=\"100\" rowh=\"1\"/></textbox>", 0, 0, 100, 2000000000);
  EXPECT_EQ(box.VisibleRows(), 2000000000);
  box.Activate();
  box.Command(50, 0, Text("one line"));
  const size_t before = gfx_.draws.size();
  box.Draw();
  EXPECT_EQ(gfx_.draws.size() - before, 1u);
  auto& list = Make<ListBoxControl>(
      "listbox", "<listbox><properties roww=\"100\" rowh=\"1\"/></listbox>", 0, 0, 100, 2000000000);
  list.Activate();
  list.Command('(', 1, Text("item"));
  // "item" has 4 characters at 4 vertices each.
  EXPECT_EQ(list.Row(0).VertexCount(), 16);
}

TEST_F(Lists, TheTextBoxWrapsAtSpacesAndSplitsLongWordsLosingNoByte) {
  Font& font = TestFont();
  // A width of 0 or less turns wrapping off and returns the text as one line. Empty text still
  // gives one empty line, and a row narrower than a glyph still takes a byte a line, so wrapping
  // always moves forward.
  const struct {
    std::string text;
    int width;
    std::vector<std::string> lines;
  } cases[] = {
      {"one two three", Width("one two"), {"one two", "three"}},
      // "abcd" overflows at d: the line ends two bytes before it, c begins the next.
      {"abcdefgh", Width("abc"), {"ab", "cd", "ef", "gh"}},
      {"abc", 2, {"a", "b", "c"}},  // each glyph wider than the row: a byte a line
      {"abc def", 0, {"abc def"}},
      {"abc def", -5, {"abc def"}},
      {"", 10, {""}},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> lines = TextBoxControl::Wrap(font, c.text.c_str(), c.width);
    EXPECT_EQ(lines, c.lines) << c.text << " in " << c.width;
    // A break at a space drops that space, so joining the lines gives back the exact text only
    // when it had none.
    if (c.text.find(' ') == std::string::npos) {
      EXPECT_EQ(std::accumulate(lines.begin(), lines.end(), std::string()), c.text);
    }
  }
}

TEST_F(Lists, ATextBoxAddsStyledLinesAndScrollsToTheNewest) {
  LoadTestFonts(2);
  auto& box =
      Make<TextBoxControl>("textbox",
                           "<textbox><fonts><font id=\"1\" rgba=\"255,0,0,255\"/><font/></fonts>"
                           "<properties roww=\"" +
                               std::to_string(Width("aa bb")) +
                               "\" rowh=\"12\"/>"
                               "<scroll pos=\"90,0\" size=\"12,40\"/></textbox>",
                           100, 50, 100, 40);
  box.Activate();
  ASSERT_EQ(box.StyleCount(), 2);
  EXPECT_EQ(box.StyleAt(0).font, 1);
  EXPECT_FLOAT_EQ(box.StyleAt(1).color[0], 1.0f) << "white by default";
  ScrollControl& bar = Bar(box);
  box.Command(50, 0, Text("aa bb cc dd ee"));  // three lines
  EXPECT_EQ(box.LineCount(), 3);
  EXPECT_EQ(box.FirstLine(), 0);
  EXPECT_EQ(box.Row(0).VertexCount(), 4 * 5);
  // The colour is packed as alpha, red, green, blue, so the style's "255,0,0,255" becomes
  // 0xFFFF0000.
  EXPECT_EQ(box.Row(0).Vertices()[0].color, 0xFFFF0000u);
  EXPECT_FLOAT_EQ(box.Row(0).Vertices()[0].y, 54.0f);
  box.Command(50, 7, Text("ff gg"));  // a style no one gave: the default
  EXPECT_EQ(box.LineCount(), 4);
  // Four lines in three rows put the first visible line at 4 - 3 = 1, which is also the highest
  // position OnCommand accepts below.
  EXPECT_EQ(box.FirstLine(), 1);
  EXPECT_EQ(bar.Pos(), 1);
  EXPECT_EQ(bar.Max(), 4);
  EXPECT_EQ(box.Row(2).Vertices()[0].color, 0xFFFFFFFFu);
  box.OnCommand(1, 0);
  EXPECT_EQ(box.FirstLine(), 0);
  box.OnCommand(1, 2);
  EXPECT_EQ(box.FirstLine(), 0) << "beyond count - rows: ignored";
  box.OnCommand(1, 1);
  box.Command(52, 0, 0);
  EXPECT_EQ(box.FirstLine(), 0);
  EXPECT_EQ(bar.Pos(), 0);
  // Code 51 empties the box, and the bar's maximum, which followed the line count, drops to 0 with
  // it.
  box.OnMessage(51, 0, nullptr);
  EXPECT_EQ(box.LineCount(), 0);
  EXPECT_EQ(bar.Max(), 0);
  const size_t before = gfx_.draws.size();
  box.DrawSelf();
  EXPECT_EQ(gfx_.draws.size(), before);
  box.Command(50, 0, Text("kept"));
  box.Deactivate();
  EXPECT_EQ(box.LineCount(), 0) << "emptied when its screen closes";
}

}  // namespace
