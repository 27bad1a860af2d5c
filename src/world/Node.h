#pragma once
// One point of view inside a scene: what the player sees and can click at one moment. The
// scene, the script executor and the game reach a node only through these operations; every
// kind of node (panorama, stand, movie and those built on them) derives from this base.

#include <cstddef>
#include <cstdint>

#include "core/Math.h"
#include "core/MemoryManager.h"
#include "core/Xml.h"
#include "world/FunctionTable.h"

struct Action;
class Camera;
class NodeController;
class PanoramaNodeSet;
class Scene;
class Stream;

class Node : public EngineObject {
 public:
  static constexpr size_t kNameSize = 100;
  static constexpr size_t kFolderSize = 260;

  Node() = default;
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // The walk, walk_scn and play records of a script, after the executor's own part.
  virtual void OnAction(const Action& /*action*/) {}
  virtual void SetStep(int /*stepId*/) {}
  virtual void SendMessage(const char* /*text*/) {}
  // Drops the script callbacks still waiting for this node (timers, the viewer-close and the
  // clock callbacks), so none of them runs on a node that is gone. Each kind deletes its own
  // controller.
  virtual ~Node();
  // The root element of the node file.
  virtual bool Load(XmlElement root) = 0;
  // False refuses the visit: the scene stays where it was.
  virtual bool Enter() = 0;
  virtual void Unload() = 0;
  // Every frame while current: input, hover and clicks.
  virtual void Update() = 0;
  // The first call of every render of the node.
  virtual void Tick() {}
  // The node's own picture, inside the scene's render.
  virtual void Render() = 0;
  // The last call of every render of the node.
  virtual void RenderOverlay() {}
  // No kind uses this one.
  virtual void Spare() {}
  virtual void Leave() {}
  virtual void PlaySfx(int /*id*/) {}
  virtual void StopSfx(int /*id*/) {}
  virtual void SaveState(Stream& stream) = 0;
  virtual void LoadState(Stream& stream) = 0;
  virtual Camera* GetCamera() = 0;
  // The step sound and ambient sound ids; -1 for none.
  virtual int GetStepId() { return 0; }
  virtual int GetAmbientId() { return 0; }
  // x pitch, y yaw, z, in radians.
  virtual Vector3 GetViewAngles() = 0;
  virtual void SetViewAngles(const Vector3& angles) = 0;
  // An offset in radians.
  virtual void SetFov(float /*offset*/) {}
  virtual void SetLayerVisible(const char* name, bool visible) = 0;
  // The layer, for IsLayerAnimating.
  virtual int PlayLayerAnim(const char* name, bool loop, bool reverse) = 0;
  virtual void StopLayerAnim(const char* name) = 0;
  virtual void SetLayerFrame(const char* name, int frame) = 0;
  virtual bool IsLayerAnimating(int layer) = 0;
  virtual void SetHotspotCursor(int id, int cursorKind) = 0;
  virtual void DisableHotspots(int /*firstId*/, int /*lastId*/) {}
  virtual void EnableHotspots(int /*firstId*/, int /*lastId*/) {}
  virtual bool IsHotspotHovered() { return false; }
  // The world point of the hovered hotspot.
  virtual void GetHoverCentre(Vector3& /*centre*/) {}
  virtual void ClickHotspot(int /*id*/) {}
  // Moves the mouse pointer onto the hotspot.
  virtual void CursorToHotspot(int /*id*/) {}
  // The camera scene effects are drawn with.
  virtual Camera* GetEffectCamera() = 0;
  // Null for a node without a panorama.
  virtual PanoramaNodeSet* GetPanorama() { return nullptr; }
  virtual void SetFrontLayersEnabled(bool /*enabled*/) {}

  // Scripts and the scene find the node by this name, in any letter case.
  char name[kNameSize] = {};
  // The node file's folder, ending with a backslash.
  char folder[kFolderSize] = {};
  // Set by the scene loader.
  Scene* scene = nullptr;
  bool isPanorama = false;
  // The scene's atmosphere effect is drawn while this node is current.
  bool atmosphere = false;
  // The interface panel is hidden while this node is current.
  bool hideInterface = false;
  // Made by the level's factory; may be null.
  NodeController* controller = nullptr;
  FunctionTable functions;
  // The scene's table, searched after the node's own; set by the scene loader.
  const FunctionTable* sceneFunctions = nullptr;
};
