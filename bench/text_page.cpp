// Frames per second of a page of text, 40 lines of 80 bytes in one font, on the GL back end:
// drawn through 40 TextMeshes built once, and rebuilt (TextMesh::SetText) and drawn every
// frame. Baseline: the same glyph quads prebuilt into one buffer and drawn in one call, with
// the same states, in the same run. Targets: both at least 0.9 of the baseline.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "../tools/fontpack/FontWriter.h"
#include "RendererWindow.h"
#include "RenderDX8/RendererGlobal.h"
#include "core/FileSystem.h"
#include "graphics/ResourceManager.h"
#include "gui/FontManager.h"
#include "gui/TextMesh.h"

namespace {

// These two fix the page at 3,200 bytes of text; the loops and the buffer built in main scale with
// them.
constexpr int kLines = 40;
constexpr int kBytes = 80;

// A font of 224 cells 5 to 9 pixels wide and 13 high, each a grey block, as the writer stores
// it.
std::string PageFont() {
  // Lays the cells left to right in rows on a 512 x 256 sheet, one for each byte value from 32 to
  // 255. Widths follow the byte: 32 gives 7, 34 gives 9, 35 gives 5.
  FontSource font;
  Bitmap image;
  image.Create(512, 256, 24);
  image.Clear();
  int x = 0, y = 0;
  for (int b = 32; b < 256; ++b) {
    const int width = 5 + b % 5;
    // A cell that would cross the right edge starts a new row, 14 pixels down: 13 of cell and 1 of
    // gap. With an average step of 8 pixels about 64 cells fit in a row, so four rows hold them
    // all, well inside the height of 256.
    if (x + width > 512) {
      x = 0;
      y += 14;
    }
    font.cells.push_back({x, y, width, 13});
    // The block stays inside its cell, leaving blank pixels at every side. The narrowest cell, 5
    // wide, still gets columns 1 and 2.
    for (int r = 2; r < 11; ++r)
      for (int c = 1; c < width - 2; ++c) {
        unsigned char* p = image.Row(y + r) + 3 * (x + c);
        // The grey runs from 120 to 219, so it fits a byte; byte 32 gets 152.
        p[0] = p[1] = p[2] = static_cast<unsigned char>(120 + b % 100);
      }
    x += width + 1;
  }
  font.image = BmpOf(image);
  return EncodeFont(font);
}

std::string Line(int i) {
  std::string line;
  for (int k = 0; k < kBytes; ++k) line += static_cast<char>(33 + (i * 7 + k * 3) % 90);
  return line;
}

// One unit is one pixel, with the page measured as 800 x 600. All three kinds of frame call this,
// so its cost falls on each of them alike.
void Set2D(RenderDx8* renderer) {
  Matrix4 pixels;
  MatrixOrtho(pixels, 0.0f, 0.0f, 800.0f, 600.0f, -1.0f, 1.0f);
  renderer->SetTransform(kTransformProjection, pixels);
  renderer->SetRenderState(kStateDepthTest, 0);
  renderer->SetRenderState(kStateLighting, 0);
}

}  // namespace

