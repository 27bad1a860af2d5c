// Seam: the script executor is not built yet, so a script that is asked to run does nothing.

#include "world/MissingPiece.h"
#include "world/ScriptExecutor.h"

void ExecuteActions(Node* /*node*/, const ActionList& /*list*/) {
  ReportMissingPiece("script executor");
}
