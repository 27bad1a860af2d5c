// Hint boxes: lines broken at "^" and wrapped at 400 pixels, "@" shown as byte 148 in the
// caller's own text, at most 20 lines, and the box kept inside the interface.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FontTestKit.h"
#include "gui/HintBox.h"

namespace {

// Checks how a hint's text is broken into lines, measured and placed, and what is drawn for it.
// The fixture loads a test font, and its helpers measure text with that same font, so expected
// widths follow the font and are not fixed numbers. Layout works on the text alone, while Draw
// also places the box next to a pointer position. Both need writable text, because "@" is replaced
// in place.
class HintBoxTest : public FontTest {
 protected:
  void SetUp() override {
    FontTest::SetUp();
    LoadTestFont();
  }
  // The width the box gives a line of text.
  int Width(const std::string& text) {
    return TestFont().MeasureText(text.c_str(), static_cast<int>(text.size()));
  }
  // Keeps a copy in the fixture, which gives Layout writable bytes that outlive the call.
  void Layout(std::string text) {
    text_ = text;
    hint_.Layout(text_.data());
  }
  std::string text_;
  HintBox hint_;
};

TEST_F(HintBoxTest, ACaretBreaksTheLineAndAtSignsBecomeByte148) {
  char text[] = "open@^the door";
  hint_.Layout(text);
  EXPECT_EQ(std::strchr(text, '@'), nullptr);
  EXPECT_EQ(static_cast<unsigned char>(text[4]), 148);
  ASSERT_EQ(hint_.LineCount(), 2);
  EXPECT_EQ(hint_.LineHeight(), kTestCellHeight);
  // Spaces get a quad too: "open@" has 5 characters and "the door" has 8, at 4 vertices each.
  EXPECT_EQ(hint_.Line(0).VertexCount(), 4 * 5);
  EXPECT_EQ(hint_.Line(1).VertexCount(), 4 * 8);
  EXPECT_FLOAT_EQ(hint_.Line(1).Vertices()[0].y, kTestCellHeight);
  // The box is as wide as its widest line plus 4 pixels on either side; "\x94" is byte 148 in
  // hexadecimal.
  EXPECT_EQ(hint_.Width(), std::max(Width("open\x94"), Width("the door")) + 8);
  EXPECT_EQ(hint_.Height(), 2 * kTestCellHeight + 8);
}

TEST_F(HintBoxTest, LongTextWrapsAtTheLastSpaceBefore400Pixels) {
  std::string text = "word";
  while (Width(text) < 1000) text += " word";
  Layout(text);
  ASSERT_GE(hint_.LineCount(), 3);
  for (int i = 0; i < hint_.LineCount(); ++i) {
    // Every line is whole words without the spaces it was broken at.
    const int quads = hint_.Line(i).VertexCount() / 4;
    // A line of n four-letter words with single spaces between them has 5n - 1 bytes, so adding
    // one gives a multiple of 5. A space left at either end, or a cut word, would break this.
    EXPECT_EQ((quads + 1) % 5, 0) << "line " << i << " of " << quads << " bytes";
  }
  EXPECT_LE(hint_.Width() - 8, 400);
  // The widest line must also be nearly full: had there been room for another "word ", it was
  // broken too early.
  EXPECT_GT(hint_.Width() - 8, 400 - Width("word "));
  // A line without a space is cut where it passes 400 pixels.
  Layout(std::string(100, 'm'));
  ASSERT_EQ(hint_.LineCount(), 2);
  const int first = hint_.Line(0).VertexCount() / 4;
  // The character that passes the limit stays on the line, so the first line is slightly wider
  // than 400 and fits again without its last character.
  EXPECT_GT(Width(std::string(first, 'm')), 400);
  EXPECT_LE(Width(std::string(first - 1, 'm')), 400);
}

TEST_F(HintBoxTest, AHintOfMoreThanTwentyLinesShowsItsFirstTwenty) {
  std::string text;
  // The lines run from "line0" to "line20", 21 in all, so the twentieth is "line19" with 6
  // characters and "line20" is dropped.
  for (int i = 0; i < 21; ++i) text += "line" + std::to_string(i) + "^";
  Layout(text);
  EXPECT_EQ(hint_.LineCount(), 20);
  EXPECT_EQ(hint_.Line(19).VertexCount(), 4 * 6) << "line19";
}

TEST_F(HintBoxTest, TheBoxStaysInsideTheInterface) {
  struct Case {
    int x, y;
    bool right, bottom;  // pushed against that edge
  };
  // The usual offset is (16, 32). From x = 790 the box would start at 806, so it is moved left
  // until it ends at 800; y is treated the same way against 600.
  const Case cases[] = {{100, 100, false, false}, {790, 100, true, false},
                        {100, 590, false, true}, {799, 599, true, true}};
  for (const Case& c : cases) {
    char text[] = "a hint^of two lines";
    hint_.Draw(c.x, c.y, text);
    const int right = hint_.BoxX() + hint_.Width();
    const int bottom = hint_.BoxY() + hint_.Height();
    if (c.right) {
      EXPECT_EQ(right, 800) << c.x;
    } else {
      EXPECT_EQ(hint_.BoxX(), c.x + 16);
    }
    if (c.bottom) {
      EXPECT_EQ(bottom, 600) << c.y;
    } else {
      EXPECT_EQ(hint_.BoxY(), c.y + 32);
    }
    // The lines sit 4 pixels inside the box.
    EXPECT_FLOAT_EQ(hint_.Line(1).Vertices()[0].x, hint_.BoxX() + 4.0f);
    EXPECT_FLOAT_EQ(hint_.Line(1).Vertices()[0].y, hint_.BoxY() + 4.0f + kTestCellHeight);
  }
}

TEST_F(HintBoxTest, TheBoxIsAHalfTransparentBlackStripBlendedWhateverCameBefore) {
  // Blending is off beforehand, so the 1 recorded with the box must come from Draw itself.
  renderer_->SetRenderState(kStateAlphaBlend, 0);
  char text[] = "hint";
  hint_.Draw(790, 560, text);
  ASSERT_EQ(gfx_.draws.size(), 2u);
  const platform::RecordedDraw& box = gfx_.draws[0];
  EXPECT_EQ(box.type, platform::kGfxPrimTriangleStrip);
  EXPECT_EQ(box.vertexCount, 4);
  EXPECT_EQ(box.textureId, 0);
  EXPECT_EQ(box.renderStates[platform::kGfxRsAlphaBlendEnable], 1u);
  ASSERT_GE(box.vertices.size(), 16u);
  uint32_t colour = 0;
  // A vertex here is 16 bytes: three floats of position, then the colour at byte 12. The second
  // vertex therefore starts at byte 16.
  std::memcpy(&colour, box.vertices.data() + 12, 4);
  EXPECT_EQ(colour, 0x80000000u);
  float x = 0;
  std::memcpy(&x, box.vertices.data() + 16, 4);
  EXPECT_FLOAT_EQ(x, 800.0f) << "the second vertex is the right edge";
}

TEST_F(HintBoxTest, WithoutAFontTheHintStillLaysOutByCarets) {
  hint_.SetFont(3);
  char text[] = "no^font";
  hint_.Draw(10, 10, text);
  EXPECT_EQ(hint_.LineCount(), 2);
  EXPECT_EQ(hint_.LineHeight(), 0);
  // With no font the lines measure 0 by 0, and the 8 pixels left are the margins.
  EXPECT_EQ(hint_.Width(), 8);
  EXPECT_EQ(hint_.Height(), 8);
}

}  // namespace
