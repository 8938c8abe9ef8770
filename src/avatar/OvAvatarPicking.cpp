// Picking an avatar by a point of the screen.
#include "OrvelEngine/avatar/OvAvatar.h"

#include "OrvelEngine/character/OvCharacterDesc.h"

#include <rk/render/CCameraMgr.h>
#include <rk/render/RkAvatar.h>

namespace OrvelEngine {

// Without a description or a camera manager the answer is false and distance keeps the caller's
// value.
bool OvAvatar::testRayIntersect(const int& x, const int& y, float& distance, const OvCharacterDesc* desc, float scale) {
    if (!desc || !CCameraMgr::Instance())
        return false;
    const Ogre::Quaternion& orientation = m_node._getDerivedOrientation();
    // The description gives the box in the avatar's own axes, so offset and half size are turned
    // by the node's world orientation.
    Ogre::Vector3 offset = orientation * desc->BoundsOffset;
    Ogre::Vector3 halfSize = orientation * desc->OVBoundsOffset;
    RkAvatar* model = m_ogreAvatar->getRkAvatar();
    // When the model has the pick bone, its height in model space replaces the turned offset's y.
    // This comes before the scaling below, so the bone height is scaled too.
    if (model && model->hasSkeleton() && model->hasLinkBone(kPickTopBone)) {
        Ogre::Vector3 position, boneScale;
        Ogre::Quaternion boneOrientation;
        if (model->getLinkBoneTransform(kPickTopBone, position, boneOrientation, boneScale, /*world=*/false))
            offset.y = position.y;
    }
    offset *= scale;
    halfSize *= scale;
    return CCameraMgr::Instance()->TestRayIntersectAvatar(m_renderId, static_cast<float>(x), static_cast<float>(y),
                                                          halfSize, offset, m_node._getDerivedPosition(), distance);
}

} // namespace OrvelEngine
