// Seam: the level registry with its node controllers is not built yet. No level has a
// controller factory or level logic, so no controller is ever made and none of the controller
// calls is reached.

#include "world/LevelRegistry.h"
#include "world/MissingPiece.h"
#include "world/Scene.h"

namespace {

constexpr const char* kPiece = "level registry";

}  // namespace

void ControllerSetOwner(NodeController* /*controller*/, Node* /*owner*/) {
  ReportMissingPiece(kPiece);
}

void ControllerOnEnter(NodeController* /*controller*/) { ReportMissingPiece(kPiece); }

void ControllerOnLeave(NodeController* /*controller*/) { ReportMissingPiece(kPiece); }

void ControllerOnUpdate(NodeController* /*controller*/) { ReportMissingPiece(kPiece); }

void ControllerOnRender(NodeController* /*controller*/) { ReportMissingPiece(kPiece); }

void ControllerOnObjectClick(NodeController* /*controller*/, const char* /*object*/) {
  ReportMissingPiece(kPiece);
}

void DeleteController(NodeController* /*controller*/) {}

NodeControllerFactory FindControllerFactory(const char* /*levelFolder*/) {
  ReportMissingPiece(kPiece);
  return nullptr;
}

LevelLogic* CreateLevelLogic(const char* /*levelFolder*/) {
  ReportMissingPiece(kPiece);
  return nullptr;
}

void DeleteLevelLogic(LevelLogic* /*logic*/) {}
