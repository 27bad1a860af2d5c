#pragma once
// One place of a level: its nodes (the points of view the player moves between), the 3D
// objects standing in it, named locators, five light sets, the music, ambient and step sounds,
// the occluder-and-shadow model, scene-wide script functions and an entry script. The game
// makes one for the scene it switches to and loads it from the scene's folder; nothing in the
// folder is read again afterwards except the ambient files, opened when a node asks for them.

#include <cstddef>

#include "core/Math.h"
#include "core/MemoryManager.h"
#include "core/Xml.h"
#include "graphics/LightSet.h"
#include "graphics/ShadowProjector.h"
#include "world/ActionList.h"
#include "world/FunctionTable.h"

class AnimatedModel;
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
  // A walk to the node, turning to `rotation` (pitch, yaw in degrees) when not null.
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
  bool firstTurn = true;

 private:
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
