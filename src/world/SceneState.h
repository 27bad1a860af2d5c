#pragma once
// The scene-state block of a save file: whether a node scene (a close-up opened with
// load_vrnode) is current, the node a step back returns to, the current node, and their view
// angles. Scene::SaveState writes it and Scene::LoadState enters what it names.

#include "core/Math.h"
#include "world/SaveFiles.h"

class Stream;

struct SceneStateRecord {
  bool nodeScene = false;
  char backNode[kSaveStringSize] = {};
  // Only a node-scene save holds them.
  Vector3 backAngles;
  char node[kSaveStringSize] = {};
  Vector3 angles;
};

// The block as plain fields, for checking a whole save before anything is applied; no kind of
// node writes a state of its own, so none is expected. False for a block cut short, a flag
// other than 0 or 1, or a node name with "\", "/" or "..": node names become parts of paths.
bool ReadSceneStateRecord(Stream& stream, SceneStateRecord& record);
