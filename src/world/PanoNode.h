#pragma once
// A panorama (node file type "pano"): the player stands at the centre of a panorama cube and
// turns the view by dragging the mouse. Hotspots are quadrilaterals on the cube, each clicking
// the numbered action of its id; the scene's 3D objects stand in front of the cube, seen
// through the scene camera, and take the pointer before the hotspots. The panorama's named
// overlays are the node's layers, shown, hidden and played by scripts, and its front layers,
// drawn over the objects.

#include <cstddef>

#include "core/Stopwatch.h"
#include "graphics/PanoramaCameras.h"
#include "graphics/PanoramaNodeSet.h"
#include "world/Node.h"
#include "world/NodeFactory.h"

struct ObjectRecord;

struct PanoHotspot {
  bool enabled = true;
  int id = 0;
  // The cube face a side-based hotspot was placed on; 0 for one given by its corners.
  int side = 0;
  int cursor = 0;
  // Cube space, in the order top-left, top-right, bottom-right, bottom-left as seen from the
  // centre.
  Vector3 corners[4];
  // Owned; null when the hints file gave none.
  char* hint = nullptr;
};

class PanoNode : public Node, public NodeScripts {
 public:
  static constexpr size_t kFileSize = 100;
  static constexpr float kMaxPitch = 0.7853982f;
  static constexpr float kMinPitch = -0.7853982f;
  // 62 degrees.
  static constexpr float kFieldOfView = 1.0821042f;

  PanoNode();
  ~PanoNode() override;

  void OnAction(const Action& action) override;
  void SetStep(int stepId) override { this->stepId = stepId; }
  bool Load(XmlElement root) override;
  bool Enter() override;
  void Unload() override;
  void Update() override;
  void Tick() override;
  void Render() override;
  void RenderOverlay() override;
  void Leave() override;
  void SaveState(Stream&) override {}
  void LoadState(Stream&) override {}
  // The scene camera; the cube camera follows it in the same PanoramaCameras.
  Camera* GetCamera() override { return &cameras.sceneCamera; }
  int GetStepId() override { return stepId; }
  int GetAmbientId() override { return ambientId; }
  Vector3 GetViewAngles() override { return viewAngles; }
  void SetViewAngles(const Vector3& angles) override;
  void SetFov(float offset) override;
  void SetLayerVisible(const char* name, bool visible) override;
  int PlayLayerAnim(const char* name, bool loop, bool reverse) override;
  void StopLayerAnim(const char* name) override;
  void SetLayerFrame(const char* name, int frame) override;
  bool IsLayerAnimating(int layer) override;
  void SetHotspotCursor(int id, int cursorKind) override;
  void DisableHotspots(int firstId, int lastId) override;
  void EnableHotspots(int firstId, int lastId) override;
  bool IsHotspotHovered() override;
  void GetHoverCentre(Vector3& centre) override;
  void ClickHotspot(int id) override;
  // A panorama's hotspots lie on the cube, not on the screen: the pointer stays where it is.
  void CursorToHotspot(int) override {}
  Camera* GetEffectCamera() override { return &cameras.cubeCamera; }
  PanoramaNodeSet* GetPanorama() override { return &panorama; }
  void SetFrontLayersEnabled(bool enabled) override { frontLayersEnabled = enabled; }

  // The first hotspot of the id; null when none has it.
  PanoHotspot* FindHotspot(int id);
  // The first enabled hotspot the pointer's ray through (x, y) passes through becomes the
  // hovered one; null when none.
  void PickHotspot(int x, int y);
  // On the object under the pointer, else on the hovered hotspot.
  void Click();

  PanoHotspot* hotspots = nullptr;
  int hotspotCount = 0;
  PanoHotspot* hovered = nullptr;
  PanoramaNodeSet panorama;
  PanoramaCameras cameras;
  char panoramaFile[kFileSize] = {};
  ObjectRecord* objectUnderCursor = nullptr;
  // Radians, from rotateY.
  float panoramaTurn = 0.0f;
  bool turnHotspots = true;
  // Set at the start of each update; cleared when a scene object takes the pointer.
  bool hotspotPath = true;
  bool loaded = false;
  char (*frontLayers)[kFileSize] = nullptr;
  int frontLayerCount = 0;
  bool frontLayersEnabled = true;
  bool dragging = false;
  int pressX = 0, pressY = 0;
  // Radians per second.
  float pitchSpeed = 0.0f, yawSpeed = 0.0f;
  // x pitch, y yaw, z roll (kept, not used).
  Vector3 viewAngles;
  Stopwatch stopwatch;

 private:
  void ReadHotspots(XmlElement element);
  // False when the hotspot cannot be placed: it is dropped.
  bool ReadHotspot(XmlElement element, PanoHotspot& spot);
  void ReadPanorama(XmlElement element);
  void ReadCamera(XmlElement element);
  void ReadFrontLayers(XmlElement element);
  void UpdateCursor(int x, int y);
  void UpdateDrag(int x, int y);
  void AimCameras();
  // The cube camera's transforms and the states the cube is drawn with, its volumes rebuilt.
  void BeginCubeDraw();
  void EndDrag();

  // Whether an update ran since the last render. Frames that render the node without updating
  // it (walks, fades, a locked input) leave the drag and the stopwatch stale: the next update
  // would turn by the whole gap or click on an old press.
  bool updatedSinceRender_ = false;
  bool inputGap_ = true;
};
