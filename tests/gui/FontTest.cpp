// Fonts from the font writer: the file's rectangles become the writer's cells, damaged files
// leave the font without texture, and glyph selection, measuring and stepping back never read
// outside the text.

#include <gtest/gtest.h>

#include <cstring>

#include "FontTestKit.h"
#include "RenderDX8/TextureDx8.h"

namespace {

// The FontFile tests hand the writer's bytes straight to the parser and need no renderer, while
// the FontTest ones go through a font list and a texture. Without codes the glyphs are just the
// 224 for the bytes 32 to 255, so glyph i belongs to byte 32 + i.
TEST(FontFile, AFontWithoutCodesHoldsExactlyTheByteRectanglesAndItsImage) {
  const FontSource source = TestFontSource(false);
  const std::string bytes = EncodeFont(source);
  // The header takes 11 bytes and the rectangles 224 * 16 = 3584, so the image starts at byte 3595
  // when there is no code table.
  EXPECT_EQ(bytes.size(), 11 + 224 * 16 + source.image.size());
  FontFile file;
  ASSERT_TRUE(ParseFontFile(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                            file));
  ASSERT_EQ(file.glyphs.size(), 224u);
  EXPECT_TRUE(file.codes.empty());
  // Each glyph spans its cell exactly.
  for (int i : {0, 1, 100, 223}) {
    const FontCell& cell = source.cells[i];
    const Glyph& g = file.glyphs[i];
    EXPECT_EQ(g.width, cell.width) << i;
    EXPECT_EQ(g.height, cell.height) << i;
    // Edges are stored as fractions of the 512 x 128 image. Glyph 1 is byte 33, 7 pixels wide and
    // placed at x = 7 after the 6 pixel space and a gap of one, so it runs from 7/512 to 14/512.
    EXPECT_FLOAT_EQ(g.left, cell.left / 512.0f) << i;
    EXPECT_FLOAT_EQ(g.top, cell.top / 128.0f) << i;
    EXPECT_FLOAT_EQ(g.right, (cell.left + cell.width) / 512.0f) << i;
    EXPECT_FLOAT_EQ(g.bottom, (cell.top + cell.height) / 128.0f) << i;
  }
  EXPECT_EQ(file.image.Width(), 512);
}

TEST(FontFile, DamagedFilesAreRefused) {
  // Each case below starts from this well-formed file or its source and spoils one thing, so a
  // refusal can be put down to that one damage.
  const std::string good = EncodeFont(TestFontSource());
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string badLetter = good;
  badLetter[0] = 'X';
  std::string badMagic = good;
  badMagic[4] = '2';
  std::string manyCodes = good;
  manyCodes[9] = manyCodes[10] = '\xFF';  // 65535 codes the file does not hold
  std::string hugeImage = good;
  hugeImage[8] = '\x7F';  // an image size far beyond the file
  FontSource empty = TestFontSource();
  empty.image.clear();
  FontSource notBmp = TestFontSource();
  notBmp.image = std::string(100, 'B');
  const Case cases[] = {
      {"empty", ""},
      {"header only", good.substr(0, 11)},
      {"first letter", badLetter},
      {"magic", badMagic},
      {"codes past the end", manyCodes},
      {"image past the end", hugeImage},
      {"cut in the image", good.substr(0, good.size() - 100)},
      {"no image", EncodeFont(empty)},
      {"image no BMP", EncodeFont(notBmp)},
  };
  for (const Case& c : cases) {
    // A new result for each case keeps anything a former parse filled in from reaching the next.
    FontFile file;
    EXPECT_FALSE(ParseFontFile(reinterpret_cast<const unsigned char*>(c.bytes.data()),
                               c.bytes.size(), file))
        << c.what;
  }
}

TEST_F(FontTest, AFontLoadsOnItsFirstUseWithAnAlphaTexture) {
  LoadTestFont();
  Font& font = TestFont();
  // Loading the list creates the font but no texture; that waits for EnsureLoaded.
  EXPECT_EQ(font.Texture(), nullptr);
  ASSERT_TRUE(font.EnsureLoaded());
  ASSERT_NE(font.Texture(), nullptr);
  EXPECT_EQ(font.Texture()->GetFlags(), kTextureAlpha | kTextureGreyToAlpha);
  EXPECT_EQ(font.ExtraCount(), 3);
  EXPECT_EQ(font.GlyphForByte('A').width, TestCellWidth('A'));
  EXPECT_EQ(font.GlyphForByte(9).width, TestCellWidth(' ')) << "a tab is a space";
  EXPECT_EQ(font.GlyphForCode(PackedCode(kEuro)).width, kEuroWidth);
  // This two-byte sequence is not among the font's three codes, so the space stands in for it, 4 +
  // 32 % 5 = 6 pixels wide.
  EXPECT_EQ(font.GlyphForCode(PackedCode("\xC3\xB6")).width, TestCellWidth(' '));
}

TEST_F(FontTest, ABadFontIsTriedOnceAndMeasuresNothing) {
  // The second file stops at byte 2000, too early for the 3584 bytes of its byte rectangles.
  LoadFonts({{"bad.kfn", "KFN12 and nothing else"}, {"cut.kfn", EncodeFont(TestFontSource()).substr(0, 2000)}});
  for (int i : {0, 1}) {
    Font& font = *fonts_->GetFont(i);
    EXPECT_FALSE(font.EnsureLoaded());
    EXPECT_EQ(font.Texture(), nullptr);
    // Measuring a font that failed to load must give 0 and not touch its missing glyphs.
    EXPECT_EQ(font.MeasureText("abc", 3), 0);
    EXPECT_EQ(font.TextWidth("abc"), 0);
  }
  // Made good afterwards, the file is not read again.
  data_.Write("fonts/bad.kfn", EncodeFont(TestFontSource()));
  EXPECT_FALSE(fonts_->GetFont(0)->EnsureLoaded());
}

TEST_F(FontTest, TheListGivesOneSlotPerChildAndNoFontOutsideIt) {
  data_.Write("fonts/test.kfn", EncodeFont(TestFontSource()));
  data_.Write("fonts/list.xml",
              "<fonts><font file=\"test.kfn\"/><comment/><font file=\"none.kfn\"/></fonts>");
  FontManager fonts;
  ASSERT_TRUE(fonts.Load("fonts\\list.xml"));
  // Slots are counted over the children of any name, but paths are filled in from the front by
  // font elements only. The comment element therefore leaves the last slot empty, not the middle
  // one, and the index of a font is its place among the font elements.
  EXPECT_EQ(fonts.Count(), 3);
  EXPECT_STREQ(fonts.GetFont(0)->Path(), "fonts\\test.kfn");
  EXPECT_STREQ(fonts.GetFont(1)->Path(), "fonts\\none.kfn") << "the second font element";
  EXPECT_STREQ(fonts.GetFont(2)->Path(), "");
  EXPECT_EQ(fonts.GetFont(3), nullptr);
  EXPECT_EQ(fonts.GetFont(-1), nullptr);
  EXPECT_FALSE(fonts.Load("fonts\\missing.xml"));
}

TEST_F(FontTest, SequencesAreChosenOnlyWhenListedAndWhole) {
  LoadTestFont();
  Font& font = TestFont();
  ASSERT_TRUE(font.EnsureLoaded());
  struct Case {
    const char* text;
    bool markRule;
    int bytes;
    int width;
  };
  // SelectGlyph returns the bytes it consumed. A sequence that is cut or not listed falls back to
  // one byte and that byte's own glyph: C3 B6 gives the glyph of C3, 4 + 195 % 5 = 4 wide. With
  // markRule, C2 BF consumes both bytes but shows the glyph of BF, 4 + 191 % 5 = 5 wide; without
  // it only C2 is taken, 8 wide.
  const Case cases[] = {
      {"\xC3\xA9x", false, 2, kEAcuteWidth},
      {"\xE2\x82\xAC", false, 3, kEuroWidth},
      {"\xC3\xB6", false, 1, TestCellWidth(0xC3)},             // not listed
      {"\xC3", false, 1, TestCellWidth(0xC3)},                 // cut by the text's end
      {"\xE2\x82", false, 1, TestCellWidth(0xE2)},             // a three-byte sequence cut
      {"\xC2\xBF", true, 2, TestCellWidth(0xBF)},              // inverted question mark
      {"\xC2\xA1", true, 2, TestCellWidth(0xA1)},              // inverted exclamation mark
      {"\xC2\xBF", false, 1, TestCellWidth(0xC2)},             // measuring leaves it out
      {"\x09", false, 1, TestCellWidth(' ')},
  };
  for (const Case& c : cases) {
    const Glyph* glyph = nullptr;
    EXPECT_EQ(font.SelectGlyph(c.text, c.markRule, &glyph), c.bytes) << c.text;
    EXPECT_EQ(glyph->width, c.width) << c.text;
  }
  EXPECT_TRUE(font.IsTwoByteGlyph(kEAcute));
  // A lead byte followed by the terminator is no sequence, so the test for one can be made at the
  // very end of a text.
  EXPECT_FALSE(font.IsTwoByteGlyph("\xC3"));
  EXPECT_TRUE(font.IsThreeByteGlyph(kEuro));
  EXPECT_FALSE(font.IsThreeByteGlyph("\xE2\x82"));
}

TEST_F(FontTest, MeasuringCountsWholeGlyphsWithinTheBytesGiven) {
  LoadTestFont();
  // Nothing calls EnsureLoaded here: measuring has to load the font by itself.
  Font& font = TestFont();
  const std::string text = std::string("a") + kEAcute + "b" + kEuro;  // 7 bytes
  // The pen advances by one pixel less than the cell's width, which makes a 5, the e with its
  // accent 9, b 6 and the euro 13.
  const int a = TestCellWidth('a') - 1, e = kEAcuteWidth - 1, b = TestCellWidth('b') - 1,
            euro = kEuroWidth - 1;
  // Entry n is the width of the first n bytes, and a sequence counts once its last byte is inside.
  // So 2 bytes still give 5, 3 give 14, 4 to 6 give 20, and only 7 take in the euro for 33.
  const int expected[] = {0, a, a, a + e, a + e + b, a + e + b, a + e + b, a + e + b + euro};
  for (int n = 0; n <= 7; ++n) EXPECT_EQ(font.MeasureText(text.c_str(), n), expected[n]) << n;
  EXPECT_EQ(font.MeasureText(text.c_str(), 100), expected[7]) << "n past the text's end";
  EXPECT_EQ(font.TextWidth(text.c_str()), expected[7]);
}

TEST_F(FontTest, SteppingBackNeverLeavesTheText) {
  LoadTestFont();
  Font& font = TestFont();
  ASSERT_TRUE(font.EnsureLoaded());
  struct Case {
    std::string text;
    int position;
    int previous;
  };
  // PrevChar jumps over a sequence only if it is listed and fits wholly before the position. From
  // 3 in x plus a two-byte letter it goes to 1, while from 2 in a three-byte sequence it goes back
  // a single byte to 1. Position 0 stays 0.
  const Case cases[] = {
      {"ab", 0, 0},
      {"ab", 1, 0},
      {"ab", 2, 1},
      {kEAcute, 1, 0},           // inside a sequence: one byte back
      {kEAcute, 2, 0},           // over the sequence
      {std::string("x") + kEAcute, 3, 1},
      {kEuro, 2, 1},             // too short for three bytes
      {kEuro, 3, 0},
      {std::string("x") + kEuro, 4, 1},
      {"\xC3\xB6", 2, 1},        // not listed
  };
  for (const Case& c : cases) {
    // The text sits at the end of its buffer, so a read before it would leave the block.
    std::vector<char> buffer(c.text.begin(), c.text.end());
    // The terminator is appended behind the text, so the text's first byte remains the first of
    // the block.
    buffer.push_back('\0');
    EXPECT_EQ(font.PrevChar(buffer.data(), c.position), c.previous)
        << c.text << " at " << c.position;
  }
}

}  // namespace
