#pragma once
// Fixtures of the font, text and hint tests: fonts made with the font writer into a Data
// folder, the font list over them, and the recording renderer with the resource manager
// around it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../../tools/fontpack/FontWriter.h"
#include "../graphics/ImageTestKit.h"
#include "TempDir.h"
#include "gui/Font.h"
#include "gui/FontManager.h"

// The test font's sequences: two Latin-1 letters and the euro sign.
constexpr const char* kEAcute = "\xC3\xA9";
constexpr const char* kAUmlaut = "\xC3\xA4";
constexpr const char* kEuro = "\xE2\x82\xAC";

// Cell widths that tell the glyphs apart: byte b is 4 + b % 5 pixels wide (its quad one
// less), the sequences 10, 12 and 14; all 12 high.
inline int TestCellWidth(int byte) { return 4 + byte % 5; }
constexpr int kTestCellHeight = 12;
constexpr int kEAcuteWidth = 10;
constexpr int kAUmlautWidth = 12;
constexpr int kEuroWidth = 14;

// Cells side by side in rows of a 512 x 128 image, each filled with a grey of its own but for
// its last row and column.
inline FontSource TestFontSource(bool withCodes = true) {
  FontSource font;
  std::vector<int> widths;
  for (int b = 32; b < 256; ++b) widths.push_back(TestCellWidth(b));
  if (withCodes) {
    widths.insert(widths.end(), {kEAcuteWidth, kAUmlautWidth, kEuroWidth});
    font.codes = {PackedCode(kEAcute), PackedCode(kAUmlaut), PackedCode(kEuro)};
  }
  Bitmap image;
  image.Create(512, 128, 24);
  image.Clear();
  int x = 0, y = 0;
  for (size_t i = 0; i < widths.size(); ++i) {
    if (x + widths[i] > 512) {
      x = 0;
      y += kTestCellHeight + 1;
    }
    font.cells.push_back({x, y, widths[i], kTestCellHeight});
    const int grey = 40 + static_cast<int>(i % 200);
    for (int r = 0; r < kTestCellHeight - 1; ++r)
      for (int c = 0; c < widths[i] - 1; ++c) SetPixel(image, x + c, y + r, grey, grey, grey);
    x += widths[i] + 1;
  }
  font.image = BmpOf(image);
  return font;
}

// The recording renderer, a Data folder and a font list over the fonts written into it.
class FontTest : public RecordingRendererTest {
 protected:
  void SetUp() override {
    RecordingRendererTest::SetUp();
    folder_ = std::make_unique<DataFolder>(data_.Path());
  }
  void TearDown() override {
    fonts_.reset();
    folder_.reset();
    RecordingRendererTest::TearDown();
  }

  // Writes fonts/list.xml naming the files in order and loads it as the GUI's fonts.
  void LoadFonts(const std::vector<std::pair<std::string, std::string>>& files) {
    std::string list = "<fonts>";
    for (const auto& [name, bytes] : files) {
      data_.Write("fonts/" + name, bytes);
      list += "<font file=\"" + name + "\"/>";
    }
    data_.Write("fonts/list.xml", list + "</fonts>");
    fonts_ = std::make_unique<FontManager>();
    g_fontManager = fonts_.get();
    ASSERT_TRUE(fonts_->Load("fonts\\list.xml"));
  }
  void LoadTestFont() { LoadFonts({{"test.kfn", EncodeFont(TestFontSource())}}); }
  Font& TestFont() { return *fonts_->GetFont(0); }

  TempDir data_;
  std::unique_ptr<DataFolder> folder_;
  std::unique_ptr<FontManager> fonts_;
};
