/*
 * Supplies the empty default bodies of the controller hooks. CanUseItem answers false, so an item
 * counts as unusable on a target unless a derived controller overrides it.
 */
#include "world/NodeController.h"

NodeController::~NodeController() = default;
void NodeController::OnEnter() {}
void NodeController::OnLeave() {}
void NodeController::OnUpdate() {}
void NodeController::OnRender() {}
void NodeController::OnScriptCall(const char* /*command*/) {}
void NodeController::OnObjectClick(const char* /*object*/) {}
void NodeController::OnSelectDialogue(const char* /*dialogue*/, int /*option*/) {}
void NodeController::OnUseItem(const char* /*item*/, const char* /*target*/) {}
bool NodeController::CanUseItem(const char* /*item*/, const char* /*target*/) { return false; }
