#pragma once
// One place of a level: its nodes (the points of view the player moves between), the 3D
// objects standing in it, named locators, five light sets, the music, ambient and step sounds,
// the occluder-and-shadow model, scene-wide script functions and an entry script. The game
// makes one for the scene it switches to and loads it from the scene's folder; nothing in the
// folder is read again afterwards except the ambient files, opened when a node asks for them.

#include <cstddef>
#include <cstdint>

#include "core/Math.h"
#include "core/MemoryManager.h"
#include "core/Xml.h"
#include "graphics/LightSet.h"
#include "graphics/ShadowProjector.h"
#include "world/ActionList.h"
#include "world/FunctionTable.h"

class AnimatedModel;
class Bitmap;
class Camera;
class Node;
class NodeController;
class ShadowCasterSet;
class SoundCallback;
class TextureDx8;
struct SoundChannel;

// The level's node-controller factory: for a node (`node` set, `kind` 1) or for the scene itself
// (`node` null, `kind` 0) it may make a controller into *out. A level without one makes none.
using NodeControllerFactory = void (*)(const char* scene, const char* node, NodeController** out,
                                       int kind);

struct ObjectRecord : EngineObject {
  static constexpr size_t kNameSize = 100;

  ObjectRecord() = default;
  ~ObjectRecord();
  ObjectRecord(const ObjectRecord&) = delete;
  ObjectRecord& operator=(const ObjectRecord&) = delete;

  char name[kNameSize] = {};
  bool visibleAtLoad = false;
  bool visible = false;
  // Saved when a walk starts; the node walked from is drawn with it.
  bool previousVisible = false;
  // The looping animation entry and the one to go back to; -1 when the idle name matched none.
  int loopAnim = 0;
  int restoreAnim = 0;
  // Shown over the object; the default kind again after every node change.
  int cursor = 1;
  bool needsAnimate = false;
  bool culled = false;
  bool cover = true;
  bool shadow = false;
  bool fullCover = false;
  // Identity, or the inverse of the reset locator's matrix.
  Matrix4 resetMatrix;
  bool hasVariable = false;
  // True for a plain variable name, false for one written with a leading "!".
  bool variableSense = true;
  char variable[kNameSize] = {};
  AnimatedModel* model = nullptr;
};

struct LocatorRecord {
  char name[100] = {};
  Vector3 position;
  Quaternion rotation;
};

class Scene : public EngineObject {
 public:
  static constexpr size_t kNameSize = 100;
  static constexpr size_t kPathSize = 260;
  static constexpr int kLightSets = 5;
  static constexpr int kSoundIds = 8;

  Scene() = default;
  virtual ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // `scenePath` is a folder relative to the data root whose first component is the level
  // folder. False, with nothing built, when its scene.xml cannot be opened or parsed, or when
  // it makes no node at all (the entry script needs one to act on).
  bool Load(const char* scenePath);

  // The first node of that name in any letter case; null when none has it.
  Node* FindNode(const char* name) const;
  // `visible` unless the object follows a variable: then shown only while the variable's
  // value being 1 agrees with the sense the name was written in.
  bool IsObjectVisibleByVariable(const ObjectRecord& record, bool visible) const;
  // The scene's "sound\<file>", opened and not started; null when it does not open.
  SoundChannel* LoadSound(const char* file, int category, bool streamed) const;
  // The scene-state block of a save file (SceneState.h); loading enters the saved node.
  bool SaveState(Stream& stream);
  bool LoadState(Stream& stream);

  // The operations nodes, scripts and effects reach the running scene through, in their slot
  // order. Names of objects and locators match the first record in any letter case; a name
  // that matches nothing does nothing.
  // A walk to the node, turning to `rotation` (pitch, yaw in degrees) when not null. A walk
  // asked for while the player is already entering a node waits until that walk has ended.
  virtual void GoToNode(const char* node, const Vector2* rotation);
  // Back to the node walked from, at once.
  virtual void StepBack();
  // The object under the pointer, which also shows the object's cursor; false when none.
  virtual bool PickObjectAtCursor(ObjectRecord*& out);
  virtual void SetObjectCursor(const char* object, int cursorKind);
  virtual void RestartMusic();
  virtual void StopMusic();
  // 0 .. 4.
  virtual void SelectLightSet(int index);
  // The node that a step back returns to.
  virtual void SetBackNode(const char* node);
  virtual LightSet* GetLightSet();
  virtual void SetRotationEnabled(bool enabled);
  // Seconds the turn takes; negative when no turn starts.
  virtual float TurnCameraTo(float pitch, float yaw);
  // `animation` null goes back to the loop animation kept before.
  virtual void SetObjectLoopAnim(const char* object, const char* animation, bool blend,
                                 bool play);
  virtual void MoveObjectToLocator(const char* object, const char* locator);
  virtual void SetObjectTransform(const char* object, const Vector3& position,
                                  const Quaternion& rotation);
  // Radians.
  virtual void SetObjectRotation(const char* object, float x, float y, float z);
  virtual AnimatedModel* GetObjectModel(const char* object);
  // `callback` hears Notify (`data`) when the fade has ended; a fade that cannot start
  // releases `data` instead.
  virtual void StartFade(bool fadeIn, SoundCallback* callback, void* data, bool sound,
                         float seconds);
  // Whether the player is at the node or on the way to it; a callback meant for a node the
  // player has left is dropped on this answer.
  virtual bool IsCurrentOrNextNode(const Node* node) const;
  virtual void StartFxSound(int id);
  virtual void StopFxSound(int id);
  virtual void StopAllFxSounds();
  // The locator nearest the pointer's ray within `radius`; null when none is.
  virtual LocatorRecord* FindLocatorNearRay(float radius);
  virtual void GetLocatorPosition(const char* locator, Vector3& out);
  virtual void TurnObjectTowards(const char* object, const Vector3& point);

