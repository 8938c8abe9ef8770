#include "AvatarOwner.h"

#include "OrvelEngine/avatar/OgreAvatar.h"
#include "OrvelEngine/avatar/OvAvatar.h"
#include "OrvelEngine/character/OvCharacter.h"
#include "OrvelEngine/character/OvCharacterDesc.h"

#include <OgreSceneNode.h>

namespace OrvelEngine::avatarowner {

int charType(const OvCharacter* owner) {
    return owner ? static_cast<int>(owner->getCharType()) : kCharTypeWithoutOwner;
}

void afterRebuild(OvCharacter& owner) {
    owner._dispatchEquipMotion(owner.getMotionId());
    owner._bindNamepadBone(owner.getCharType());
}

bool boundsSphere(OvCharacter& owner, OvAvatar& avatar, Ogre::Vector3& centre, float& radius) {
    const OvCharacterDesc* desc = owner.getDesc();
    if (!desc)
        return false;
    // An avatar carried at its character's origin stands exactly where the control node does, which the
    // character's own step has brought up to date; its node is not made to catch up only for this test.
    Ogre::SceneNode* node = avatar.getSceneNode();
    Ogre::SceneNode* carrier = owner.getMoveControlNode();
    const bool atOrigin = carrier && node->getParent() == carrier && node->getPosition() == Ogre::Vector3::ZERO;
    centre = (atOrigin ? carrier : node)->_getDerivedPosition() + desc->BoundsCenter;
    radius = desc->BoundingRadius;
    return true;
}

} // namespace OrvelEngine::avatarowner
