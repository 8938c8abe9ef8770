#pragma once
// The host's listener of a scene.

#include "OrvelEngine/OvPrerequisites.h"

namespace OrvelEngine {

/// What a host hangs on a scene for its own use: the scene keeps it (OvScene::setListener) and hands it back
/// (OvScene::getListener), and the engine never calls it. The host derives from it with whatever it needs; the
/// scene does not own it.
class OV_EXPORT OvSceneListener {
public:
    OvSceneListener() = default;
    virtual ~OvSceneListener() = default;
    OvSceneListener(const OvSceneListener&) = delete;
    OvSceneListener& operator=(const OvSceneListener&) = delete;
};

} // namespace OrvelEngine
