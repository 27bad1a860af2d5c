#pragma once
// A loaded scene: its nodes, the one the player is at and the one a walk is heading for, and
// the services scripts ask of it (SceneSeam.cpp until scenes are built).

#include "core/Math.h"
#include "core/MemoryManager.h"

class Node;
class SoundCallback;

class Scene : public EngineObject {
 public:
  // Whether the player is at the node or on the way to it; a callback meant for a node the
  // player has left is dropped on this answer.
  bool IsCurrentOrNextNode(const Node* node) const;

  // A walk to the node, turning to `rotation` (pitch, yaw in degrees) when not null.
  void GoToNode(const char* node, const Vector2* rotation);
  void SetObjectCursor(const char* object, int cursorKind);
  void RestartMusic();
  void StopMusic();
  void SelectLightSet(int index);
  void SetRotationEnabled(bool enabled);
  // Back to the node walked from, at once.
  void StepBack();
  // Seconds the turn takes; negative when no turn starts.
  float TurnCameraTo(float pitch, float yaw);
  void SetObjectLoopAnim(const char* object, const char* animation, bool blend, bool play);
  void MoveObjectToLocator(const char* object, const char* locator);
  void SetObjectTransform(const char* object, const Vector3& position,
                          const Quaternion& rotation);
  // `callback` hears Notify (`data`) when the fade has ended; a fade that cannot start
  // releases `data` instead.
  void StartFade(bool fadeIn, SoundCallback* callback, void* data, bool sound, float seconds);
  void SetBackNode(const char* node);
  void StartFxSound(int id);
  void StopFxSound(int id);
  void StopAllFxSounds();
  // Turns the object about the vertical axis to face the point.
  void TurnObjectTowards(const char* object, const Vector3& point);
};
