// Seam: puzzle nodes: not built yet. A node file of that type makes no node, and the scene
// goes on without it.

#include "world/MissingPiece.h"
#include "world/NodeFactory.h"

Node* CreatePuzzleNode(const char* /*kind*/) {
  ReportMissingPiece("puzzle nodes");
  return nullptr;
}
