#include "AvatarOwner.h"

#include "OrvelEngine/avatar/OgreAvatar.h"
#include "OrvelEngine/avatar/OvAvatar.h"

// Characters live in a folder of their own; a build without them has no character that could own an avatar.
#if __has_include("OrvelEngine/character/OvCharacter.h")
#include "OrvelEngine/character/OvCharacter.h"
#include "OrvelEngine/character/OvCharacterDesc.h"
#define RK_AVATAR_HAS_CHARACTERS 1
#endif

#include <OgreSceneNode.h>

namespace OrvelEngine::avatarowner {

#ifdef RK_AVATAR_HAS_CHARACTERS

int charType(const OvCharacter* owner) {
    return owner ? static_cast<int>(const_cast<OvCharacter*>(owner)->getCharType()) : kCharTypeWithoutOwner;
}

void afterRebuild(OvCharacter& owner) {
    owner._dispatchEquipMotion(owner.getMotionId());
    owner._bindNamepadBone(owner.getCharType());
}

bool boundsSphere(OvCharacter& owner, OvAvatar& avatar, Ogre::Vector3& centre, float& radius) {
    const OvCharacterDesc* desc = owner.getDesc();
    if (!desc)
        return false;
    centre = avatar.getSceneNode()->_getDerivedPosition() + desc->BoundsCenter;
    radius = desc->BoundingRadius;
    return true;
}

#else

int charType(const OvCharacter*) {
    return kCharTypeWithoutOwner;
}

void afterRebuild(OvCharacter&) {}

bool boundsSphere(OvCharacter&, OvAvatar&, Ogre::Vector3&, float&) {
    return false;
}

#endif

} // namespace OrvelEngine::avatarowner
