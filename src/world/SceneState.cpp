/*
 * Writes the scene's place in a save and brings it back, as a plain run of fields: a flag byte,
 * the name of the way back, that node's angles if a node scene is current, then the current node's
 * name and angles. ReadSceneStateRecord walks through the same run without touching the scene,
 * while LoadState enters nodes as it reads. Nothing marks where a field begins, so these two and
 * SaveState must keep the same order and sizes.
 */
#include "world/SceneState.h"

#include <cstring>

#include "core/CopyCut.h"
#include "core/LittleEndian.h"
#include "core/Stream.h"
#include "world/GameServices.h"
#include "world/Node.h"
#include "world/Scene.h"
#include "world/SceneClock.h"

namespace {

bool ReadFlag(Stream& stream, bool& nodeScene) {
  unsigned char flag;
  if (stream.Read(&flag, 1) != 1 || flag > 1) return false;
  nodeScene = flag == 1;
  return true;
}

// The tests look anywhere in the name, so "hall..2" is refused just as "../hall" is. An empty name
// passes, as SaveState writes one when there is no current node.
bool IsSafeNodeName(const char* name) {
  return std::strchr(name, '\\') == nullptr && std::strchr(name, '/') == nullptr &&
         std::strstr(name, "..") == nullptr;
}

bool ReadNodeName(Stream& stream, char (&name)[kSaveStringSize]) {
  return ReadSaveString(stream, name) && IsSafeNodeName(name);
}

// Three floats of four bytes each, in the order x, y, z. A short read leaves angles as they were.
bool ReadAngles(Stream& stream, Vector3& angles) {
  unsigned char bytes[12];
  if (stream.Read(bytes, 12) != 12) return false;
  angles = Vector3{ReadF32(bytes), ReadF32(bytes + 4), ReadF32(bytes + 8)};
  return true;
}

bool WriteAngles(Stream& stream, const Vector3& angles) {
  unsigned char bytes[12];
  const float values[3] = {angles.x, angles.y, angles.z};
  for (int i = 0; i < 3; ++i) {
    uint32_t bits;
    // Copying the bytes gives the float's bit pattern; a cast to an integer would turn 1.5 into 1.
    std::memcpy(&bits, &values[i], 4);
    WriteU32(bytes + i * 4, bits);
  }
  return stream.Write(bytes, 12) == 12;
}

}  // namespace

// The record is filled as the fields arrive, so after false it may be half filled.
bool ReadSceneStateRecord(Stream& stream, SceneStateRecord& record) {
  if (!ReadFlag(stream, record.nodeScene) || !ReadNodeName(stream, record.backNode)) return false;
  if (record.nodeScene && !ReadAngles(stream, record.backAngles)) return false;
  return ReadNodeName(stream, record.node) && ReadAngles(stream, record.angles);
}

bool Scene::SaveState(Stream& stream) {
  const bool nodeScene = currentNode != nullptr && currentNode == nodeSceneNode;
  const unsigned char flag = nodeScene ? 1 : 0;
  bool written = stream.Write(&flag, 1) == 1;
  // The write stands before "&& written" so that it is done even after an earlier one failed; the
  // failure is still remembered.
  written = WriteSaveString(stream, previousNode) && written;
  if (nodeScene) {
    // A back node the scene does not have still gets its angles, so the block keeps its shape.
    Node* back = FindNode(previousNode);
    if (back != nullptr) back->SaveState(stream);
    written = WriteAngles(stream, back != nullptr ? back->GetViewAngles() : Vector3()) && written;
  }
  written = WriteSaveString(stream, currentNode != nullptr ? currentNode->name : "") && written;
  if (currentNode != nullptr) currentNode->SaveState(stream);
  return WriteAngles(stream, currentNode != nullptr ? currentNode->GetViewAngles() : Vector3()) &&
         written;
}

bool Scene::LoadState(Stream& stream) {
  bool nodeScene = false;
  char backName[kSaveStringSize];
  if (!ReadFlag(stream, nodeScene) || !ReadNodeName(stream, backName)) return false;
  Node* back = nodeScene ? FindNode(backName) : nullptr;
  Vector3 backAngles;
  if (back != nullptr) back->LoadState(stream);
  // A back node the scene no longer has is passed over with its angles.
  if (nodeScene && !ReadAngles(stream, backAngles)) return false;
  char nodeName[kSaveStringSize];
  if (!ReadNodeName(stream, nodeName)) return false;

  CopyCut(previousNode, sizeof(previousNode), backName);
  if (back != nullptr) {
    // Start sets the music's start time itself, but LoadNodeScene, which is used in this case,
    // does not.
    musicStartTime = SceneNow();
    back->SetViewAngles(backAngles);
  }
  // LoadNodeScene refuses while a node scene is current, so a node-scene save can be loaded only
  // from an ordinary node or from none.
  const bool entered = nodeScene ? LoadNodeScene(nodeName) : Start(nodeName);
  if (!entered || currentNode == nullptr) return false;
  // Opening a node scene names the node it was opened from as the way back; a loaded scene
  // was opened from none, and the saved way back must stay.
  CopyCut(previousNode, sizeof(previousNode), backName);
  // The state and then the angles are applied after the entry, so that they replace what entering
  // set, such as the zero angles LoadNodeScene gives.
  currentNode->LoadState(stream);
  Vector3 angles;
  if (!ReadAngles(stream, angles)) return false;
  currentNode->SetViewAngles(angles);
  if (g_game != nullptr) {
    if (currentNode->hideInterface) {
      g_game->HidePanel();
    } else {
      g_game->ShowPanel();
    }
  }
  return true;
}
