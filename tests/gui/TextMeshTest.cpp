// Text meshes: one quad per glyph from the pen, overlapping by a column, empty quads for the
// bytes a sequence takes, buffers kept for text of the same length, and the draw's states.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "FontTestKit.h"
#include "gui/TextMesh.h"

namespace {

// Checks the geometry, buffers and draw call of a text mesh against a known test font. Setup loads
// that font and selects it as font 0, and SetText then builds four vertices and six indices for
// each byte of the string. The tests read those arrays directly, or change them in place with
// MoveTo, Rotate and SetColor. Draw is judged by what the recording renderer captured.
class TextMeshTest : public FontTest {
 protected:
  void SetUp() override {
    FontTest::SetUp();
    LoadTestFont();
    mesh_.SetFont(0);
  }
  TextMesh mesh_;
};

TEST_F(TextMeshTest, GlyphQuadsFollowThePenAndSequencesLeaveEmptyQuads) {
  // The string has three glyphs but four bytes, as the accented letter takes two. That makes 16
  // vertices and 24 indices, with the spare quad at the end.
  const std::string text = std::string("A") + kEAcute + "b";
  mesh_.SetText(text.c_str(), 1.0f, 0.5f, 0.0f, 1.0f, 10.0f, 20.0f);
  ASSERT_EQ(mesh_.VertexCount(), 16);
  ASSERT_EQ(mesh_.IndexCount(), 24);
  const Glyph& a = TestFont().GlyphForByte('A');
  const QuadVertex* v = mesh_.Vertices();
  const float right = 10.0f + a.width - 1;
  const float bottom = 20.0f + a.height - 1;
  // Corners run clockwise from the upper left, each with its texture coordinates. The far edges
  // are one less than the cell's size, and the next glyph starts on that same right edge.
  const float want[4][4] = {{10.0f, 20.0f, a.left, a.top},
                            {right, 20.0f, a.right, a.top},
                            {right, bottom, a.right, a.bottom},
                            {10.0f, bottom, a.left, a.bottom}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(v[i].x, want[i][0]) << i;
    EXPECT_FLOAT_EQ(v[i].y, want[i][1]) << i;
    EXPECT_FLOAT_EQ(v[i].u, want[i][2]) << i;
    EXPECT_FLOAT_EQ(v[i].v, want[i][3]) << i;
    EXPECT_EQ(v[i].z, 0.0f);
    EXPECT_EQ(v[i].color, 0xFFFF8000u) << "0.5 rounds to 128";
  }
  // The second quad is the listed letter, from the first quad's right edge.
  EXPECT_FLOAT_EQ(v[4].x, right);
  EXPECT_FLOAT_EQ(v[5].x, right + kEAcuteWidth - 1);
  EXPECT_FLOAT_EQ(v[8].x, right + kEAcuteWidth - 1) << "then b";
  // The spare quad is all zero, so its triangles have no area and draw nothing.
  for (int i = 12; i < 16; ++i) {
    EXPECT_EQ(v[i].x, 0.0f);
    EXPECT_EQ(v[i].u, 0.0f);
    EXPECT_EQ(v[i].color, 0u);
  }
  const uint16_t* index = mesh_.Indices();
  // Quad n uses the vertices 4n + 0, 1, 3 and 4n + 1, 2, 3, two triangles that share the diagonal
  // from upper right to lower left.
  const uint16_t second[6] = {4, 5, 7, 5, 6, 7};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(index[6 + i], second[i]);
}

TEST_F(TextMeshTest, BuffersAreKeptForTextOfTheSameByteLength) {
  mesh_.SetText("ab", 1, 1, 1, 1, 0, 0);
  mesh_.SetText("abc", 1, 1, 1, 1, 0, 0);
  // The pointers are taken after "abc", because only text of the same byte length is expected to
  // keep the buffers.
  const QuadVertex* vertices = mesh_.Vertices();
  const uint16_t* indices = mesh_.Indices();
  mesh_.SetText("xyz", 1, 1, 1, 1, 0, 0);
  EXPECT_EQ(mesh_.Vertices(), vertices);
  EXPECT_EQ(mesh_.Indices(), indices);
  EXPECT_EQ(mesh_.VertexCount(), 12);
  // The same bytes now hold one sequence: its other quads are cleared.
  const std::string one = std::string("x") + kEAcute;
  mesh_.SetText(one.c_str(), 1, 1, 1, 1, 0, 0);
  EXPECT_EQ(mesh_.Vertices(), vertices);
  // Vertex 8 begins the third quad, which held the z of "xyz". Left uncleared, that old letter
  // would still be drawn.
  EXPECT_EQ(mesh_.Vertices()[8].color, 0u);
  mesh_.SetText("", 1, 1, 1, 1, 0, 0);
  EXPECT_EQ(mesh_.VertexCount(), 0);
  EXPECT_EQ(mesh_.IndexCount(), 0);
}

TEST_F(TextMeshTest, ALineLongerThanSixteenBitIndicesReachIsCut) {
  const std::string text(TextMesh::kMaxBytes + 100, 'a');
  mesh_.SetText(text.c_str(), 1, 1, 1, 1, 0, 0);
  ASSERT_EQ(mesh_.VertexCount(), 4 * TextMesh::kMaxBytes);
  // The last index is vertex 4 * kMaxBytes - 1, the highest that 16 bits can hold. One more quad
  // would wrap round to the first vertices.
  EXPECT_EQ(mesh_.Indices()[mesh_.IndexCount() - 1], 65535);
  // A sequence across the cut is not taken whole.
  std::string across(TextMesh::kMaxBytes - 1, 'a');
  // Only the first byte of the two-byte sequence lies before the cut, so it is drawn as a glyph of
  // its own, with the cell width of 0xC3.
  across += kEAcute;
  mesh_.SetText(across.c_str(), 1, 1, 1, 1, 0, 0);
  EXPECT_EQ(mesh_.VertexCount(), 4 * TextMesh::kMaxBytes);
  const float lastWidth = mesh_.Vertices()[4 * TextMesh::kMaxBytes - 3].x -
                          mesh_.Vertices()[4 * TextMesh::kMaxBytes - 4].x;
  EXPECT_FLOAT_EQ(lastWidth, TestCellWidth(0xC3) - 1);
}

TEST_F(TextMeshTest, WithoutAFontNothingIsBuilt) {
  TextMesh none;
  // No font is loaded at index 5, so SetText leaves the mesh empty and Draw issues no call.
  none.SetFont(5);
  EXPECT_EQ(none.GetFont(), nullptr);
  none.SetText("abc", 1, 1, 1, 1, 0, 0);
  EXPECT_EQ(none.VertexCount(), 0);
  none.Draw();
  EXPECT_TRUE(gfx_.draws.empty());
}

TEST_F(TextMeshTest, MovingRotatingAndRecolouringKeepTheShape) {
  mesh_.SetText("ab", 1, 1, 1, 1, 0, 0);
  mesh_.MoveTo(100.0f, 50.0f);
  // This pointer is used to the end of the test, which relies on Rotate and SetColor editing the
  // vertices in place.
  const QuadVertex* v = mesh_.Vertices();
  EXPECT_FLOAT_EQ(v[0].x, 100.0f);
  EXPECT_FLOAT_EQ(v[0].y, 50.0f);
  EXPECT_FLOAT_EQ(v[4].x, 100.0f + TestCellWidth('a') - 1);
  // A quarter turn about the first glyph's lower-left corner.
  const float cx = v[3].x, cy = v[3].y;
  const float dx = v[1].x - cx, dy = v[1].y - cy;
  mesh_.Rotate(1.5707964f);
  EXPECT_FLOAT_EQ(v[3].x, cx);
  EXPECT_FLOAT_EQ(v[3].y, cy);
  // A quarter turn takes an offset (dx, dy) to (-dy, dx), which is clockwise on screen as y grows
  // downwards.
  EXPECT_NEAR(v[1].x, cx - dy, 1e-4);
  EXPECT_NEAR(v[1].y, cy + dx, 1e-4);
  mesh_.SetColor(0, 0, 1, 0.25f);
  // 0.25 of 255 is 63.75, which rounds to 64, or 0x40, in the alpha byte.
  for (int i = 0; i < mesh_.VertexCount(); ++i) EXPECT_EQ(v[i].color, 0x400000FFu);
}

TEST_F(TextMeshTest, DrawingIsOneIndexedListWithTheFontTextureBlended) {
  mesh_.SetText("Hi", 1, 1, 1, 1, 0, 0);
  // Blending and the filter are first set to other values, so the checks below pass only if Draw
  // sets its own states.
  renderer_->SetRenderState(kStateAlphaBlend, 0);
  renderer_->SetSamplerState(kSamplerFilter, 2);
  mesh_.Draw();
  ASSERT_EQ(gfx_.draws.size(), 1u);
  const platform::RecordedDraw& draw = gfx_.draws[0];
  EXPECT_EQ(draw.indexCount, 12);
  EXPECT_EQ(draw.vertexCount, 8);
  EXPECT_EQ(draw.primitiveCount, 4);
  // Three position floats, a packed colour and two texture floats make 12 + 4 + 8 bytes.
  EXPECT_EQ(draw.stride, 24);
  EXPECT_NE(draw.textureId, 0);
  EXPECT_EQ(draw.indexFormat, platform::kGfxFmtIndex16);
  EXPECT_EQ(draw.renderStates[platform::kGfxRsAlphaBlendEnable], 1u);
  EXPECT_EQ(draw.renderStates[platform::kGfxRsSrcBlend], platform::kGfxBlendSrcAlpha);
  EXPECT_EQ(draw.renderStates[platform::kGfxRsDestBlend], platform::kGfxBlendInvSrcAlpha);
  EXPECT_EQ(draw.stageStates[platform::kGfxTssMinFilter], platform::kGfxFilterPoint);
  EXPECT_EQ(draw.stageStates[platform::kGfxTssAddressU], platform::kGfxAddressClamp);
}

}  // namespace
