// Seam: board node: not built yet. A node file of that type makes no node, and the scene
// goes on without it.

#include "world/MissingPiece.h"
#include "world/NodeFactory.h"

Node* CreateBoardNode() {
  ReportMissingPiece("board node");
  return nullptr;
}
