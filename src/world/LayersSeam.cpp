// Seam: picture layers are not built yet. A layers element makes no list, so a stand node
// shows no picture, and no layer has any name a script asks for.

#include "world/MissingPiece.h"
#include "world/StandNode.h"

namespace {

constexpr const char* kPiece = "layers";

}  // namespace

LayerList* LoadLayerList(LayerList* list, XmlElement /*element*/, const char* /*folder*/) {
  ReportMissingPiece(kPiece);
  return list;
}

void DeleteLayerList(LayerList* /*list*/) {}

void ActivateLayers(LayerList* /*list*/) {}

void ReleaseLayers(LayerList* /*list*/) {}

void DrawLayers(LayerList* /*list*/) {}

void SetLayersVisible(LayerList* /*list*/, const char* /*name*/, bool /*visible*/) {
  ReportMissingPiece(kPiece);
}

void SetLayersFrame(LayerList* /*list*/, const char* /*name*/, int /*frame*/) {
  ReportMissingPiece(kPiece);
}

void StopLayersAnim(LayerList* /*list*/, const char* /*name*/) { ReportMissingPiece(kPiece); }

int PlayLayersAnim(LayerList* /*list*/, const char* /*name*/, bool /*loop*/, bool /*reverse*/) {
  ReportMissingPiece(kPiece);
  return -1;
}