int main() {
  // No display counts as a skipped run, not a failure, hence the 0.
  if (!platform::VideoAvailable()) {
    std::printf("text_page: no display; run it under xvfb-run\n");
    return 0;
  }
  // The process id keeps runs going on at the same time out of each other's folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("vorn-text-page-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  {
    // Both streams close at the end of this block, which flushes the files before the font manager
    // reads them.
    std::ofstream out(folder / "page.kfn", std::ios::binary);
    const std::string bytes = PageFont();
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::ofstream list(folder / "fonts.xml");
    list << "<fonts><font file=\"page.kfn\"/></fonts>";
  }
  RendererWindow screen;
  if (!screen.Open(DisplayDesc(), RendererWindow::kUnpaced)) {
    std::printf("text_page: %s\n", screen.error.c_str());
    return 1;
  }
  RenderDx8* renderer = screen.renderer;
  g_renderer = renderer;
  CreateResourceManager();
  FileSystem* fileSystem = CreateFileSystem(folder.string().c_str());
  g_FileSystem = fileSystem;
  int result = 0;
  {
    // Lives in an inner block so that the fonts and text meshes are destroyed while the file
    // system, resource manager and renderer pointer are still in place.
    FontManager fonts;
    g_fontManager = &fonts;
    // Loading the font here keeps that work out of the timed frames.
    if (!fonts.Load("fonts.xml") || !fonts.GetFont(0)->EnsureLoaded()) {
      std::printf("text_page: the font does not load\n");
      result = 1;
    } else {
      std::vector<std::string> text;
      for (int i = 0; i < kLines; ++i) text.push_back(Line(i));
      std::vector<TextMesh> page(kLines);
      // Lines are 14 pixels apart, so the last one starts at 4 + 14 * 39 = 550 and its 13-pixel
      // cells end above 600.
      auto build = [&]() {
        for (int i = 0; i < kLines; ++i) {
          page[i].SetFont(0);
          page[i].SetText(text[i].c_str(), 1.0f, 1.0f, 0.9f, 1.0f, 4.0f, 4.0f + 14.0f * i);
        }
      };
      build();
      // The baseline's one buffer of the same quads.
      std::vector<QuadVertex> vertices;
      std::vector<uint16_t> indices;
      for (const TextMesh& mesh : page) {
        // Each mesh numbers its vertices from 0, so its indices are shifted by the vertices
        // already stored; the base must be read before the insert. At four vertices a glyph, 3,200
        // glyphs need 12,800, which fits 16-bit indices.
        const uint16_t base = static_cast<uint16_t>(vertices.size());
        vertices.insert(vertices.end(), mesh.Vertices(), mesh.Vertices() + mesh.VertexCount());
        for (int k = 0; k < mesh.IndexCount(); ++k) {
          indices.push_back(static_cast<uint16_t>(base + mesh.Indices()[k]));
        }
      }
      TextureDx8* texture = fonts.GetFont(0)->Texture();
      auto prebuilt = [&](int) {
        renderer->ClearColor(0.1f, 0.1f, 0.2f);
        Set2D(renderer);
        renderer->SetSamplerState(kSamplerAddress, 0);
        renderer->SetRenderState(kStateAlphaBlend, 1);
        renderer->SetBlendMode(kBlendSrcAlpha, kBlendInvSrcAlpha);
        renderer->SetSamplerState(kSamplerFilter, 0);
        // Has to describe the layout of QuadVertex, as the vertices are passed as they are.
        renderer->SetVertexFormat(kVertexPosition | kVertexDiffuse | kVertexTexCoord);
        renderer->SetTexture(texture);
        renderer->DrawIndexed16(kPrimTriangleList, vertices.data(),
                                static_cast<int>(vertices.size()), indices.data(),
                                static_cast<int>(indices.size()));
      };
      auto meshes = [&](int) {
        renderer->ClearColor(0.1f, 0.1f, 0.2f);
        Set2D(renderer);
        for (TextMesh& mesh : page) mesh.Draw();
      };
      auto rebuilt = [&](int) {
        renderer->ClearColor(0.1f, 0.1f, 0.2f);
        Set2D(renderer);
        // Building inside the callback makes SetFont and SetText part of the frame time. The text
        // and positions are unchanged, so the next round's plain drawing shows the same page.
        build();
        for (TextMesh& mesh : page) mesh.Draw();
      };
      double base = 0.0, drawn = 0.0, remade = 0.0;
      constexpr int kRounds = 4;
      // The three kinds take turns, a second each, so that passing load on the machine touches all
      // of them. Dividing each term by kRounds makes the sums averages.
      for (int round = 0; round < kRounds; ++round) {
        base += TimedFramesPerSecond(renderer, 1.0, prebuilt) / kRounds;
        drawn += TimedFramesPerSecond(renderer, 1.0, meshes) / kRounds;
        remade += TimedFramesPerSecond(renderer, 1.0, rebuilt) / kRounds;
      }
      std::printf("prebuilt quads, one call (baseline): %8.1f frames/s  (%.3f ms a frame)\n",
                  base, 1000.0 / base);
      std::printf("40 text meshes drawn:                %8.1f frames/s  (%.3f ms a frame)\n",
                  drawn, 1000.0 / drawn);
      std::printf("40 text meshes rebuilt and drawn:    %8.1f frames/s  (%.3f ms a frame)\n",
                  remade, 1000.0 / remade);
      // These compare frame rates, so higher is better: 0.9 allows a frame about 1.11 times as
      // long as the baseline's. A missed target does not change the exit status.
      std::printf("ratio drawn to baseline:             %8.3f  (target >= 0.9)\n", drawn / base);
      std::printf("ratio rebuilt to baseline:           %8.3f  (target >= 0.9)\n", remade / base);
    }
    // Cleared before the closing brace destroys the manager it points to.
    g_fontManager = nullptr;
  }
  g_FileSystem = nullptr;
  delete fileSystem;
  ReleaseResourceManager();
  g_renderer = nullptr;
  std::filesystem::remove_all(folder);
  return result;
}
