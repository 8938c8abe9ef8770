#pragma once
// What an avatar asks of the character that uses it.

#include "OrvelEngine/OvPrerequisites.h"

#include <OgreVector.h>

namespace OrvelEngine {

class OvCharacter;
class OvAvatar;

namespace avatarowner {

/// The character's type; kCharTypeWithoutOwner for null.
int charType(const OvCharacter* owner);

/// After a rebuild of the model: the character dispatches its equipment motions for its current motion and binds
/// its name-pad bone.
void afterRebuild(OvCharacter& owner);

/// The sphere that the character's descriptor gives the avatar, in world units. False when the character has no
/// descriptor.
bool boundsSphere(OvCharacter& owner, OvAvatar& avatar, Ogre::Vector3& centre, float& radius);

} // namespace avatarowner
} // namespace OrvelEngine
