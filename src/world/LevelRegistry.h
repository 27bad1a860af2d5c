#pragma once
// The level registry as the game reaches it: per level folder, the factory of the level's node
// controllers and the level's own logic (LevelRegistrySeam.cpp until the registry is built). A
// level the registry does not know has neither.

#include "world/Scene.h"

class LevelLogic;

// Null for a level without node controllers.
NodeControllerFactory FindControllerFactory(const char* levelFolder);
// The level's logic, owned by the caller; null for a level without one.
LevelLogic* CreateLevelLogic(const char* levelFolder);
void DeleteLevelLogic(LevelLogic* logic);
