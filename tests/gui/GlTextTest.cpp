// Text and cursors drawn on the GL back end and read back: the sample font's lines land pixel
// for pixel as the writer laid out its cells, the main menu's title label shows centred, a
// cursor's hotspot sits on the pointer, and a held item's picture is centred on it.
// Skipped where no display can be opened or the sample Data was not built.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../graphics/GlResourceTest.h"
#include "core/FileSystem.h"
#include "core/PackStream.h"
#include "core/Xml.h"
#include "gui/CursorManager.h"
#include "gui/Control.h"
#include "gui/FontManager.h"
#include "gui/WidgetKinds.h"
#include "world/Inventory.h"
#include "gui/TextMesh.h"
#include "MemoryStream.h"
#include "TempDir.h"

namespace {

class GlText : public GlResourceTest {
 protected:
  void SetUp() override {
    GlResourceTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // Pixel coordinates of the 800 x 600 frame, y downwards, drawn as the GUI draws.
    Matrix4 pixels;
    MatrixOrtho(pixels, 0.0f, 0.0f, 800.0f, 600.0f, -1.0f, 1.0f);
    renderer_->SetTransform(kTransformProjection, pixels);
    renderer_->SetRenderState(kStateDepthTest, 0);
    renderer_->SetRenderState(kStateLighting, 0);
    renderer_->SetSamplerState(kSamplerFilter, 0);
    renderer_->BeginScene();
    renderer_->ClearColor(0.0f, 0.0f, 0.0f);
  }

  // The text of the main menu's "statictext" element.
  std::string TitleLine() {
    PackStream stream;
    if (!stream.Open("System\\screens\\main_menu.xml", kStreamRead)) return "";
    TiXmlDocument document;
    if (!LoadXmlDocument(stream, document)) return "";
    const XmlElement properties =
        XmlDocumentRoot(document).FirstChild("statictext").FirstChild("properties");
    const char* text = ElementAttribute(properties, "text");
    return text != nullptr ? text : "";
  }

