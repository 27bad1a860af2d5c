// Seam: the scene's fx sounds are not built yet. A scene has none, so none is ever active,
// playing or moved.

#include "world/MissingPiece.h"
#include "world/Scene.h"

namespace {

constexpr const char* kPiece = "fx sounds";

}  // namespace

void FxSoundsRead(Scene& /*scene*/, XmlElement /*effects*/) { ReportMissingPiece(kPiece); }

void FxSoundsRestoreActive(Scene& /*scene*/) { ReportMissingPiece(kPiece); }

void FxSoundsStopPlaying(Scene& /*scene*/) { ReportMissingPiece(kPiece); }

void FxSoundsStartActive(Scene& /*scene*/) { ReportMissingPiece(kPiece); }

void FxSoundsUpdatePositions(Scene& /*scene*/, const Vector3& /*camera*/, float /*yaw*/) {
  ReportMissingPiece(kPiece);
}

void FxSoundsUpdatePositionsLerp(Scene& /*scene*/, const Vector3& /*from*/, const Vector3& /*to*/,
                                 float /*t*/, float /*yaw*/) {
  ReportMissingPiece(kPiece);
}

void FxSoundsStart(Scene& /*scene*/, int /*id*/) { ReportMissingPiece(kPiece); }

void FxSoundsStop(Scene& /*scene*/, int /*id*/) { ReportMissingPiece(kPiece); }

void FxSoundsStopAll(Scene& /*scene*/) { ReportMissingPiece(kPiece); }
