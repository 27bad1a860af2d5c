// Materials, material libraries and model drawing on the recording back end: where texture
// files are looked for and how often, colours over files, blending, binding by name, and the
// draws and states a model issues.

#include <gtest/gtest.h>

#include "ImageTestKit.h"
#include "ModelTestKit.h"
#include "RenderDX8/TextureDx8.h"
#include "TempDir.h"
#include "graphics/Material.h"
#include "graphics/ResourceManager.h"
#include "platform/Paths.h"

namespace {

using namespace platform;

// Encodes a solid 8 by 8 bitmap in the codec's own format and returns the bytes ready to be
// written as a file. The colour arguments run blue, green, red, alpha. The checks are EXPECT_
// because gtest's ASSERT_ returns without a value, which a function returning a string cannot do.
std::string Picture(ImageCodec& codec, int bits, int blue, int green, int red, int alpha) {
  Bitmap b;
  EXPECT_TRUE(b.Create(8, 8, bits));
  FillSolid(b, blue, green, red, alpha);
  ByteBuffer out;
  EXPECT_TRUE(codec.Encode(out, b));
  return kimwriter::ToString(out);
}

class MaterialTest : public RecordingRendererTest {
 protected:
  void SetUp() override {
    RecordingRendererTest::SetUp();
    JpegCodec jpeg;
    TgaCodec tga;
    // The two pictures differ in what matters to Apply: the 24-bit jpg has no alpha channel and
    // must stay opaque, while the 32-bit tga with alpha 128 must turn blending on.
    data_.Write("Models/Chair/wood.jpg", Picture(jpeg, 24, 30, 60, 90, 255));
    data_.Write("Models/Chair/glass.tga", Picture(tga, 32, 200, 0, 0, 128));
  }

  // Loads the text as Models\Chair\chair.mat.
  bool LoadLibrary(MaterialLibrary& library, const std::string& xml) {
    data_.Write("Models/Chair/chair.mat", xml);
    // Tests rewrite this file and add others between loads, so answers the path cache remembers
    // from an earlier lookup are dropped before the library looks again.
    platform::InvalidatePathCache();
    return library.LoadFromFile("Models\\Chair\\chair.mat");
  }

  TextureCache& Cache() { return g_resourceManager->Textures(); }
  // Gives 0 for a null texture, the same number the tests use for an empty stage, so the two can
  // be compared directly. The cast holds only because the device under test is the recording one.
  static int IdOf(TextureDx8* texture) {
    return texture != nullptr ? static_cast<RecordingTexture*>(texture->deviceTexture())->id() : 0;
  }

