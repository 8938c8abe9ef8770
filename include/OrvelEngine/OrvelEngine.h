#pragma once
// Every public header of the engine.

#include "OrvelEngine/OvPrerequisites.h"
#include "OrvelEngine/scene/navigation/CTerrainMapFind.h"
#include "OrvelEngine/scene/navigation/OvAstar.h"
#include "OrvelEngine/scene/navigation/OvMapInterface.h"
#include "OrvelEngine/scene/navigation/OvWalker.h"
#include "OrvelEngine/scene/navigation/PathManager.h"
#include "OrvelEngine/scene/navigation/TerrainPathManager.h"
#include "OrvelEngine/shell/OvWorkThread.h"
