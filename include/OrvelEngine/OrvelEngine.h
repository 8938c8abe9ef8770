#pragma once
// Every public header of the engine.

#include "OrvelEngine/OvPrerequisites.h"

#include "OrvelEngine/launcher/AvatarLoaderSocket.h"
#include "OrvelEngine/launcher/OvMiniResDependceManager.h"
#include "OrvelEngine/shell/OgreFrameListener.h"
#include "OrvelEngine/shell/OgreRenderSystemListener.h"
#include "OrvelEngine/shell/OvApplication.h"
#include "OrvelEngine/shell/OvDebugCmd.h"
#include "OrvelEngine/shell/OvDebugConsole.h"
#include "OrvelEngine/shell/OvInputDevice.h"
#include "OrvelEngine/shell/OvInputEventListener.h"
#include "OrvelEngine/shell/OvRenderDevice.h"
#include "OrvelEngine/shell/OvSingletonManager.h"
#include "OrvelEngine/shell/OvUtil.h"
#include "OrvelEngine/shell/OvWorkThread.h"
#include "OrvelEngine/shell/ViewManager.h"