  // Must stay above folder_: members are built in declaration order and folder_ takes
  // data_.Path(). Destruction runs the other way, so folder_ goes while the directory object still
  // exists.
  TempDir data_;
  DataFolder folder_{data_.Path()};
};

TEST_F(MaterialTest, TheCasesOfOneMaterial) {
  struct Case {
    const char* what;
    const char* xml;
    const char* path;       // the material's texture path after reading
    const char* asked;      // a path the cache must hold after two Applies, or null
    int asks;               // the references it then holds: every Apply asks while it fails
    bool colour;            // the texture is a colour texture
    bool blends;            // Apply turns blending on
  };
  const Case cases[] = {
      {"a file in the library's folder",
       "<m><material name='a'><texture file='wood.jpg'/></material></m>",
       "Models\\Chair\\wood.jpg", "Models\\Chair\\wood.jpg", 1, false, false},
      {"texture and colour: the colour wins and the file is never opened",
       "<m><material name='a'><texture file='wood.jpg'/><color rgba='0,1,0,1'/></material></m>",
       "Models\\Chair\\wood.jpg", nullptr, 0, true, false},
      {"half alpha in the colour stays opaque",
       "<m><material name='a'><color rgba='1,0,0,0.5'/></material></m>", "", nullptr, 0, true, false},
      {"an alpha file blends", "<m><material name='a'><texture file='glass.tga'/></material></m>",
       "Models\\Chair\\glass.tga", "Models\\Chair\\glass.tga", 1, false, true},
      {"no texture asks for nothing", "<m><material name='a'/></m>", "", nullptr, 0, false, false},
      {"a second texture child appends its file",
       "<m><material name='a'><texture file='x'/><texture file='y.jpg'/></material></m>",
       "Models\\Chair\\xy.jpg", "Models\\Chair\\xy.jpg", 2, false, false},
  };
  for (const Case& c : cases) {
    // A fresh library for each case gives its references back at the end of the loop body, so the
    // counts of one case do not leak into the next.
    MaterialLibrary library;
    ASSERT_TRUE(LoadLibrary(library, c.xml)) << c.what;
    ASSERT_EQ(library.Count(), 1) << c.what;
    Material* m = library.At(0);
    EXPECT_STREQ(m->TexturePath(), c.path) << c.what;
    // Counted after loading, because a colour texture is made while the library is read. From here
    // on a higher count can only come from Apply.
    const int entries = Cache().EntryCount();
    // Apply does not turn blending off for an opaque material, so without this reset the glass
    // case would leave it on for the cases after it.
    renderer_->SetRenderState(kStateAlphaBlend, 0);
    // One Apply could not tell a texture that is kept from one that is asked for again; the second
    // makes the reference count differ.
    m->Apply();
    m->Apply();
    if (c.asked != nullptr) {
      TextureCacheEntry* entry = Cache().FindByPath(c.asked);
      ASSERT_NE(entry, nullptr) << c.what;
      EXPECT_EQ(entry->refCount, c.asks) << c.what;
    } else {
      EXPECT_EQ(Cache().EntryCount(), entries) << c.what << ": nothing asked";
    }
    // A material with no file must not ask for its bare folder as if that were a texture.
    EXPECT_EQ(Cache().FindByPath("Models\\Chair\\") , nullptr) << c.what;
    if (c.colour) {
      ASSERT_NE(m->Texture(), nullptr) << c.what;
      // The second case has a path as well as a colour, so an entry that is not named shows that
      // the texture came from the colour. The entry is found through the texture itself.
      EXPECT_EQ(Cache().FindByTexture(m->Texture())->named, false) << c.what;
    }
    EXPECT_EQ(gfx_.device()->state().renderStates[kGfxRsAlphaBlendEnable], c.blends ? 1u : 0u)
        << c.what;
    // When Texture() is null the expected id is 0, so Apply must then leave stage 0 empty and not
    // show the texture of an earlier case.
    RecordingTexture* bound = gfx_.device()->texture(0);
    EXPECT_EQ(bound != nullptr ? bound->id() : 0, IdOf(m->Texture())) << c.what;
  }
}

TEST_F(MaterialTest, AFileTextureIsAMipChainAndGoesBackWithItsMaterial) {
  {
    // The inner block ends the library's life before the last lookup, which needs the material's
    // reference to be gone.
    MaterialLibrary library;
    ASSERT_TRUE(LoadLibrary(library,
                            "<m><material name='a'><texture file='wood.jpg'/></material></m>"));
    // Fetches the textures without any Apply, so nothing has to be drawn or bound for the file to
    // be loaded.
    library.RealizeAll();
    ASSERT_NE(library.At(0)->Texture(), nullptr);
    EXPECT_NE(library.At(0)->Texture()->GetFlags() & kTextureMipChain, 0u);
  }
  EXPECT_EQ(Cache().FindByPath("Models\\Chair\\wood.jpg"), nullptr) << "released with its material";
}

TEST_F(MaterialTest, TwoLibrariesNamingOneFileShareOneTexture) {
  const char* xml = "<m><material name='a'><texture file='wood.jpg'/></material></m>";
  MaterialLibrary first;
  // On the heap so that it can be destroyed while the first library still holds its own reference;
  // the count must then fall from 2 to 1 and the entry stay.
  auto* second = new MaterialLibrary();
  ASSERT_TRUE(LoadLibrary(first, xml));
  ASSERT_TRUE(LoadLibrary(*second, xml));
  first.RealizeAll();
  second->RealizeAll();
  EXPECT_EQ(first.At(0)->Texture(), second->At(0)->Texture());
  EXPECT_EQ(Cache().FindByPath("Models\\Chair\\wood.jpg")->refCount, 2);
  delete second;
  EXPECT_EQ(Cache().FindByPath("Models\\Chair\\wood.jpg")->refCount, 1);
}

TEST_F(MaterialTest, ASecondColourGivesTheFirstBack) {
  MaterialLibrary library;
  ASSERT_TRUE(LoadLibrary(
      library, "<m><material name='a'><color rgba='1,0,0,1'/><color rgba='0,0,1,1'/></material></m>"));
  // Nothing has been applied or realized yet, so colours are settled while reading. Red must leave
  // no entry behind, and blue must hold exactly one reference, not one per color element.
  EXPECT_EQ(Cache().FindByColor(1, 0, 0), nullptr);
  ASSERT_NE(Cache().FindByColor(0, 0, 1), nullptr);
  EXPECT_EQ(Cache().FindByColor(0, 0, 1)->refCount, 1);
  // A colour without its attribute is white.
  ASSERT_TRUE(LoadLibrary(library, "<m><material name='w'><color/></material></m>"));
  EXPECT_NE(Cache().FindByColor(1, 1, 1), nullptr);
}

TEST_F(MaterialTest, WhatALibraryKeepsAndReplaces) {
  MaterialLibrary library;
  // The root's name is free (other tests use m), children that are not material elements are
  // passed over, and a material without a name is kept with an empty one. That makes two materials
  // out of three children.
  ASSERT_TRUE(LoadLibrary(library,
                          "<?xml version='1.0'?>\n<!-- chairs -->\n<materials><other/>"
                          "<material name='Wood'/><material/></materials>"));
  EXPECT_STREQ(library.Folder(), "Models\\Chair\\");
  ASSERT_EQ(library.Count(), 2) << "a declaration before the root empties nothing";
  EXPECT_STREQ(library.At(0)->Name(), "Wood");
  EXPECT_STREQ(library.At(1)->Name(), "");

  ASSERT_TRUE(LoadLibrary(library, "<materials/>"));
  EXPECT_EQ(library.Count(), 2) << "no children keep the materials";
  // LoadFromFile still returns true for text that does not parse, so its result says that the file
  // was found, not that materials were read. LoadFromStream below returns false for broken XML.
  ASSERT_TRUE(LoadLibrary(library, "<materials><material name='x'"));
  EXPECT_EQ(library.Count(), 2) << "XML that does not parse keeps them too";
  // A failed load must leave both the materials and the folder as they were, or later texture
  // paths would be built from the wrong place.
  EXPECT_FALSE(library.LoadFromFile("Models\\Chair\\missing.mat"));
  EXPECT_EQ(library.Count(), 2);
  EXPECT_STREQ(library.Folder(), "Models\\Chair\\");

  TextStream bad("<a><b></a>");
  EXPECT_FALSE(library.LoadFromStream(bad, "x\\"));
  data_.Write("top.mat", "<m><material name='t'><texture file='t.jpg'/></material></m>");
  platform::InvalidatePathCache();
  ASSERT_TRUE(library.LoadFromFile("top.mat"));
  EXPECT_STREQ(library.At(0)->TexturePath(), ".\\t.jpg");
}

TEST_F(MaterialTest, SlotsBindByNameInAnyCaseAndNamelessMaterialsMatchNothing) {
  MaterialLibrary library;
  ASSERT_TRUE(LoadLibrary(library,
                          "<m><material name='WOOD'/><material name='wood'/><material/></m>"));
  KmsModel source;
  source.meshes.push_back(QuadKmsMesh("q", 0, 0, 1, 1, 0));
  source.materials = {"Wood", "", "metal"};
  Model model;
  ASSERT_TRUE(ReadModel(model, source));
  model.BindMaterials(library);
  // Both WOOD and wood match the slot's name Wood when case is ignored; the first in library order
  // wins.
  EXPECT_EQ(model.SlotAt(0)->material, library.At(0));
  // The library's third material has an empty name too, but two empty names are not a match, so
  // the slot stays unbound.
  EXPECT_EQ(model.SlotAt(1)->material, nullptr);
  EXPECT_EQ(model.SlotAt(2)->material, nullptr);
}

// A model of one mesh whose groups use the given slots, three indices each (the first six).
class ModelDrawTest : public MaterialTest {
 protected:
  // Loads the library, then the model, then binds, since binding needs both. The ASSERT_ checks
  // only leave this helper on failure; the calling test goes on.
  void Build(std::vector<MeshGroup> groups, std::vector<std::string> slots, const char* xml) {
    ASSERT_TRUE(LoadLibrary(library_, xml));
    KmsModel source;
    KmsMesh mesh = QuadKmsMesh("a", 0, 0, 1, 1, 0);
    // The second quad takes vertices 4 to 7 and adds the indices 4, 5, 6, 4, 6, 7, so a draw's
    // index values show which quad it came from.
    AddQuad(mesh, 2, 0, 3, 1, 0);
    // Replaces the quad's own single group. A group holds a slot and a count but no start: each
    // run begins where the one before it ended. With {0, 6}, {1, 3} the runs are indices 0 to 5
    // and 6 to 8, and 9 to 11 are not drawn.
    mesh.groups = groups;
    source.meshes.push_back(mesh);
    source.meshes.push_back(QuadKmsMesh("b", 0, 0, 1, 1, 1, 0));
    source.materials = slots;
    ASSERT_TRUE(ReadModel(model_, source));
    model_.BindMaterials(library_);
    gfx_.draws.clear();
  }
  int MaterialId(int i) { return IdOf(library_.At(i)->Texture()); }