  // The running scene, as the game drives it. The named node (the start node for an empty
  // name) becomes current; false when there is none or it refuses the visit.
  bool Start(const char* node);
  // One adventure frame: music, fades, animations, the walk or the current node's input, the
  // drawing of the 3D view and the scene fade.
  void Update();
  // Draws the scene through the node's camera: pass 0 with the objects' visible flags, pass 1
  // (the node walked from, during a cross-fade) with those they had when the walk began.
  void Render(Node* node, int pass);
  // The object-drawing interface of scene effects: the visible objects from their camera;
  // false when none was drawn.
  bool DrawObjects(const Camera& camera);
  // Walks back to the node walked from; false when that name is no node.
  bool WalkBack();
  // Switches at once; a name that is no node of the scene changes nothing.
  void SetNode(const char* node, bool keepView);
  // Shows a node of its own file in place of the scene's nodes; false, with the scene as it
  // was, when the file makes no node or the node refuses the visit.
  bool LoadNodeScene(const char* name);
  // The ambient sound of that id (-1: none) becomes the playing one.
  void SelectAmbient(int id);
  // False when no object has the name.
  bool SetVisibleByName(const char* name, bool visible);
  void TriggerAurora(const char* name);
  void FadeOutSoundtrack();
  void FadeInSoundtrack();
  void PauseMusic();
  void ResumeMusic();
  // The game's own scene fade: towards black (0) or from black (1), from now.
  void StartSceneFade(int direction);
  void SelectDialogueOnNode(const char* dialogue, int option);
  void PlayObjectAnim(const char* object, const char* animation, bool blend);
  // False when no object has the name.
  bool RestoreObjectLoopAnim(const char* object, bool blend);
  void LoadObjectAnim(const char* object, const char* animation);
  void SetObjectMeshVisible(const char* object, const char* mesh, bool visible);
  // Turns the camera to the upper part of the object.
  void LookAtObject(const char* object);
  // The current node drawn small for a save: 145 x 106 pixels.
  void RenderThumbnail(Bitmap& thumbnail);
  // False without a current node or a function of that name.
  bool CallFunction(const char* name);
  // The node a node scene was opened from while it shows; "" without a current node.
  const char* GetCurrentNodeName() const;
  void ExecuteOnCurrentNode(const ActionList& list);

  // Set by the game before Load.
  NodeControllerFactory controllerFactory = nullptr;
  char sceneName[kNameSize] = {};
  NodeController* sceneController = nullptr;

  Node** nodes = nullptr;
  int nodeCount = 0;
  Node* currentNode = nullptr;
  Node* nextNode = nullptr;
  Node* nodeSceneNode = nullptr;
  char previousNode[kNameSize] = {};
  char startNode[kNameSize] = {};
  char path[kPathSize] = {};

  ObjectRecord* objects = nullptr;
  int objectCount = 0;
  LocatorRecord* locators = nullptr;
  int locatorCount = 0;

  LightSet lightSets[kLightSets];
  LightSet* currentLights = nullptr;

  // The occluder-and-shadow model, owned; null without one.
  ShadowCasterSet* shadowModel = nullptr;
  ShadowProjector shadows;
  ColorRgba shadowColor;

  FunctionTable functions;
  ActionList entry;

  SoundChannel* music = nullptr;
  int musicDelay = 0;
  int nextMusicStart = 0;
  int64_t musicStartTime = 0;
  char* ambientNames[kSoundIds] = {};
  SoundChannel* ambient = nullptr;
  SoundChannel* previousAmbient = nullptr;
  int ambientId = -1;
  SoundChannel* stepSounds[kSoundIds] = {};
  float stepTimes[kSoundIds] = {1.5f, 1.5f, 1.5f, 1.5f, 1.5f, 1.5f, 1.5f, 1.5f};
  // The fx sounds' folder, once an effects element named it.
  char fxFolder[kPathSize] = {};

