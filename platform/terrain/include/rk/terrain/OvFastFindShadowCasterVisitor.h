#pragma once
// The hook through which a terrain scene manager's owner adds its own objects to what a camera sees.

#include <rk/os/Export.h>

#include <OgrePrerequisites.h>

namespace Ogre {

class VisibleObjectsBoundsInfo;

/// What the owner of a terrain scene manager (the engine's scene) derives from to add its own objects to a
/// camera's visible set. The terrain scene manager calls it on the render thread (the host thread) after its own
/// search, for normal and shadow-caster passes alike.
class RK_EXPORT OvFastFindShadowCasterVisitor {
protected:
    friend class OvTerrainSceneManager;
    /// Called once per camera pass; onlyShadowCasters is true during a shadow-texture pass.
    virtual void _findVisibleObjects(Camera* camera, VisibleObjectsBoundsInfo* visibleBounds,
                                     bool onlyShadowCasters) = 0;

public:
    virtual ~OvFastFindShadowCasterVisitor() = default;
};

} // namespace Ogre
