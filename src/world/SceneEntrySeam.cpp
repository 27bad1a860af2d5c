// Seam: the scene runtime: no saved node can be entered yet, so every saved scene state fails
// the load, as a node that cannot be entered does.

#include "world/MissingPiece.h"
#include "world/SceneState.h"

namespace {

constexpr const char* kPiece = "scene runtime";

}  // namespace

bool StartSceneAt(Scene& /*scene*/, const char* /*node*/) {
  ReportMissingPiece(kPiece);
  return false;
}

bool OpenNodeScene(Scene& /*scene*/, const char* /*name*/) {
  ReportMissingPiece(kPiece);
  return false;
}
