// Loading a scene from its scene.xml in a level package: the nodes the factory makes, the
// objects with their attribute steps, locators, sounds, functions and shadow colour, and what
// a file without nodes or a broken file gives.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../graphics/ModelTestKit.h"
#include "../graphics/SkeletonTestKit.h"
#include "KflFixture.h"
#include "RecordingRenderer.h"
#include "WorldTestKit.h"
#include "RenderDX8/RendererGlobal.h"
#include "core/CopyCut.h"
#include "graphics/AnimatedModel.h"
#include "graphics/ResourceManager.h"
#include "graphics/ShadowCasterSet.h"
#include "world/Game.h"
#include "world/MissingPiece.h"
#include "world/Node.h"
#include "world/Scene.h"
#include "world/StandNode.h"

namespace {

// Writes small scenes as XML into level packages, loads them through Scene::Load and checks what
// the scene then holds. The fixture writes the level and its variables and makes the level
// current; each test then calls Pack to mount a package before it loads. Variables live in the
// game rather than the scene, so they decide which objects show, and entry scripts change them.
// The last fixture adds a recording renderer, because a snapshot texture is made only when there
// is a renderer.
const char* const kLevel =
    "<level><scenes><scene name=\"Hall\" path=\"scene_01\"/></scenes>"
    "<variables file=\"vars.xml\"/></level>";
// door.open starts at 1; door.shut has no default and counts as 0 until a script sets it.
const char* const kVariables =
    "<variables><class name=\"door\"><var name=\"open\" def=\"1\"/><var name=\"shut\"/></class>"
    "</variables>";
const char* const kStand = "<node type=\"stand\"><camera fov=\"45\" pos=\"0,1,-5\"/></node>";
// The order matters: "still" is entry 0 and "Wave" entry 1, the numbers expected in loopAnim.
const char* const kModel =
    "<model><animations><anim name=\"still\" kms=\"crate.kms\"/>"
    "<anim name=\"Wave\" kms=\"crate.kms\"/></animations></model>";

// One scene that holds good entries beside bad ones: missing node and model files, sound ids out
// of range, a child that is no function, and an unknown element. None of them may stop the load.
// Adding or removing an entry changes the counts and indexes that several tests expect.
const char* const kScene =
    "<scene>"
    " <nodes><node name=\"desk\" file=\"desk.xml\" rot=\"90,180,0\"/>"
    "  <node name=\"ghost\" file=\"missing.xml\"/>"
    "  <node name=\"shelf\" file=\"shelf.xml\"/></nodes>"
    " <objects>"
    "  <object name=\"plain\" file=\"crate.xml\"/>"
    "  <object name=\"lost\" file=\"nothing.xml\" vis=\"true\"/>"
    "  <object name=\"kept\" file=\"crate.xml\" subrot=\"false\" pos=\"1,2,3\"/>"
    "  <object name=\"also\" file=\"crate.xml\" subrot=\"TRUE\" pos=\"1,2,3\"/>"
    "  <object name=\"flags\" file=\"crate.xml\" cover=\"no\" shadow=\"True\" fullcover=\"true\""
    "   vis=\"true\"/>"
    "  <object name=\"open\" file=\"crate.xml\" vis=\"true\" var=\"door.open\"/>"
    "  <object name=\"notopen\" file=\"crate.xml\" vis=\"true\" var=\"!door.open\"/>"
    "  <object name=\"notshut\" file=\"crate.xml\" vis=\"true\" var=\"!door.shut\"/>"
    "  <object name=\"hidden\" file=\"crate.xml\" var=\"door.open\"/>"
    "  <object name=\"waving\" file=\"crate.xml\" idle=\"WAVE\"/>"
    "  <object name=\"running\" file=\"crate.xml\" idle=\"run\"/>"
    " </objects>"
    " <locators><locator name=\"door\" pos=\"1,2,3\" rot=\"0,1,0,0\"/>"
    "  <locator name=\"bare\"/></locators>"
    " <sounds><ambient file=\"first.ogg\" id=\"2\"/><ambient file=\"second.ogg\" id=\"2\"/>"
    "  <ambient file=\"far.ogg\" id=\"9\"/><step file=\"steps.wav\"/>"
    "  <step file=\"stone.wav\" id=\"3\" time=\"0.5\"/><step file=\"x.wav\" id=\"-1\"/>"
    "  <music file=\"tune.mp3\" delay=\"2\"/></sounds>"
    " <lights set=\"7\"><dir color=\"1,1,1\"/></lights>"
    " <lights set=\"1\" ambient=\"0.5,0.5,0.5\"/>"
    " <start node=\"shelf\"/>"
    " <model file=\"floor.kms\"/>"
    " <shadow color=\"255,128,0\"/>"
    " <functions><function name=\" Open Door ( a, b ) \">"
    "  <cmd name=\"set_var\" var=\"door.shut\" val=\"1\"/></function>"
    "  <note/><function name=\"Close\"/></functions>"
    " <entry><cmd name=\"set_var\" var=\"door.shut\" val=\"1\"/></entry>"
    " <unknown/>"
    "</scene>";

// The calls of the level's controller factory, in order: "<node or scene>/<kind>".
std::vector<std::string> g_factoryCalls;

// Hands back no controller, so only the calls themselves are observed. The scene's own call comes
// with a null node and is written as "-", for example "Hall:-/0", against "Hall:desk/1" for a
// node.
void RecordingFactory(const char* scene, const char* node, NodeController** out, int kind) {
  g_factoryCalls.push_back(std::string(scene) + ":" + (node != nullptr ? node : "-") + "/" +
                           std::to_string(kind));
  *out = nullptr;
}

class SceneLoad : public GameFolderTest {
 protected:
  void SetUp() override {
    GameFolderTest::SetUp();
    CreateResourceManager();
    // Both files must be there before the level is made current, as the tests rely on the
    // variables they define. They are written loose in the data folder, not in the package.
    WriteData("level_03/level.xml", kLevel);
    WriteData("level_03/vars.xml", kVariables);
    ASSERT_TRUE(game_.Init("game.xml"));
    ASSERT_TRUE(game_.MakeLevelCurrent("level_03"));
    // The list is global and would otherwise carry calls over from an earlier test.
    g_factoryCalls.clear();
  }
  void TearDown() override {
    // Scenes are locals of the test bodies, so they are already destroyed when the resource
    // manager goes.
    ReleaseResourceManager();
    GameFolderTest::TearDown();
  }

