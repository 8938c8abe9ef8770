#pragma once
// Placing an effect of the effect library with numbers from a data file, a host or a computation on them. Every
// placement of an effect's node goes through here: a part outside its meaning (see ValueBounds.h) is not handed to the
// library, whose node would carry it into Ogre's bounds. Host thread only.

#include "OrvelEngine/OvPrerequisites.h"

#include <OgreQuaternion.h>
#include <OgreVector.h>

namespace OrvelEffect {
class IEffectNode;
}

namespace OrvelEngine::effect {

/// Each sets its part of the effect's node and gives true, or leaves the node as it is and gives false.
bool placeEffect(OrvelEffect::IEffectNode& node, const Ogre::Vector3& position);
/// A rotation of some length, normalised.
bool turnEffect(OrvelEffect::IEffectNode& node, const Ogre::Quaternion& orientation);
/// Angles in degrees, as the library's SetRotation takes them, replacing the orientation.
bool rotateEffect(OrvelEffect::IEffectNode& node, const Ogre::Vector3& degrees);
bool scaleEffect(OrvelEffect::IEffectNode& node, const Ogre::Vector3& scale);

} // namespace OrvelEngine::effect
