// Seam: the narrations a node plays while the player stands at it are not built yet. A
// narrations element makes no list, so nothing restarts or plays.

#include "world/MissingPiece.h"
#include "world/StandNode.h"

namespace {

constexpr const char* kPiece = "node narrations";

}  // namespace

NodeNarrationList* LoadNodeNarrations(NodeNarrationList* list, XmlElement /*element*/) {
  ReportMissingPiece(kPiece);
  return list;
}

void DeleteNodeNarrations(NodeNarrationList* /*list*/) {}

void RestartNodeNarrations(NodeNarrationList* /*list*/) {}

void UpdateNodeNarrations(NodeNarrationList* /*list*/) {}
