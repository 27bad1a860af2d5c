// Seam: the scene effects (particle emitters, snow and fog, auroras) are not built yet: their
// elements make nothing, so a scene has no effect to update, draw or trigger.

#include "world/MissingPiece.h"
#include "world/Scene.h"

namespace {

constexpr const char* kPiece = "scene effects";

}  // namespace

void SceneEffectsRead(Scene& /*scene*/, XmlElement /*element*/) { ReportMissingPiece(kPiece); }

void SceneEffectsTriggerAurora(Scene& /*scene*/, const char* /*name*/) {
  ReportMissingPiece(kPiece);
}