  // Declared before model_ so that it is destroyed after it: the model's slots point at materials
  // this library owns.
  MaterialLibrary library_;
  Model model_;
};

const char* kTwoColours =
    "<m><material name='red'><color rgba='1,0,0,1'/></material>"
    "<material name='blue'><color rgba='0,0,1,1'/></material></m>";

TEST_F(ModelDrawTest, EachGroupDrawsItsRunWithItsMaterial) {
  Build({{0, 6}, {1, 3}}, {"red", "blue"}, kTwoColours);
  model_.Draw();
  // Two runs from mesh a and the one group of mesh b.
  ASSERT_EQ(gfx_.draws.size(), 3u);
  const RecordedDraw& first = gfx_.draws[0];
  EXPECT_EQ(first.indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
  EXPECT_EQ(first.textureId, MaterialId(0));
  // Each draw is given the vertex count of the whole mesh, 8 here, even though this run uses only
  // the first four.
  EXPECT_EQ(first.vertexCount, 8);
  EXPECT_EQ(gfx_.draws[1].indices, (std::vector<uint32_t>{4, 5, 6}));
  EXPECT_EQ(gfx_.draws[1].textureId, MaterialId(1));
  EXPECT_EQ(gfx_.draws[1].indexFormat, kGfxFmtIndex16);
  // Eight floats of four bytes: position, normal and one pair of texture coordinates.
  EXPECT_EQ(gfx_.draws[1].stride, 32);
}

TEST_F(ModelDrawTest, GroupsWithoutAMaterialKeepTheTextureBeforeThem) {
  // Slot 1 is not bound, slot 7 does not exist.
  Build({{0, 3}, {1, 3}, {7, 3}}, {"red", "none"}, kTwoColours);
  model_.Draw();
  ASSERT_EQ(gfx_.draws.size(), 4u);
  // A group with no material to apply is still drawn. It changes no texture, so it shows whatever
  // the group before it bound.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(gfx_.draws[i].textureId, MaterialId(0)) << i;
  // The unbound group still moves the start on: 3 + 3 indices lie before this run, which therefore
  // begins at index 6.
  EXPECT_EQ(gfx_.draws[2].indices, (std::vector<uint32_t>{4, 5, 6}));
  // Mesh b's group uses slot 0 again.
  EXPECT_EQ(gfx_.draws[3].textureId, MaterialId(0));
}

TEST_F(ModelDrawTest, BlendingOnceOnStaysOnForOpaqueMaterials) {
  Build({{0, 3}, {1, 3}}, {"glass", "red"},
        "<m><material name='glass'><texture file='glass.tga'/></material>"
        "<material name='red'><color rgba='1,0,0,1'/></material></m>");
  // Off at the start, so only the glass material can have switched it on.
  renderer_->SetRenderState(kStateAlphaBlend, 0);
  model_.Draw();
  ASSERT_GE(gfx_.draws.size(), 2u);
  // The second group is opaque red and still draws with blending on, so the order of groups
  // decides which opaque ones are blended.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(gfx_.draws[i].renderStates[kGfxRsAlphaBlendEnable], 1u) << i;
    EXPECT_EQ(gfx_.draws[i].renderStates[kGfxRsSrcBlend], kGfxBlendSrcAlpha) << i;
    EXPECT_EQ(gfx_.draws[i].renderStates[kGfxRsDestBlend], kGfxBlendInvSrcAlpha) << i;
  }
}

TEST_F(ModelDrawTest, DrawSetsItsStatesAndSkipsHiddenMeshes) {
  Build({{0, 6}}, {"red"}, kTwoColours);
  model_.world[12] = 4;
  model_.SetMeshVisible("b", false);
  // Gives the address mode a known start; the draw must carry wrap whatever was set before it.
  renderer_->SetSamplerState(kSamplerAddress, 0);
  model_.Draw();
  ASSERT_EQ(gfx_.draws.size(), 1u);
  const RecordedDraw& d = gfx_.draws[0];
  EXPECT_EQ(d.renderStates[kGfxRsCullMode], kGfxCullCcw);
  EXPECT_EQ(d.renderStates[kGfxRsZEnable], 1u);
  EXPECT_EQ(d.renderStates[kGfxRsZWriteEnable], 1u);
  EXPECT_EQ(d.renderStates[kGfxRsLighting], 0u);
  EXPECT_EQ(d.stageStates[kGfxTssAddressU], kGfxAddressWrap);
  EXPECT_EQ(d.fvf, kGfxFvfXyz | kGfxFvfNormal | kGfxFvfTex1);
  // Element 12 is the x translation, so Draw passes the model's world matrix to the device.
  EXPECT_EQ(d.transforms[kGfxTransformWorld].m[12], 4.0f);

  // The one depth flag governs both the depth test and depth writes, and both must go off
  // together.
  model_.depth = false;
  model_.lighting = true;
  gfx_.draws.clear();
  model_.Draw();
  ASSERT_EQ(gfx_.draws.size(), 1u);
  EXPECT_EQ(gfx_.draws[0].renderStates[kGfxRsZEnable], 0u);
  EXPECT_EQ(gfx_.draws[0].renderStates[kGfxRsZWriteEnable], 0u);
  EXPECT_EQ(gfx_.draws[0].renderStates[kGfxRsLighting], 1u);
}

TEST_F(ModelDrawTest, MeshMatricesComeBeforeTheWorldMatrix) {
  Build({{0, 6}}, {"red"}, kTwoColours);
  Matrix4 scale;
  scale[0] = 2;
  model_.SetMeshMatrix("a", scale);
  model_.world[12] = 4;
  model_.DrawWithMeshMatrices();
  ASSERT_EQ(gfx_.draws.size(), 2u);
  // The mesh matrix applies first and the world matrix second, giving x * 2 + 4, so element 12
  // stays 4. In the other order the move would be doubled to 8.
  EXPECT_EQ(gfx_.draws[0].transforms[kGfxTransformWorld].m[0], 2.0f);
  EXPECT_EQ(gfx_.draws[0].transforms[kGfxTransformWorld].m[12], 4.0f);
  // Mesh b was given no matrix of its own, so only the world matrix acts on it.
  EXPECT_EQ(gfx_.draws[1].transforms[kGfxTransformWorld].m[0], 1.0f);
}

TEST_F(ModelDrawTest, DrawPlainDrawsEveryMeshWholeWithoutMaterials) {
  Build({{0, 3}, {1, 3}}, {"red", "blue"}, kTwoColours);
  // Hiding mesh a must make no difference here: DrawPlain ignores visibility, unlike Draw.
  model_.SetMeshVisible("a", false);
  renderer_->SetTexture(nullptr);
  renderer_->SetRenderState(kStateLighting, 1);
  renderer_->SetRenderState(kStateDepthTest, 0);
  model_.DrawPlain();
  ASSERT_EQ(gfx_.draws.size(), 2u);
  // All 12 indices go out in one draw although the groups cover only 6, because groups are not
  // looked at.
  EXPECT_EQ(gfx_.draws[0].indexCount, 12);
  EXPECT_EQ(gfx_.draws[0].textureId, 0);
  EXPECT_EQ(gfx_.draws[0].renderStates[kGfxRsLighting], 0u);
  EXPECT_EQ(gfx_.draws[0].renderStates[kGfxRsZEnable], 0u) << "depth is left alone";
  EXPECT_EQ(gfx_.draws[0].renderStates[kGfxRsCullMode], kGfxCullCcw);
  EXPECT_EQ(gfx_.draws[1].indexCount, 6);
}

}  // namespace
