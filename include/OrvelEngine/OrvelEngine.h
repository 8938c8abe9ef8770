#pragma once
// Every public header of the engine.

#include "OrvelEngine/OvPrerequisites.h"
#include "OrvelEngine/shell/OvWorkThread.h"
#include "OrvelEngine/shell/OvDebugCmd.h"
#include "OrvelEngine/shell/OvDebugConsole.h"