  // Red of every pixel of the rectangle, row by row.
  std::vector<int> Reds(int x, int y, int width, int height) {
    std::vector<platform::GfxColor> pixels(static_cast<size_t>(width) * height);
    EXPECT_EQ(renderer_->device()->ReadBackBuffer(x, y, width, height, pixels.data()),
              platform::kGfxOk);
    std::vector<int> reds;
    for (platform::GfxColor c : pixels) reds.push_back(static_cast<int>(c >> 16 & 0xFF));
    return reds;
  }
};

TEST_F(GlText, TheSampleFontsLinesShowTheWritersCellsPixelForPixel) {
  const std::string data = std::string(VORN_TEST_BINARY_DIR) + "/Data";
  if (!std::filesystem::exists(data + "/System/system.kfl")) GTEST_SKIP() << "no sample Data";
  DataFolder folder(data);
  ASSERT_TRUE(g_FileSystem->Mount("System\\system.kfl"));
  FontManager fonts;
  g_fontManager = &fonts;
  ASSERT_TRUE(fonts.Load("System\\fonts\\fonts.xml"));
  ASSERT_EQ(fonts.Count(), 9);
  Font& font = *fonts.GetFont(0);
  ASSERT_TRUE(font.EnsureLoaded());
  // The cells as the writer stored them.
  InputStream* stream = g_FileSystem->Open(font.Path());
  ASSERT_NE(stream, nullptr);
  std::vector<unsigned char> bytes(static_cast<size_t>(stream->Size()));
  stream->Read(bytes.data(), static_cast<int>(bytes.size()));
  g_FileSystem->Close(stream);
  FontFile file;
  ASSERT_TRUE(ParseFontFile(bytes.data(), bytes.size(), file));

  // The main menu's title line in English, then from the German system package over it.
  const std::string english = TitleLine();
  ASSERT_TRUE(g_FileSystem->Mount("System\\system_de.kfl"));
  const std::string german = TitleLine();
  ASSERT_NE(english, german);
  int sequences = 0;
  for (size_t i = 0; i < german.size(); ++i) {
    if (static_cast<unsigned char>(german[i]) < 0x80) continue;
    const bool two = font.IsTwoByteGlyph(german.c_str() + i);
    const bool three = font.IsThreeByteGlyph(german.c_str() + i);
    ASSERT_TRUE(two || three) << "byte " << i << " of the German line is no listed sequence";
    i += two ? 1 : 2;
    ++sequences;
  }
  EXPECT_GE(sequences, 3);
  const std::string lines[] = {english, german,
                               "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC\xE2\x80\xA6 \xC2\xBFJa? 0123456789"};
  int y = 40;
  for (const std::string& text : lines) {
    const char* line = text.c_str();
    TextMesh mesh;
    mesh.SetFont(0);
    mesh.SetText(line, 1.0f, 1.0f, 1.0f, 1.0f, 20.0f, static_cast<float>(y));
    mesh.Draw();
    const int height = font.GlyphForByte(' ').height;
    const int width = font.TextWidth(line) + 4;
    const std::vector<int> screen = Reds(20, y, width, height);
    int pen = 0;
    int mismatches = 0;
    int lit = 0;
    for (const char* p = line; *p != '\0';) {
      const Glyph* glyph = nullptr;
      p += font.SelectGlyph(p, true, &glyph);
      const int cellX = static_cast<int>(glyph->left * file.image.Width() + 0.5f);
      const int cellY = static_cast<int>(glyph->top * file.image.Height() + 0.5f);
      for (int r = 0; r < glyph->height - 1; ++r) {
        for (int c = 0; c < glyph->width - 1; ++c) {
          const int want = file.image.Row(cellY + r)[3 * (cellX + c)];
          const int got = screen[static_cast<size_t>(r) * width + pen + c];
          if (std::abs(got - want) > 1) ++mismatches;
          if (want > 0) ++lit;
        }
      }
      pen += glyph->width - 1;
    }
    EXPECT_EQ(mismatches, 0) << line;
    EXPECT_GT(lit, 100) << line;
    y += 30;
  }
  g_fontManager = nullptr;
}

TEST_F(GlText, TheMainMenusTitleLabelShowsCentredInItsBand) {
  const std::string data = std::string(VORN_TEST_BINARY_DIR) + "/Data";
  if (!std::filesystem::exists(data + "/System/system.kfl")) GTEST_SKIP() << "no sample Data";
  DataFolder folder(data);
  ASSERT_TRUE(g_FileSystem->Mount("System\\system.kfl"));
  FontManager fonts;
  g_fontManager = &fonts;
  ASSERT_TRUE(fonts.Load("System\\fonts\\fonts.xml"));
  PackStream stream;
  ASSERT_TRUE(stream.Open("System\\screens\\main_menu.xml", kStreamRead));
  TiXmlDocument document;
  ASSERT_TRUE(LoadXmlDocument(stream, document));
  const XmlElement element = XmlDocumentRoot(document).FirstChild("statictext");
  int x = 0, y = 0, width = 0, height = 0;
  ASSERT_EQ(std::sscanf(ElementAttribute(element, "pos"), "%d,%d", &x, &y), 2);
  ASSERT_EQ(std::sscanf(ElementAttribute(element, "size"), "%d,%d", &width, &height), 2);
  WidgetMaker make = FindWidgetKind(element.Name());
  ASSERT_NE(make, nullptr);
  std::unique_ptr<Control> title(make(x, y, width, height, -1, nullptr));
  title->Load(element, "System\\screens\\");
  title->Activate();
  title->Draw();
  // Lit columns of the band, and nothing lit above or below it.
  const std::vector<int> band = Reds(0, y, 800, height);
  int first = 800, last = -1, lit = 0;
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < 800; ++c) {
      if (band[static_cast<size_t>(r) * 800 + c] < 100) continue;
      first = std::min(first, c);
      last = std::max(last, c);
      ++lit;
    }
  EXPECT_GT(lit, 200);
  ASSERT_GE(last, first);
  EXPECT_NEAR(first, 800 - 1 - last, 8) << "centred";
  for (int v : Reds(0, y - 10, 800, 10)) ASSERT_LT(v, 40);
  title->Deactivate();
  title.reset();
  g_fontManager = nullptr;
}