  TextureDx8* snapshot = nullptr;
  int snapshotSize = 0;
  Matrix4 ortho;

  bool rotationEnabled = true;
  bool musicPaused = false;
  bool inputLocked = false;
  // The first turn of a walk aims at the hovered hotspot rather than at given angles.
  bool aimAtHotspot = true;

  // The walk: 0 requested, 1 turning to the hotspot, 2 entering the next node, 3 the first
  // cross-fade frame, 4 cross-fading. Times are game-clock ticks.
  int walkState = 0;
  int64_t walkStart = 0;
  float fromPitch = 0.0f, fromYaw = 0.0f, toPitch = 0.0f, toYaw = 0.0f;
  float turnDuration = 0.0f;
  bool stepDone = false;
  float walkDuration = 1.0f;
  bool cameraTurnActive = false;
  // A walk asked for during a walk, started once that one has ended.
  bool heldWalk = false;
  char heldWalkNode[kNameSize] = {};
  bool heldWalkHasRotation = false;
  Vector2 heldWalkRotation;

  // The game's scene fade (direction 0 towards black, 1 from black) and the scripts' fade.
  bool fadeActive = false;
  int fadeDirection = 0;
  bool fadedOut = false;
  bool scriptFade = false;
  bool scriptFadeWithSound = false;
  bool fadeLocksInput = false;
  SoundCallback* scriptFadeCallback = nullptr;
  void* scriptFadeData = nullptr;
  float scriptFadeDuration = 1.0f;
  int64_t fadeStart = 0;
  // 0 none, 1 fading out, 2 fading in; both last 1.5 s.
  int soundtrackFade = 0;
  int musicFade = 0;
  int64_t soundFadeStart = 0;

 private:
  void WalkStep();
  // The cross-fade once the next node has been entered, and the walk's end after it.
  void CrossFadeStep();
  void FinishWalk();
  // An immediate switch ends a walk on the way: nothing of it is left pending.
  void CancelWalk();
  void EnterNextNode();
  void StartHeldWalk();
  void CameraTurnStep();
  void FadeStep();
  void SoundFadeStep();
  void DrawSnapshot(int alpha);
  // Every object back to its visibility by its variable and to the default cursor; with
  // `save` the flags they had are kept for the cross-fade first.
  void ResetVisibility(bool save);
  void RestoreVisibility();
  ObjectRecord* FindObject(const char* name);
  LocatorRecord* FindLocator(const char* name);
  // Current camera position and the current node's yaw, for the fx sounds.
  void UpdateFxPositions();

  void ReadNodes(XmlElement element);
  void ReadObjects(XmlElement element);
  // False when the model does not load: the record is dropped.
  bool ReadObject(XmlElement element, ObjectRecord& record);
  void ReadLocators(XmlElement element);
  void ReadSounds(XmlElement element);
  void ReadSceneFunctions(XmlElement element);
  void AllocateRecords(XmlElement root);
  void CreateSnapshotTexture();
};

// The level's node controllers (LevelRegistrySeam.cpp until the registry is built). Only a
// controller the level's factory made is ever passed.
void ControllerSetOwner(NodeController* controller, Node* owner);
void ControllerOnEnter(NodeController* controller);
void ControllerOnLeave(NodeController* controller);
void ControllerOnUpdate(NodeController* controller);
void ControllerOnRender(NodeController* controller);
void ControllerOnObjectClick(NodeController* controller, const char* object);
void DeleteController(NodeController* controller);

// The scene's fx sounds, played by bearing from the camera (FxSoundsSeam.cpp until they are
// built). FxSoundsRead takes the fx children of the scene file's "effects" element.
void FxSoundsRead(Scene& scene, XmlElement effects);
void FxSoundsRestoreActive(Scene& scene);
void FxSoundsStopPlaying(Scene& scene);
void FxSoundsStartActive(Scene& scene);
void FxSoundsUpdatePositions(Scene& scene, const Vector3& camera, float yaw);
void FxSoundsUpdatePositionsLerp(Scene& scene, const Vector3& from, const Vector3& to, float t,
                                 float yaw);
void FxSoundsStart(Scene& scene, int id);
void FxSoundsStop(Scene& scene, int id);
void FxSoundsStopAll(Scene& scene);

// The scene effects (SceneEffectsSeam.cpp until they are built): the scene file's "particles",
// "atmosphere" and "commonfx" elements, handed over as they are read.
void SceneEffectsRead(Scene& scene, XmlElement element);
void SceneEffectsTriggerAurora(Scene& scene, const char* name);
