#pragma once
// A fixed view (node file type "stand"): a pre-rendered picture of 2D layers behind and in
// front of the 3D scene, a fixed camera that places the scene's objects over the picture,
// rectangle hotspots in 800 x 600 screen pixels, numbered actions, an optional GUI screen whose
// controls report to the node, and an optional cover model that hides objects behind parts of
// the picture. The board node and the puzzle nodes are built on it: their own elements reach
// them through LoadExtra, and their clicks and screen commands through OnHotspotClicked.

#include <cstddef>

#include "graphics/Camera.h"
#include "graphics/ShadowCasterSet.h"
#include "gui/Controller.h"
#include "world/Node.h"
#include "world/NodeFactory.h"

class LayerList;
class NodeNarrationList;
class NodeScreen;
struct ObjectRecord;

struct HotspotRecord {
  bool enabled = true;
  int id = 0;
  int cursor = 0;
  // Screen pixels; every edge belongs to the hotspot.
  int left = 0, top = 0, right = 0, bottom = 0;
  // Owned; null when the hints file gave none.
  char* hint = nullptr;
};

class StandNode;

// The node's side of its GUI screen: the screen's controller forwards the controls' ids and
// commands to the node. It is a member rather than a second base of the node because both
// interfaces have a per-frame Update of the same signature, which one override would merge
// into a loop (the node's update drives the screen's, which would drive the node's again).
class StandNodeController : public Controller {
 public:
  explicit StandNodeController(StandNode& node) : node_(node) {}
  int GetControlId(const char* name) override;
  void OnCommand(int controlId, int value) override;
  // The node owns it: the screen never releases it.
  bool IsExternallyOwned() override { return true; }

 private:
  StandNode& node_;
};

class StandNode : public Node, public NodeScripts {
 public:
  static constexpr size_t kCoverSize = 100;

  StandNode();
  ~StandNode() override;

  bool Load(XmlElement root) override;
  bool Enter() override;
  void Unload() override;
  void Update() override;
  void Render() override;
  void RenderOverlay() override;
  void Leave() override;
  void SaveState(Stream&) override {}
  void LoadState(Stream&) override {}
  Camera* GetCamera() override { return &camera; }
  int GetStepId() override { return stepId; }
  int GetAmbientId() override { return ambientId; }
  // Kept for the scene; they do not move the camera.
  Vector3 GetViewAngles() override { return viewAngles; }
  void SetViewAngles(const Vector3& angles) override { viewAngles = angles; }
  void SetLayerVisible(const char* name, bool visible) override;
  int PlayLayerAnim(const char* name, bool loop, bool reverse) override;
  void StopLayerAnim(const char* name) override;
  void SetLayerFrame(const char* name, int frame) override;
  bool IsLayerAnimating(int) override { return false; }
  void SetHotspotCursor(int id, int cursorKind) override;
  void DisableHotspots(int firstId, int lastId) override;
  void EnableHotspots(int firstId, int lastId) override;
  void CursorToHotspot(int id) override;
  Camera* GetEffectCamera() override { return &effectCamera; }

  // After a hotspot click (kind 0) and after every command of the screen (kind = the
  // command's value).
  virtual void OnHotspotClicked(int /*id*/, int /*kind*/) {}
  // Every child element of the node file that Load does not know.
  virtual void LoadExtra(XmlElement /*element*/) {}

  // What the screen's controller answers: controls are numbered by their names, and a click
  // on one runs the action of its number; every command reaches OnHotspotClicked.
  int GetControlId(const char* controlName);
  void OnCommand(int controlId, int value);

  // The first enabled hotspot holding the point becomes the hovered one; false, and none
  // hovered, when no hotspot holds it.
  bool HitTest(int x, int y);
  // A release of the left button: on the object under the pointer, else on the hovered hotspot.
  void Click();
  // The button and pointer steps of Update for the screen alone, without a click.
  void UpdateScreenInput();

  // What the node's screen reports to.
  StandNodeController screenController{*this};
  Camera camera;
  Camera effectCamera;
  Vector3 viewAngles;
  LayerList* backLayers = nullptr;
  LayerList* frontLayers = nullptr;
  NodeScreen* screen = nullptr;
  HotspotRecord* hotspots = nullptr;
  int hotspotCount = 0;
  HotspotRecord* hovered = nullptr;
  ObjectRecord* objectUnderCursor = nullptr;
  bool buttonHeld = false;
  int lastMouseX = 0;
  int lastMouseY = 0;
  char coverFile[kCoverSize] = {};
  bool hasCover = false;
  ShadowCasterSet coverModel;

 private:
  void ReadHotspots(XmlElement element);
  void ReadCamera(XmlElement element);
  void ReadLayers(XmlElement element);
  void UpdateCursor(int x, int y);
  // Steps 3 and 4 of Update; `click` runs a click on release.
  void UpdateButtonAndScreen(int x, int y, bool click);

  // Whether the layers and screen are active, so that a node entered again without an unload
  // in between (back from a node scene) activates them only once.
  bool active_ = false;
};

// Layers (LayersSeam.cpp until they are built). Each takes a list that may be null.
LayerList* LoadLayerList(LayerList* list, XmlElement element, const char* folder);
void DeleteLayerList(LayerList* list);
void ActivateLayers(LayerList* list);
void ReleaseLayers(LayerList* list);
void DrawLayers(LayerList* list);
void SetLayersVisible(LayerList* list, const char* name, bool visible);
void SetLayersFrame(LayerList* list, const char* name, int frame);
void StopLayersAnim(LayerList* list, const char* name);
// The index of the layer found, -1 when none has the name.
int PlayLayersAnim(LayerList* list, const char* name, bool loop, bool reverse);

// The held item's drag image, highlighted or plain (LevelItems.cpp).
void SetHeldItemDragImage(bool highlighted);

// Node narrations (NodeNarrationsSeam.cpp until they are built).
NodeNarrationList* LoadNodeNarrations(NodeNarrationList* list, XmlElement element);
void DeleteNodeNarrations(NodeNarrationList* list);
void RestartNodeNarrations(NodeNarrationList* list);
void UpdateNodeNarrations(NodeNarrationList* list);
