// The scene drawn on the recording device from a loaded scene.xml: objects out of view or
// hidden are not drawn, occluders come before the node's picture and the objects, the walk's
// snapshot is copied and drawn over the next node, the thumbnail's viewport and read; and
// what the pointer picks: objects by their box and cursor, locators by their distance to the
// pointer's ray.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../graphics/ModelTestKit.h"
#include "KflFixture.h"
#include "PointerInput.h"
#include "RecordingRenderer.h"
#include "WorldTestKit.h"
#include "RenderDX8/RendererGlobal.h"
#include "RenderDX8/TextureDx8.h"
#include "core/Bitmap.h"
#include "core/Config.h"
#include "audio/SoundCallback.h"
#include "core/GameClock.h"
#include "core/InputDevice.h"
#include "graphics/AnimatedModel.h"
#include "graphics/ResourceManager.h"
#include "graphics/ShadowCasterSet.h"
#include "platform/Clock.h"
#include "world/Game.h"
#include "world/Node.h"
#include "world/Scene.h"
#include "world/ScriptExecutor.h"
#include "world/ScriptTimerList.h"

namespace {

// The camera stands at z -5 and looks along +z at the origin. The desk, the shelf and the closeup
// share this text, so whichever node is shown, an object at the origin is in view and one at z -20
// lies 15 units behind the camera.
const char* const kStand =
    "<node type=\"stand\"><camera fov=\"45\" pos=\"0,0,-5\" target=\"0,0,0\"/></node>";
// The only animation has index 0, the value that the loop animation checks expect for loopAnim and
// restoreAnim.
const char* const kModel = "<model><animations><anim name=\"still\" kms=\"crate.kms\"/>"
                           "</animations></model>";
// Only "front" can be seen: "behind" is out of view and "hidden" has no vis attribute. The order
// of the locators matters, since "near" comes before "mid" although "mid" lies on the centre ray.
// Just one of the two lights has shadow="true", so one object gives one shadow pass.
const char* const kScene =
    "<scene>"
    " <nodes><node name=\"desk\" file=\"desk.xml\"/><node name=\"shelf\" file=\"desk.xml\"/>"
    " </nodes>"
    " <objects>"
    "  <object name=\"front\" file=\"crate.xml\" vis=\"true\" subrot=\"false\" fullcover=\"true\"/>"
    "  <object name=\"behind\" file=\"crate.xml\" vis=\"true\" subrot=\"false\" pos=\"0,0,-20\"/>"
    "  <object name=\"hidden\" file=\"crate.xml\" subrot=\"false\"/>"
    " </objects>"
    " <locators><locator name=\"near\" pos=\"1,0,0\"/><locator name=\"mid\" pos=\"0,0,0\"/>"
    " </locators>"
    " <model file=\"floor.kms\"/>"
    " <lights set=\"0\"><dir lnorm=\"0,-1,1\" shadow=\"true\"/><dir lnorm=\"1,-1,0\"/></lights>"
    "</scene>";

constexpr uint32_t kModelFvf = 0x112;  // position, normal, one texture coordinate

class SceneRender : public GameFolderTest {
 protected:
  // A failed ASSERT leaves this method early; the test body is then skipped but TearDown still
  // runs, so the pointers start as null and TearDown copes with a half finished set-up. The
  // renderer, the input device and the mounted package are in place before the scene loads and
  // starts.
  void SetUp() override {
    GameFolderTest::SetUp();
    platform::SetTimeSource(&time_);
    CreateResourceManager();
    WriteData("level_03/level.xml", "<level><scenes><scene name=\"Hall\" path=\"scene_01\"/>"
                                    "</scenes></level>");
    ASSERT_TRUE(game_.Init("game.xml"));
    ASSERT_TRUE(game_.MakeLevelCurrent("level_03"));
    // The single display mode is 800 by 600, so the pointer at 400,300 looks straight along the
    // camera's axis, and 800 is the viewport width expected after the thumbnail.
    gfx_.config.modes = {platform::GfxDisplayMode{800, 600, 60, platform::kGfxFmtX8R8G8B8}};
    ASSERT_TRUE(StartRecordingRenderer(gfx_, &renderer_, RecordingDisplay()));
    g_renderer = renderer_;
    g_inputDevice = &input_;

    KmsModel crate;
    crate.meshes = {QuadKmsMesh("crate", -0.5f, -0.5f, 0.5f, 0.5f, 0.0f)};
    KmsModel floor;
    floor.meshes = {QuadKmsMesh("floor", -2.0f, -2.0f, 2.0f, 2.0f, -1.0f)};
    const std::string package = dir_.Path() + "/Data/level_03/level_03.kfl";
    ASSERT_TRUE(WriteKfl(package, "level_03",
                         {{"scene_01/scene.xml", kScene},
                          {"scene_01/desk.xml", kStand},
                          {"Scene_xx/closeup.xml", kStand},
                          {"Models/crate.xml", kModel},
                          {"Models/crate.kms", WriteKms(crate)},
                          {"scene_01/floor.kms", WriteKms(floor)}}));
    // The qualified name calls the base class's Mount even if the object's own class overrides it.
    ASSERT_TRUE(fileSystem_->FileSystem::Mount(package.c_str()));
    scene_ = new Scene;
    ASSERT_TRUE(scene_->Load("level_03\\scene_01"));
    ASSERT_TRUE(scene_->Start("desk"));
  }
  // The scene goes first, while the renderer and the resource manager its contents were loaded
  // with still exist. The globals are cleared before the renderer is released so that none is left
  // dangling, and the time source is reset because time_ dies with the fixture.
  void TearDown() override {
    delete scene_;
    g_inputDevice = nullptr;
    g_renderer = nullptr;
    if (renderer_ != nullptr) ReleaseRenderer(renderer_);
    ReleaseResourceManager();
    platform::SetTimeSource(nullptr);
    GameFolderTest::TearDown();
  }