  // The level's package with the scene folder and Models beside it, and any further members.
  void Pack(const std::string& sceneXml, const std::string& level = "level_03",
            KflMembers more = {}) {
    KmsModel crate;
    crate.meshes = {QuadKmsMesh("crate", 0, 0, 1, 1, 0)};
    const std::string package = dir_.Path() + "/Data/" + level + "/" + level + ".kfl";
    // Members are named with forward slashes, while the tests pass Load paths with backslashes.
    // The members in `more` are added after these standard ones.
    KflMembers members = {{"scene_01/scene.xml", sceneXml},
                          {"scene_01/desk.xml", kStand},
                          {"scene_01/shelf.xml", kStand},
                          {"Models/crate.xml", kModel},
                          {"Models/crate.kms", WriteKms(crate)},
                          {"scene_01/floor.kms", WriteKms(crate)}};
    members.insert(members.end(), more.begin(), more.end());
    // A failed assertion here returns from Pack only; the calling test carries on and fails at its
    // own Load check.
    ASSERT_TRUE(WriteKfl(package, level, members));
    // The qualified name calls FileSystem's own Mount, whatever a derived class declares under
    // that name.
    ASSERT_TRUE(fileSystem_->FileSystem::Mount(package.c_str()));
  }

  // Finds an object by its exact name, case included. The pointer leads into the scene's own
  // array, so it lasts no longer than the scene, and a dropped object gives null.
  const ObjectRecord* Object(const Scene& scene, const char* name) {
    for (int i = 0; i < scene.objectCount; ++i) {
      if (std::string(scene.objects[i].name) == name) return &scene.objects[i];
    }
    return nullptr;
  }