TEST_F(GlText, ACursorsHotspotLandsOnThePointer) {
  // A 32 x 32 cursor, transparent but for a red mark of 5 x 5 pixels around (5, 7) (JPEG
  // blurs the colour of anything smaller).
  Bitmap picture;
  ASSERT_TRUE(picture.Create(32, 32, 32));
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const bool mark = std::abs(x - 5) <= 2 && std::abs(y - 7) <= 2;
      SetPixel(picture, x, y, 0, 0, mark ? 255 : 0, mark ? 255 : 0);
    }
  std::string kim;
  ASSERT_TRUE(EncodeKim(picture, 100, kim));
  TempDir data;
  data.Write("cur/mark.kim", kim);
  data.Write("cur/list.xml", "<cursors><cursor hotspot=\"5,7\" image=\"mark.kim\"/></cursors>");
  DataFolder folder(data.Path());
  {
    CursorManager cursors;
    ASSERT_TRUE(cursors.Load("cur\\list.xml"));
    cursors.Draw(100, 100);
    // Rows and columns 96 to 104: the mark covers 98 to 102.
    const std::vector<int> around = Reds(96, 96, 9, 9);
    EXPECT_GT(around[4 * 9 + 4], 200) << "the mark's centre at (100, 100)";
    EXPECT_GT(around[3 * 9 + 3], 150);
    EXPECT_GT(around[5 * 9 + 5], 150);
    for (int i : {0, 8, 72, 80, 4, 76, 36, 44}) EXPECT_LT(around[i], 40) << "outside, " << i;
  }
}

TEST_F(GlText, AHeldItemsPictureIsCentredOnThePointerUntilItIsPutBack) {
  // The cursor blue, the key's pointer picture a green 40 x 24 of two tiles each way.
  TempDir data;
  data.Write("cur/arrow.kim", SolidKim(16, 16, 255, 0, 0));
  data.Write("cur/list.xml", "<cursors><cursor hotspot=\"0,0\" image=\"arrow.kim\"/></cursors>");
  data.Write("lvl/items/key_cur.kim", SolidKim(40, 24, 0, 255, 0));
  DataFolder folder(data.Path());
  CursorManager cursors;
  ASSERT_TRUE(cursors.Load("cur\\list.xml"));
  Inventory inventory;
  MemoryStream items("<items><item name=\"key\" id=\"1\" cur=\"key_cur.kim\"/></items>");
  inventory.Load("lvl", items);
  inventory.LoadImages();
  inventory.SetCursors(&cursors);
  inventory.AddItem(inventory.FindItem("key"));
  inventory.ClickSlot(0);
  ASSERT_NE(inventory.Held(), nullptr);

  // Greens of the row through the pointer (x 176 to 223) and of its column (y 134 to 165).
  const auto row = [&] {
    std::vector<int> greens;
    for (int x = 176; x < 224; ++x) greens.push_back(Screen(x, 150)[1]);
    return greens;
  };
  const auto column = [&] {
    std::vector<int> greens;
    for (int y = 134; y < 166; ++y) greens.push_back(Screen(200, y)[1]);
    return greens;
  };
  cursors.Draw(200, 150);
  const std::vector<int> across = row();
  for (int x = 176; x < 224; ++x) {
    const bool inside = x >= 180 && x < 220;
    EXPECT_EQ(across[x - 176] > 200, inside) << "x " << x << ": " << across[x - 176];
  }
  const std::vector<int> down = column();
  for (int y = 134; y < 166; ++y) {
    const bool inside = y >= 138 && y < 162;
    EXPECT_EQ(down[y - 134] > 200, inside) << "y " << y << ": " << down[y - 134];
  }
  EXPECT_TRUE(Near(Screen(200, 150), 0, 255, 0, 8)) << "the cursor is not drawn under it";

  // Put back: the cursor again, its corner on the pointer, and no green anywhere.
  inventory.PutBackHeldItem();
  EXPECT_EQ(cursors.DragImage(), nullptr);
  renderer_->ClearColor(0.0f, 0.0f, 0.0f);
  cursors.Draw(200, 150);
  for (int green : row()) EXPECT_LT(green, 40);
  for (int green : column()) EXPECT_LT(green, 40);
  EXPECT_TRUE(Near(Screen(205, 155), 0, 0, 255, 8));
  EXPECT_TRUE(Near(Screen(199, 155), 0, 0, 0, 8));
}

}  // namespace