  // The comparison is case sensitive, unlike the scene's own lookups by name. An unknown name
  // records a failure and returns the first object, which keeps the reference valid as long as the
  // scene has at least one object.
  ObjectRecord& Object(const char* name) {
    for (int i = 0; i < scene_->objectCount; ++i) {
      if (std::string(scene_->objects[i].name) == name) return scene_->objects[i];
    }
    ADD_FAILURE() << name;
    return scene_->objects[0];
  }
  // One adventure frame between the renderer's begin and end of the scene.
  void Frame() {
    renderer_->BeginScene();
    scene_->Update();
    renderer_->EndScene();
  }
  // Calls and draws are recorded in separate lists; clearing both makes the next checks count one
  // frame alone.
  void ClearLog() {
    gfx_.log.clear();
    gfx_.draws.clear();
  }
  // Counts by vertex format, so occluders, snapshot and fade quads do not count. Draws into a
  // target other than 0 are left out too, which keeps shadow passes from raising the number.
  int ModelDraws() const {
    int count = 0;
    for (const platform::RecordedDraw& draw : gfx_.draws) {
      count += draw.fvf == kModelFvf && draw.targetId == 0 ? 1 : 0;
    }
    return count;
  }

  platform::ManualTimeSource time_;
  platform::RecordingGfx gfx_;
  RenderDx8* renderer_ = nullptr;
  PointerInput input_;
  Game game_;
  Scene* scene_ = nullptr;
};

TEST_F(SceneRender, OnlyObjectsInViewAreDrawnAndTheirOccludersComeFirst) {
  ClearLog();
  Frame();
  EXPECT_FALSE(Object("front").culled);
  EXPECT_TRUE(Object("behind").culled) << "behind the camera";
  EXPECT_TRUE(Object("hidden").culled);
  EXPECT_EQ(ModelDraws(), 1);
  // front() and back() need at least one draw, hence the fatal check before them.
  ASSERT_FALSE(gfx_.draws.empty());
  EXPECT_NE(gfx_.draws.front().fvf, kModelFvf) << "the occluder first";
  EXPECT_EQ(gfx_.draws.back().fvf, kModelFvf);
}

// The passes are objects with shadow set times casting lights, here 1 * 1. Each later case takes
// away one condition, first the setting and then the model the shadow falls on, and expects no
// render target to be begun.
TEST_F(SceneRender, ShadowsFallPerCastingLightOntoTheSceneModelWhenTheSettingIsOn) {
  // The scene.xml gives no object a shadow, so the flag is set by hand.
  Object("front").shadow = true;
  ClearLog();
  Frame();
  EXPECT_EQ(gfx_.CountOf(platform::kRecRenderTargetBegin), 1) << "one object, one casting light";
  g_config->dynamicShadow = false;
  ClearLog();
  Frame();
  EXPECT_EQ(gfx_.CountOf(platform::kRecRenderTargetBegin), 0);
  // The setting goes back on so that the last case depends on the missing shadow model alone.
  g_config->dynamicShadow = true;
  delete scene_->shadowModel;
  // The scene still holds the pointer after the delete; it has to be null before the next frame,
  // or that frame would use freed memory.
  scene_->shadowModel = nullptr;
  ClearLog();
  Frame();
  EXPECT_EQ(gfx_.CountOf(platform::kRecRenderTargetBegin), 0) << "nothing to fall on";
  EXPECT_EQ(ModelDraws(), 1);
}

TEST_F(SceneRender, TheCrossFadeCopiesTheOldNodeAndDrawsItOverTheNewOne) {
  ASSERT_NE(scene_->snapshot, nullptr);
  scene_->GoToNode("shelf", nullptr);
  // This frame enters the next node and starts the cross-fade's second, so 500 ms later the fade
  // is half way. The log is cleared in between to keep only the frame with both pictures.
  Frame();
  time_.AdvanceMs(500);
  ClearLog();
  Frame();
  ASSERT_EQ(gfx_.CountOf(platform::kRecCopyRects), 1);
  const platform::RecordedCall copy = gfx_.CallsOf(platform::kRecCopyRects)[0];
  // The copied area is as wide as the snapshot texture, not as wide as the display.
  EXPECT_EQ(copy.rect.right - copy.rect.left, scene_->snapshotSize);
  EXPECT_EQ(ModelDraws(), 2) << "the old node and the new one";
  const platform::RecordedDraw& last = gfx_.draws.back();
  EXPECT_EQ(last.vertexCount, 4);
  EXPECT_NE(last.textureId, 0) << "the snapshot";
  // The colour's alpha byte of the first vertex: 255 - int(0.5 * 255).
  ASSERT_GE(last.vertices.size(), 16u);
  EXPECT_NEAR(last.vertices[15], 128, 1);
}

TEST_F(SceneRender, WithoutASnapshotTextureTheCrossFadeCopiesAndDrawsNone) {
  // The reference is given up and the pointer cleared before the walk begins, which leaves the
  // scene as it would be if the texture had never been made.
  scene_->snapshot->Release();
  scene_->snapshot = nullptr;
  scene_->GoToNode("shelf", nullptr);
  Frame();
  time_.AdvanceMs(500);
  ClearLog();
  Frame();
  EXPECT_EQ(gfx_.CountOf(platform::kRecCopyRects), 0);
  EXPECT_EQ(ModelDraws(), 1) << "the new node alone";
  EXPECT_EQ(gfx_.draws.back().fvf, kModelFvf);
}

// Counts the ends of a fade; the data pointer is ignored because the test passes null.
class FadeEnd : public SoundCallback {
 public:
  void Notify(void*) override { ++notified; }
  int notified = 0;
};

// The alpha byte of the last draw's first vertex when it is the fade's black quad, else -1.
int BlackQuadAlpha(const platform::RecordedDraw& draw) {
  // The length is checked before bytes 12 to 15, the first vertex's colour, are read. The result
  // -1 cannot be mistaken for an alpha, which lies in 0..255.
  if (draw.vertexCount != 4 || draw.textureId != 0 || draw.vertices.size() < 16) return -1;
  // Bytes 12 to 14 are blue, green and red; any of them above zero means the quad is not black.
  if (draw.vertices[12] != 0 || draw.vertices[13] != 0 || draw.vertices[14] != 0) return -1;
  return draw.vertices[15];
}

// The fade runs from the call of StartFade, not from the first frame: 500 ms of 1 s give int(0.5 *
// 255) = 127, and the full second gives 255. The callback is told in that last black frame, and
// the frame after it has no quad, though no time has passed.
TEST_F(SceneRender, AScriptFadeTowardsBlackDrawsBlackOnItsLastFrameOnly) {
  FadeEnd callback;
  scene_->StartFade(false, &callback, nullptr, true, 1.0f);
  time_.AdvanceMs(500);
  ClearLog();
  Frame();
  EXPECT_NEAR(BlackQuadAlpha(gfx_.draws.back()), 127, 1);
  time_.AdvanceMs(500);
  ClearLog();
  Frame();
  EXPECT_EQ(BlackQuadAlpha(gfx_.draws.back()), 255);
  EXPECT_EQ(callback.notified, 1);
  ClearLog();
  Frame();
  EXPECT_EQ(gfx_.draws.back().fvf, kModelFvf) << "the scene again";
  EXPECT_EQ(callback.notified, 1);
}

TEST_F(SceneRender, TheThumbnailDrawsInASmallViewportAndReads106Rows) {
  Bitmap thumbnail;
  ClearLog();
  // RenderThumbnail draws the scene itself, so it is called between begin and end in place of
  // Update.
  renderer_->BeginScene();
  scene_->RenderThumbnail(thumbnail);
  renderer_->EndScene();
  const std::vector<platform::RecordedCall> viewports = gfx_.CallsOf(platform::kRecSetViewport);
  ASSERT_GE(viewports.size(), 2u);
  // 145 by 109 keeps the display's 4:3 shape, as 145 * 600 / 800 is 108.75. The bitmap is three
  // rows shorter than that viewport.
  EXPECT_EQ(viewports.front().rect.right - viewports.front().rect.left, 145);
  EXPECT_EQ(viewports.front().rect.bottom - viewports.front().rect.top, 109);
  // The last viewport set is as wide as the display again, so later draws are not confined to the
  // small area.
  EXPECT_EQ(viewports.back().rect.right - viewports.back().rect.left, 800);
  EXPECT_EQ(thumbnail.Width(), 145);
  EXPECT_EQ(thumbnail.Height(), 106);
}

// From the middle of the display the ray runs along the z axis through the origin: it meets the
// crate's box, passes "mid" at distance 0 and "near" at distance 1.
TEST_F(SceneRender, ThePointerPicksObjectsByBoxAndCursorAndLocatorsByDistance) {
  input_.x = 400;
  input_.y = 300;
  ObjectRecord* picked = nullptr;
  EXPECT_FALSE(scene_->PickObjectAtCursor(picked)) << "the std cursor is not pickable";
  EXPECT_EQ(picked, nullptr);
  // The name is found in spite of its upper case, and cursor 3 makes the same object pickable at
  // the same place.
  scene_->SetObjectCursor("FRONT", 3);
  EXPECT_TRUE(scene_->PickObjectAtCursor(picked));
  EXPECT_EQ(picked, &Object("front"));
  input_.x = 10;
  input_.y = 10;
  EXPECT_FALSE(scene_->PickObjectAtCursor(picked));
  // The miss clears the pointer that still held "front", so the caller never keeps an old pick.
  EXPECT_EQ(picked, nullptr);

  input_.x = 400;
  input_.y = 300;
  LocatorRecord* locator = scene_->FindLocatorNearRay(0.5f);
  ASSERT_NE(locator, nullptr);
  EXPECT_STREQ(locator->name, "mid");
  // At radius 1.0 both locators qualify, and the first in the list wins over the closer one.
  locator = scene_->FindLocatorNearRay(1.0f);
  ASSERT_NE(locator, nullptr);
  EXPECT_STREQ(locator->name, "near") << "the first within the radius, at its edge";
  // At the left edge the ray leans away from the axis and passes the locators by far more than
  // 0.1.
  input_.x = 0;
  EXPECT_EQ(scene_->FindLocatorNearRay(0.1f), nullptr);
}

TEST_F(SceneRender, ObjectsLocatorsAndLightSetsChangeByName) {
  ObjectRecord& front = Object("front");
  // A reference to the model's live matrix, so each change below shows in it at once. Elements 12
  // to 14 are the position, and 0, 4 and 8 start the rows of the x, y and z axes.
  const Matrix4& world = front.model->GetModel().world;
  EXPECT_TRUE(scene_->SetVisibleByName("FRONT", false));
  EXPECT_FALSE(front.visible);
  EXPECT_FALSE(scene_->SetVisibleByName("nothing", true));
  EXPECT_EQ(scene_->GetObjectModel("Front"), front.model);
  EXPECT_EQ(scene_->GetObjectModel("nothing"), nullptr);

  // A half turn about y sends the x axis to -x, so world[0] is cos 180 = -1.
  scene_->SetObjectTransform("front", {1, 2, 3}, QuaternionFromAxisAngle({0, 1, 0}, 3.1415927f));
  EXPECT_NEAR(world[0], -1.0f, 1e-5f);
  EXPECT_NEAR(world[13], 2.0f, 1e-6f);
  EXPECT_NEAR(front.model->GetModel().position.z, 3.0f, 1e-6f);
  scene_->SetObjectRotation("front", 0.0f, 1.5707964f, 0.0f);
  EXPECT_NEAR(world[2], -1.0f, 1e-5f) << "a quarter turn about y";
  EXPECT_NEAR(world[12], 1.0f, 1e-6f) << "at its position";
  scene_->MoveObjectToLocator("front", "NEAR");
  EXPECT_NEAR(world[12], 1.0f, 1e-6f);
  EXPECT_NEAR(world[14], 0.0f, 1e-6f);
  EXPECT_NEAR(world[0], 1.0f, 1e-5f) << "the locator's rotation";
  // From 1,0,0 the level direction to the point is 0,0,10, which gives the z axis 0,0,1. If the
  // height counted, world[9] would be about 0.45.
  scene_->TurnObjectTowards("front", {1.0f, 5.0f, 10.0f});
  EXPECT_NEAR(world[8], 0.0f, 1e-5f);
  EXPECT_NEAR(world[9], 0.0f, 1e-5f) << "level: the point's height does not count";
  EXPECT_NEAR(world[10], 1.0f, 1e-5f);

  Vector3 at{9, 9, 9};
  scene_->GetLocatorPosition("near", at);
  EXPECT_NEAR(at.x, 1.0f, 1e-6f);
  scene_->GetLocatorPosition("nowhere", at);
  EXPECT_NEAR(at.x, 1.0f, 1e-6f) << "unchanged";

  // The loop animation: a name missing from the model loops none, null goes back.
  scene_->SetObjectLoopAnim("front", "gone", true, false);
  EXPECT_EQ(front.loopAnim, -1);
  EXPECT_EQ(front.restoreAnim, 0);
  // A null name takes the animation kept in restoreAnim, here 0, in place of the -1 left by the
  // missing name.
  scene_->SetObjectLoopAnim("front", nullptr, true, false);
  EXPECT_EQ(front.loopAnim, 0);
  EXPECT_TRUE(scene_->RestoreObjectLoopAnim("front", true));
  EXPECT_FALSE(scene_->RestoreObjectLoopAnim("nothing", true));

  scene_->SelectLightSet(1);
  EXPECT_EQ(scene_->GetLightSet(), &scene_->lightSets[1]);
  // A number outside the sets is ignored and the selected set stays.
  scene_->SelectLightSet(7);
  EXPECT_EQ(scene_->GetLightSet(), &scene_->lightSets[1]);

  EXPECT_TRUE(scene_->IsCurrentOrNextNode(scene_->FindNode("desk")));
  EXPECT_FALSE(scene_->IsCurrentOrNextNode(scene_->FindNode("shelf")));
  // The shelf counts as the next node as soon as the walk is asked for, before any frame has run.
  scene_->GoToNode("shelf", nullptr);
  EXPECT_TRUE(scene_->IsCurrentOrNextNode(scene_->FindNode("shelf")));
}

TEST_F(SceneRender, ANodeSceneStandsInForTheNodeAndBackGoesToWhereItWasOpened) {
  scene_->objects[0].visible = true;
  ASSERT_TRUE(scene_->LoadNodeScene("closeup"));
  EXPECT_EQ(scene_->currentNode, scene_->nodeSceneNode);
  // The name is that of the node the close-up was opened from, although currentNode points to the
  // node scene.
  EXPECT_STREQ(scene_->GetCurrentNodeName(), "desk");
  EXPECT_FALSE(scene_->objects[0].visible) << "the scene's objects are hidden";
  EXPECT_FALSE(scene_->LoadNodeScene("closeup")) << "already showing one";
  scene_->StepBack();
  EXPECT_STREQ(scene_->GetCurrentNodeName(), "desk");
  EXPECT_NE(scene_->currentNode, scene_->nodeSceneNode);
  EXPECT_TRUE(scene_->objects[0].visible);
  // The replaced node's waiting script callbacks go with it.
  StartScriptCallback(scene_->nodeSceneNode, "g_later", 1.0f);
  // The node scene's node outlives StepBack, so a callback can still wait on it. The manual clock
  // does not move here, so the count can only fall to 0 by being dropped, not by running.
  ASSERT_EQ(g_scriptTimers->PendingCount(), 1);
  ASSERT_TRUE(scene_->LoadNodeScene("closeup")) << "a second one replaces the first";
  EXPECT_EQ(g_scriptTimers->PendingCount(), 0);
}

}  // namespace