  Game game_;
};

bool Near(float a, float b) { return std::fabs(a - b) < 1e-4f; }

TEST_F(SceneLoad, NodesAreMadeInFileOrderAndAFailedOneIsLeftOut) {
  Pack(kScene);
  Scene scene;
  // The factory and the scene's name must be set before Load, which calls the one with the other.
  scene.controllerFactory = RecordingFactory;
  CopyCut(scene.sceneName, sizeof(scene.sceneName), "Hall");
  ASSERT_TRUE(scene.Load("level_03\\scene_01"));
  // Of three nodes in the file, ghost has no file to load; shelf moves up to index 1 and no gap
  // remains.
  ASSERT_EQ(scene.nodeCount, 2);
  EXPECT_STREQ(scene.nodes[0]->name, "desk");
  EXPECT_STREQ(scene.nodes[1]->name, "shelf");
  // Node names are found without regard to case.
  EXPECT_EQ(scene.FindNode("SHELF"), scene.nodes[1]);
  EXPECT_EQ(scene.FindNode("ghost"), nullptr);
  EXPECT_EQ(scene.nodes[0]->scene, &scene);
  EXPECT_EQ(scene.nodes[0]->sceneFunctions, &scene.functions);
  EXPECT_STREQ(scene.nodes[0]->folder, "level_03\\scene_01\\");
  const Vector3 angles = scene.nodes[0]->GetViewAngles();
  // The file gives degrees and the node holds radians: 90, 180, 0 become pi/2, pi, 0. A node
  // without rot, like shelf below, stays at zero.
  EXPECT_TRUE(Near(angles.x, 1.5707963f) && Near(angles.y, 3.1415926f) && Near(angles.z, 0));
  EXPECT_TRUE(Near(scene.nodes[1]->GetViewAngles().y, 0));
  EXPECT_STREQ(scene.startNode, "shelf");
  // Every node's factory call comes before the scene's own.
  EXPECT_EQ(g_factoryCalls,
            (std::vector<std::string>{"Hall:desk/1", "Hall:shelf/1", "Hall:-/0"}));
  EXPECT_EQ(game_.GetVariable("door.shut"), 1) << "the entry script ran";
  EXPECT_EQ(scene.currentLights, &scene.lightSets[0]);
  // The projection spans 800 units across whatever the display, so its x scale is 2/800 = 0.0025.
  EXPECT_TRUE(Near(scene.ortho[0], 2.0f / 800.0f));
}

TEST_F(SceneLoad, ObjectsTakeTheirAttributesStepByStep) {
  Pack(kScene);
  Scene scene;
  ASSERT_TRUE(scene.Load("level_03\\scene_01"));
  // The file lists eleven objects; only "lost" has a model file that is not there.
  EXPECT_EQ(scene.objectCount, 10) << "the object whose model fails is dropped";
  EXPECT_EQ(Object(scene, "lost"), nullptr);

  struct Case {
    const char* name;
    // visibleAtLoad is the vis attribute alone, while visible also takes the variable into
    // account. An object needs both: "notopen" has vis but door.open is 1, so it is hidden, and
    // "hidden" has a true variable but no vis, so it stays hidden.
    bool visibleAtLoad, visible, cover, shadow, fullCover;
    int loopAnim;
  };
  // "plain" shows the defaults: not visible, cover on, shadow and full cover off, entry 0 as idle.
  // "flags" turns each of these switches over, with "True" accepted in mixed case. "WAVE" finds
  // entry 1 in any case, and "run" finds none and gives -1.
  const Case cases[] = {
      {"plain", false, false, true, false, false, 0},
      {"flags", true, true, false, true, true, 0},
      {"open", true, true, true, false, false, 0},
      {"notopen", true, false, true, false, false, 0},
      {"notshut", true, true, true, false, false, 0},
      {"hidden", false, false, true, false, false, 0},
      {"waving", false, false, true, false, false, 1},
      {"running", false, false, true, false, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ObjectRecord* record = Object(scene, c.name);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->visibleAtLoad, c.visibleAtLoad);
    // "notshut" is expected visible although the entry script sets door.shut to 1 during the same
    // Load, so objects must read their variables before that script runs.
    EXPECT_EQ(record->visible, c.visible);
    EXPECT_EQ(record->cover, c.cover);
    EXPECT_EQ(record->shadow, c.shadow);
    EXPECT_EQ(record->fullCover, c.fullCover);
    EXPECT_EQ(record->loopAnim, c.loopAnim);
    EXPECT_EQ(record->restoreAnim, c.loopAnim);
    EXPECT_EQ(record->cursor, 1);
  }
  // The leading "!" is taken off the name and kept as a false variableSense, so the variable can
  // be looked up by its plain name.
  EXPECT_STREQ(Object(scene, "notopen")->variable, "door.open");
  EXPECT_FALSE(Object(scene, "notopen")->variableSense);
  EXPECT_TRUE(Object(scene, "waving")->model->IsLoaded());
  EXPECT_FALSE(Object(scene, "running")->model->IsLoaded()) << "an idle naming no entry sets none";

  // Without subrot, or with it "true", the file's rotation gets a half turn about y.
  const Matrix4& turned = Object(scene, "plain")->model->GetModel().world;
  // A half turn about y negates x and z and leaves y alone, hence -1, 1, -1 on the diagonal.
  EXPECT_TRUE(Near(turned[0], -1) && Near(turned[10], -1) && Near(turned[5], 1));
  const Matrix4& also = Object(scene, "also")->model->GetModel().world;
  // Elements 12 to 14 hold the position. It stays 1,2,3, so the turn is applied before the move;
  // the other order would put x at -1.
  EXPECT_TRUE(Near(also[0], -1) && Near(also[12], 1) && Near(also[13], 2) && Near(also[14], 3));
  const Matrix4& kept = Object(scene, "kept")->model->GetModel().world;
  EXPECT_TRUE(Near(kept[0], 1) && Near(kept[10], 1) && Near(kept[12], 1) && Near(kept[14], 3));

  // The variable is read again whenever asked.
  game_.SetVariable("door.open", 0);
  // With door.open now 0 the two objects swap their answers. The last argument is the visibility
  // asked for: a variable can only take it away, so false stays false, and an object without a
  // variable gets the flag back unchanged.
  EXPECT_FALSE(scene.IsObjectVisibleByVariable(*Object(scene, "open"), true));
  EXPECT_TRUE(scene.IsObjectVisibleByVariable(*Object(scene, "notopen"), true));
  EXPECT_FALSE(scene.IsObjectVisibleByVariable(*Object(scene, "notopen"), false));
  EXPECT_TRUE(scene.IsObjectVisibleByVariable(*Object(scene, "plain"), true));
}

TEST_F(SceneLoad, LocatorsSoundsFunctionsAndShadowColour) {
  Pack(kScene);
  Scene scene;
  ASSERT_TRUE(scene.Load("level_03\\scene_01"));
  ASSERT_EQ(scene.locatorCount, 2);
  EXPECT_STREQ(scene.locators[0].name, "door");
  // The rotation is a quaternion in the order x, y, z, w, so "0,1,0,0" has y at 1 and w at 0. A
  // locator without attributes gets the identity, w at 1, at the origin.
  EXPECT_TRUE(Near(scene.locators[0].position.z, 3) && Near(scene.locators[0].rotation.y, 1) &&
              Near(scene.locators[0].rotation.w, 0));
  EXPECT_TRUE(Near(scene.locators[1].rotation.w, 1) && Near(scene.locators[1].position.x, 0));

  EXPECT_STREQ(scene.ambientNames[2], "first.ogg") << "the first ambient of an id wins";
  // The ambient with id 9 must not land in any slot, so every id from 0 to 7 except 2 stays null.
  for (int id : {0, 1, 3, 4, 5, 6, 7}) EXPECT_EQ(scene.ambientNames[id], nullptr);
  // A step without id goes to slot 0 and without time gets 1.5.
  EXPECT_TRUE(Near(scene.stepTimes[0], 1.5f));
  EXPECT_TRUE(Near(scene.stepTimes[3], 0.5f));
  EXPECT_EQ(scene.musicDelay, 2);
  EXPECT_EQ(scene.nextMusicStart, 2);

  ASSERT_EQ(scene.functions.Count(), 3) << "one record per child, the note's left empty";
  // Blanks are taken out everywhere, inside the brackets as well as around the name, so " Open
  // Door ( a, b ) " is stored as "OpenDoor(a,b)".
  EXPECT_STREQ(scene.functions[0].name, "OpenDoor(a,b)");
  EXPECT_EQ(scene.functions[0].list.Count(), 1);
  EXPECT_STREQ(scene.functions[1].name, "");
  EXPECT_NE(scene.functions.Find("CLOSE"), nullptr);
  EXPECT_EQ(scene.entry.Count(), 1);

  // Colour channels are divided by 255, so 128 becomes about 0.502; with only three given, alpha
  // is 1.
  EXPECT_TRUE(Near(scene.shadowColor.r, 1) && Near(scene.shadowColor.g, 128 / 255.0f) &&
              Near(scene.shadowColor.b, 0) && Near(scene.shadowColor.a, 1));
  ASSERT_NE(scene.shadowModel, nullptr) << "the scene model lies in the scene's folder";
  // The model is one quad, that is two triangles.
  EXPECT_EQ(scene.shadowModel->FaceCount(), 2);
}

TEST_F(SceneLoad, ASceneWithoutNodesOrWithABrokenFileDoesNotLoad) {
  // The object's model is there, so the lack of nodes alone is what makes Load return false.
  Pack("<scene><objects><object name=\"a\" file=\"crate.xml\"/></objects></scene>");
  Scene empty;
  EXPECT_FALSE(empty.Load("level_03\\scene_01"));
  Scene missing;
  EXPECT_FALSE(missing.Load("level_03\\scene_09"));
  // Unlike scene_09 this file exists, but its tags are never closed, so here the parsing fails and
  // not the lookup.
  WriteData("level_03/scene_02/scene.xml", "<scene><nodes>");
  Scene broken;
  EXPECT_FALSE(broken.Load("level_03\\scene_02"));
  EXPECT_EQ(broken.nodeCount, 0);
}

TEST_F(SceneLoad, DefaultsWithoutTheElements) {
  Pack("<scene><nodes><node name=\"desk\" file=\"desk.xml\"/></nodes>"
       "<model file=\"gone.kms\"/></scene>");
  Scene scene;
  ASSERT_TRUE(scene.Load("level_03\\scene_01"));
  // Unlike a scene without nodes, a missing scene model does not make Load fail.
  EXPECT_EQ(scene.shadowModel, nullptr) << "a model that does not load leaves no shadows";
  EXPECT_EQ(scene.objectCount, 0);
  EXPECT_EQ(scene.music, nullptr);
  // -1 stands for no ambient, since 0 is a valid id.
  EXPECT_EQ(scene.ambientId, -1);
  EXPECT_STREQ(scene.startNode, "");
  EXPECT_TRUE(Near(scene.shadowColor.r, 1) && Near(scene.shadowColor.b, 1));
  EXPECT_EQ(scene.functions.Count(), 0);
  EXPECT_EQ(scene.snapshot, nullptr) << "no renderer, no snapshot";
}

// Effect elements reach the scene effects and the fx sounds, which are not built yet: the
// scene still loads, its effects and fx folder noted, and says once what it left out.
TEST_F(SceneLoad, EffectElementsAreHandedOnAndTheSceneStillLoads) {
  Pack("<scene><nodes><node name=\"desk\" file=\"desk.xml\"/></nodes>"
       "<particles><emitter name=\"dust\"/></particles><atmosphere><fog/></atmosphere>"
       "<commonfx><aurora name=\"north\"/></commonfx>"
       "<effects><fx name=\"drip\" file=\"drip.mp3\"/></effects></scene>");
  Scene scene;
  ASSERT_TRUE(scene.Load("level_03\\scene_01"));
  EXPECT_EQ(scene.nodeCount, 1);
  // The folder is the path given to Load plus "sound", with a closing separator so that a file
  // name can be appended directly.
  EXPECT_STREQ(scene.fxFolder, "level_03\\scene_01\\sound\\");
  EXPECT_TRUE(MissingPieceReached("scene effects"));
  EXPECT_TRUE(MissingPieceReached("fx sounds"));
  // Nothing is checked afterwards; the call only has to return for an aurora the scene could not
  // build.
  scene.TriggerAurora("north");
}

TEST_F(SceneLoad, OnlyTheFirstLevelsShadowsWriteDepth) {
  struct Case {
    // "LEVEL_01x" matches because only its first eight characters count and case is ignored.
    // "level_0" has seven and cannot match, and "level_03" differs in the eighth.
    const char* level;
    bool depthWrite;
  };
  // The first eight characters of the scene's path, in any case.
  for (const Case& c : {Case{"LEVEL_01x", true}, Case{"level_01", true}, Case{"level_0", false},
                        Case{"level_03", false}}) {
    SCOPED_TRACE(c.level);
    // Each round mounts a package under its own level name; the game's current level stays
    // level_03, so the result depends on the path given to Load alone.
    Pack("<scene><nodes><node name=\"desk\" file=\"desk.xml\"/></nodes>"
         "<model file=\"floor.kms\"/></scene>",
         c.level);
    Scene scene;
    ASSERT_TRUE(scene.Load((std::string(c.level) + "\\scene_01").c_str()));
    ASSERT_NE(scene.shadowModel, nullptr);
    EXPECT_EQ(scene.shadows.depthWrite(), c.depthWrite);
  }
}

// The hand bone rests at 3 along x. The reset moves the model back by that offset before the
// object's own turn and position apply, so the bone and not the model's origin ends up at pos. The
// skeleton comes from the ksa file of the idle animation, which is why each object names an idle.
TEST_F(SceneLoad, AResetLocatorMovesTheModelSoThatTheBoneStandsAtTheObjectsPlace) {
  KmsModel man;
  man.meshes = {QuadKmsMesh("body", 0, 0, 1, 1, 0)};
  Pack("<scene><nodes><node name=\"desk\" file=\"desk.xml\"/></nodes><objects>"
       " <object name=\"reset\" file=\"man.xml\" idle=\"idle\" resetlocator=\"HAND\""
       "  pos=\"1,2,3\" subrot=\"false\"/>"
       " <object name=\"nobone\" file=\"man.xml\" idle=\"idle\" resetlocator=\"foot\""
       "  pos=\"1,2,3\" subrot=\"false\"/>"
       " <object name=\"turned\" file=\"man.xml\" idle=\"idle\" resetlocator=\"hand\""
       "  pos=\"1,2,3\"/></objects></scene>",
       "level_03",
       {{"Models/man.xml",
         "<model><animations><anim name=\"idle\" kms=\"man.kms\" ksa=\"idle.ksa\"/>"
         "</animations></model>"},
        {"Models/man.kms", WriteKms(man)},
        {"Models/idle.ksa", WriteKsa(SkeletonFromText(
                                "ksa SA12 1\nbone hand\n  rest at 3 0 0\n  key 0\n"))}});
  Scene scene;
  ASSERT_TRUE(scene.Load("level_03\\scene_01"));
  // Without a turn, x is 1 - 3 = -2, while y and z keep the object's 2 and 3. "HAND" finds the
  // bone "hand", so case does not matter.
  const Matrix4& reset = Object(scene, "reset")->model->GetModel().world;
  EXPECT_TRUE(Near(reset[12], -2) && Near(reset[13], 2) && Near(reset[14], 3))
      << "the bone at 3 along x comes to the object's position";
  EXPECT_TRUE(Near(Object(scene, "reset")->resetMatrix[12], -3));
  const Matrix4& nobone = Object(scene, "nobone")->model->GetModel().world;
  EXPECT_TRUE(Near(nobone[12], 1) && Near(nobone[14], 3)) << "a bone the skeleton lacks: no reset";
  // Here subrot is left out, so the half turn makes the offset of -3 into +3 and x becomes 1 + 3 =
  // 4.
  const Matrix4& turned = Object(scene, "turned")->model->GetModel().world;
  EXPECT_TRUE(Near(turned[12], 4) && Near(turned[0], -1)) << "the reset turns with the model";
}

// Adds a graphics device that records calls and can be told to refuse them. SetUp only prepares
// its display mode; the test starts the renderer itself, so renderer_ may still be null in
// TearDown.
class SceneSnapshot : public SceneLoad {
 protected:
  void SetUp() override {
    SceneLoad::SetUp();
    gfx_.config.modes = {platform::GfxDisplayMode{800, 600, 60, platform::kGfxFmtX8R8G8B8}};
  }
  void TearDown() override {
    // The global is cleared before the renderer is released, so it never points at a released one.
    g_renderer = nullptr;
    if (renderer_ != nullptr) ReleaseRenderer(renderer_);
    SceneLoad::TearDown();
  }
  platform::RecordingGfx gfx_;
  RenderDx8* renderer_ = nullptr;
};

TEST_F(SceneSnapshot, TheSnapshotTextureFallsBackToSmallerSizes) {
  Pack("<scene><nodes><node name=\"desk\" file=\"desk.xml\"/></nodes></scene>");
  ASSERT_TRUE(StartRecordingRenderer(gfx_, &renderer_, RecordingDisplay()));
  // Load makes the snapshot through this global and makes none while it is null, so it has to be
  // set first.
  g_renderer = renderer_;
  struct Case {
    // How many texture creations fail before one succeeds. The attempts run 512, 512, 256, 128,
    // then a plain 256: with three refused the fourth, 128, succeeds, and with four refused the
    // fifth gives 256 again.
    int refused;
    int size;
  };
  // Refusing 512 twice leaves 256; refusing every render target leaves a plain 256.
  for (const Case& c : {Case{0, 512}, Case{2, 256}, Case{3, 128}, Case{4, 256}}) {
    SCOPED_TRACE(c.refused);
    // Set anew in every round, before the scene loads, so each load meets its own number of
    // refusals.
    gfx_.config.failures[platform::kRecEntryCreateTexture] =
        platform::RecordingFailure{platform::kGfxErrOutOfVideoMemory, 0, c.refused};
    // Declared inside the loop, so each scene and its snapshot are gone before the next round and
    // before TearDown releases the renderer.
    Scene scene;
    ASSERT_TRUE(scene.Load("level_03\\scene_01"));
    ASSERT_NE(scene.snapshot, nullptr);
    EXPECT_EQ(scene.snapshotSize, c.size);
  }
}

}  // namespace
