#pragma once
// Runs parsed scripts on the node they belong to.

class ActionList;
class Node;

// Every record of the list in order, each to completion, on `node`.
void ExecuteActions(Node* node, const ActionList& list);
