// Light sets read from lights elements: the ambient colour as the device gets it, each dir and
// point light's record, slots in file order up to eight, and what reaches the recording device
// when a set is applied, switched off and destroyed.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "ImageTestKit.h"
#include "SampleLevel.h"
#include "graphics/Light.h"
#include "graphics/LightSet.h"

namespace {

using namespace platform;

// A set loaded from the root element of `xml`.
std::unique_ptr<LightSet> LoadSet(const std::string& xml) {
  // The document is destroyed on return, so the set must not keep anything that points into it.
  TiXmlDocument document;
  document.Parse(xml.c_str());
  auto set = std::make_unique<LightSet>();
  set->Load(XmlDocumentRoot(document));
  return set;
}

// Reads state back from the recording device, not from the renderer, so a check passes only when
// the call really got that far.
class LightSetOnDevice : public RecordingRendererTest {
 protected:
  RecordingDevice* Device() { return gfx_.device(); }

  uint32_t Ambient() {
    uint32_t value = 0;
    EXPECT_EQ(Device()->GetRenderState(kGfxRsAmbient, &value), kGfxOk);
    return value;
  }

  // The result of the query is checked too, because a failed one would leave `on` false and look
  // like a light that is off.
  bool Enabled(int slot) {
    bool on = false;
    EXPECT_EQ(Device()->GetLightEnable(slot, &on), kGfxOk);
    return on;
  }
};

// Each channel is multiplied by the intensity, then by 255, rounded, and held to 0..255: 0.1 gives
// 25.5, which becomes 26, or 1A. The top byte is 00 when the element names a colour and FF for the
// default white, and intensity leaves it alone.
TEST_F(LightSetOnDevice, TheAmbientColourIsRoundedAndHeldToABytePerChannel) {
  struct Case {
    const char* xml;
    uint32_t state;  // engine state 14
  };
  const Case cases[] = {
      {"<lights ambient='0.2,0.2,0.2' intensity='2'/>", 0x00666666u},  // 0.4 x 255 = 102
      {"<lights ambient='0.3,0.3,0.3'/>", 0x004D4D4Du},                // 76.5 rounds to 77
      {"<lights ambient='0.5,0.25,1'/>", 0x008040FFu},                 // 127.5, 63.75, 255
      {"<lights ambient='0.6,0.6,0.6' intensity='2'/>", 0x00FFFFFFu},  // 306 held at 255
      {"<lights ambient='-0.5,0,0.1'/>", 0x0000001Au},                 // below 0 held at 0
      {"<lights/>", 0xFFFFFFFFu},                                      // white, opaque
      {"<lights intensity='0.5'/>", 0xFF808080u},                      // the default scaled
  };
  for (const Case& c : cases) {
    // A value no case expects, so a set that failed to write the ambient state would be noticed.
    renderer_->SetRenderState(kStateAmbient, 0x12345678u);
    // The set is a temporary and is already destroyed when the state is read on the next line, so
    // the ambient colour has to outlast its set.
    LoadSet(c.xml)->Apply(true);
    EXPECT_EQ(Ambient(), c.state) << c.xml;
  }
}

TEST(LightSetRead, EachLightTakesItsColourDirectionAndFlags) {
  struct Case {
    const char* xml;
    int type;
    ColorRgba diffuse;
    Vector3 direction;  // or position, for point lights
    float range;
    bool shadow;
  };
  // Expected for an element without a range, which includes the dir lights. It is compared exactly
  // further down.
  const float kNoRange = 1.8446743e19f;
  const Case cases[] = {
      {"<dir lnorm='0,-1,0' color='1,1,1' intensity='0.5'/>",
       3,
       {0.5f, 0.5f, 0.5f, 0},
       {0, -1, 0},
       kNoRange,
       false},
      // lnorm is taken as written, not normalised.
      {"<dir lnorm='0,-3,4' color='0.2,0.4,0.6'/>",
       3,
       {0.2f, 0.4f, 0.6f, 0},
       {0, -3, 4},
       kNoRange,
       false},
      // The identity rotation's half turn about y sends the light along +x.
      {"<dir rot='0,0,0,1'/>", 3, {1, 1, 1, 0}, {1, 0, 0}, kNoRange, false},
      // A quarter turn about y sends it forwards, along +z.
      {"<dir rot='0,0.70710678,0,0.70710678'/>", 3, {1, 1, 1, 0}, {0, 0, 1}, kNoRange, false},
      // rot wins over lnorm.
      {"<dir rot='0,0,0,1' lnorm='0,-1,0'/>", 3, {1, 1, 1, 0}, {1, 0, 0}, kNoRange, false},
      {"<dir shadow='TRUE'/>", 3, {1, 1, 1, 0}, {0, 0, 0}, kNoRange, true},
      {"<dir shadow='yes'/>", 3, {1, 1, 1, 0}, {0, 0, 0}, kNoRange, false},
      {"<point color='0.2,0.4,0.6' intensity='2' pos='1,2,3' range='5' shadow='true'/>",
       1,
       {0.4f, 0.8f, 1.2f, 0},
       {1, 2, 3},
       5.0f,
       true},
      {"<point/>", 1, {1, 1, 1, 0}, {0, 0, 0}, kNoRange, false},
  };
  // Each element is wrapped in a lights root of its own, so its light lands in slot 0 and nothing
  // carries over between cases. Diffuse is not held to 1 as the ambient state is: 0.6 at intensity
  // 2 stays 1.2.
  for (const Case& c : cases) {
    const std::unique_ptr<LightSet> set = LoadSet(std::string("<lights>") + c.xml + "</lights>");
    const Light* light = set->lights[0];
    ASSERT_NE(light, nullptr) << c.xml;
    EXPECT_EQ(light->type, c.type) << c.xml;
    EXPECT_EQ(light->index, 0) << c.xml;
    EXPECT_EQ(light->shadow, c.shadow) << c.xml;
    EXPECT_FLOAT_EQ(light->diffuse.r, c.diffuse.r) << c.xml;
    EXPECT_FLOAT_EQ(light->diffuse.g, c.diffuse.g) << c.xml;
    EXPECT_FLOAT_EQ(light->diffuse.b, c.diffuse.b) << c.xml;
    EXPECT_EQ(light->diffuse.a, 0.0f) << c.xml;
    // The table's direction column holds the position for point lights (type 1), so the vector to
    // compare depends on the type.
    const Vector3& v = c.type == 1 ? light->position : light->direction;
    // A small tolerance, since a direction made from a rotation carries rounding error: 0.70710678
    // is itself a rounded value.
    EXPECT_NEAR(v.x, c.direction.x, 1e-6f) << c.xml;
    EXPECT_NEAR(v.y, c.direction.y, 1e-6f) << c.xml;
    EXPECT_NEAR(v.z, c.direction.z, 1e-6f) << c.xml;
    EXPECT_EQ(light->range, c.range) << c.xml;
    // No specular or ambient part, constant attenuation.
    EXPECT_EQ(light->specular.r + light->specular.g + light->specular.b + light->specular.a, 0.0f);
    EXPECT_EQ(light->ambient.r + light->ambient.g + light->ambient.b + light->ambient.a, 0.0f);
    EXPECT_EQ(light->attenuation0, 1.0f);
    EXPECT_EQ(light->attenuation1, 0.0f);
    EXPECT_EQ(light->attenuation2, 0.0f);
  }
}

TEST(LightSetRead, LightsTakeSlotsInFileOrderUpToEight) {
  // Nine lights with other children between them: the eighth light takes slot 7, the ninth
  // and the others are skipped.
  const std::unique_ptr<LightSet> set = LoadSet(
      "<lights ambient='0.1,0.2,0.3'><dir/><spot/><point pos='1,0,0'/><!-- x -->"
      "<dir/><dir/><point pos='4,0,0'/><dir/><dir/><ambient/>"
      "<point pos='7,0,0'/><point pos='8,0,0'/></lights>");
  // 3 is a dir light and 1 a point light. The spot and ambient children use up no slot, so the
  // point at x = 4 lands in slot 4 and the one at x = 7 in slot 7.
  const int types[LightSet::kMaxLights] = {3, 1, 3, 3, 1, 3, 3, 1};
  for (int slot = 0; slot < LightSet::kMaxLights; ++slot) {
    ASSERT_NE(set->lights[slot], nullptr) << slot;
    EXPECT_EQ(set->lights[slot]->type, types[slot]) << slot;
    EXPECT_EQ(set->lights[slot]->index, slot);
  }
  EXPECT_EQ(set->lights[7]->position.x, 7.0f) << "the eighth, not the ninth";
  // The ambient colour comes from the root's attribute; the ambient child element does not change
  // it.
  EXPECT_FLOAT_EQ(set->ambient.b, 0.3f);
  EXPECT_EQ(set->ambient.a, 0.0f);

  // Without light elements the slots stay null, so code that walks them has to test each pointer.
  const std::unique_ptr<LightSet> bare = LoadSet("<lights ambient='0.5,0.5,0.5'/>");
  for (const Light* light : bare->lights) EXPECT_EQ(light, nullptr);
}

TEST_F(LightSetOnDevice, ApplyingSetsEachSlotAndOffKeepsTheAmbient) {
  // Slot 3 is lit by someone else and the set leaves it empty.
  LightRecord other;
  // Passing a record also switches the slot on, which the checks of slot 3 below depend on.
  renderer_->SetLight(3, &other);
  std::unique_ptr<LightSet> set = LoadSet(
      "<lights ambient='0.3,0.3,0.3'><dir lnorm='0,-1,0' intensity='0.5'/>"
      "<point pos='1,2,3' color='0,0,1'/></lights>");
  set->Apply(true);
  EXPECT_EQ(Ambient(), 0x004D4D4Du);
  ASSERT_TRUE(Enabled(0));
  ASSERT_TRUE(Enabled(1));
  EXPECT_TRUE(Enabled(3)) << "an empty slot keeps what the renderer had";
  GfxLight l;
  ASSERT_EQ(Device()->GetLight(0, &l), kGfxOk);
  EXPECT_EQ(l.type, kGfxLightDirectional);
  EXPECT_EQ(l.direction.y, -1.0f);
  EXPECT_EQ(l.diffuse.r, 0.5f);
  ASSERT_EQ(Device()->GetLight(1, &l), kGfxOk);
  EXPECT_EQ(l.type, kGfxLightPoint);
  EXPECT_EQ(l.position.z, 3.0f);
  EXPECT_EQ(l.diffuse.b, 1.0f);

  // A colour different from the set's own, so that switching off can be seen neither to restore
  // nor to clear it.
  renderer_->SetRenderState(kStateAmbient, 0x00112233u);
  set->Apply(false);
  EXPECT_FALSE(Enabled(0));
  EXPECT_FALSE(Enabled(1));
  EXPECT_TRUE(Enabled(3));
  EXPECT_EQ(Ambient(), 0x00112233u) << "switching off leaves the ambient alone";

  // The lights must be on again before the set is destroyed, and the log is emptied after that, so
  // what it holds next comes from the destruction alone.
  set->Apply(true);
  gfx_.log.clear();
  set.reset();
  int disabled = 0;
  for (const RecordedCall& call : gfx_.log) {
    if (call.kind == kRecSetLight) ADD_FAILURE() << "a light was set while destroying";
    if (call.kind == kRecLightEnable) {
      EXPECT_EQ(call.value, 0u);
      // Slots are switched off in rising order, 0 and then 1. Slot 3 would break the sequence, so
      // this also catches a set that turns off lights it does not own.
      EXPECT_EQ(call.index, disabled);
      ++disabled;
    }
  }
  EXPECT_EQ(disabled, 2) << "destruction switches off each of its lights";
  EXPECT_FALSE(Enabled(0));
  EXPECT_TRUE(Enabled(3));
}

TEST(LightSetRead, AddingIntoASlotReplacesItsLightAndOutsideSlotsAreIgnored) {
  TiXmlDocument document;
  document.Parse("<point pos='5,0,0'/>");
  LightSet set;
  // The method decides the type, not the tag: the same point element first makes a directional
  // light in slot 2, then a point light that takes its place.
  set.AddDirectional(XmlDocumentRoot(document), 2);
  set.AddPoint(XmlDocumentRoot(document), 2);
  ASSERT_NE(set.lights[2], nullptr);
  EXPECT_EQ(set.lights[2]->type, 1);
  EXPECT_EQ(set.lights[2]->position.x, 5.0f);
  // Slots run from 0 to 7, so 8 and -1 are the nearest values outside. The count below shows that
  // neither call added a light anywhere.
  set.AddPoint(XmlDocumentRoot(document), 8);
  set.AddDirectional(XmlDocumentRoot(document), -1);
  int lights = 0;
  for (const Light* light : set.lights) lights += light != nullptr;
  EXPECT_EQ(lights, 1);
}

TEST(LightSetRead, TheSampleSceneHasAWarmSunCastingShadowsAndABlueLampOnTheRight) {
  if (!SampleLevelBuilt()) GTEST_SKIP() << "the sample Data was not built";
  // Publishes the sample folder as g_FileSystem until the end of the test. It has to exist before
  // the mount and the read that follow.
  DataFolder folder(SampleDataFolder());
  ASSERT_TRUE(g_FileSystem->Mount("level_03\\level_03.kfl"));
  // Declared outside the load because the root element refers into it; it must live as long as
  // root is used.
  TiXmlDocument document;
  XmlElement root = LoadXmlRoot("level_03\\Models\\lights.xml", document);
  ASSERT_STREQ(root.Name(), "lights");
  LightSet set;
  set.Load(root);
  EXPECT_FLOAT_EQ(set.ambient.r, 0.3f);
  EXPECT_FLOAT_EQ(set.ambient.g, 0.3f);
  EXPECT_FLOAT_EQ(set.ambient.b, 0.3f);
  const Light* sun = set.lights[0];
  ASSERT_NE(sun, nullptr);
  EXPECT_EQ(sun->type, Light::kDirectional);
  EXPECT_TRUE(sun->shadow);
  // A direction is the way the light travels, so positive x means it comes from the left and
  // negative y that it comes from above.
  EXPECT_GT(sun->direction.x, 0.0f) << "from the left";
  EXPECT_LT(sun->direction.y, 0.0f) << "from above";
  EXPECT_GT(sun->diffuse.r, sun->diffuse.b) << "warm";
  const Light* lamp = set.lights[1];
  ASSERT_NE(lamp, nullptr);
  EXPECT_EQ(lamp->type, Light::kPoint);
  EXPECT_FALSE(lamp->shadow);
  EXPECT_GT(lamp->position.x, 0.5f) << "right of the crate";
  EXPECT_GT(lamp->diffuse.b, lamp->diffuse.r) << "blue";
  // Slots fill in order without gaps, so an empty slot 2 means the scene has exactly two lights.
  EXPECT_EQ(set.lights[2], nullptr);
}

}  // namespace
