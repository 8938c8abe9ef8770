/*
 * Tests each value against its meaning before touching the effect's node, so a refused value
 * changes nothing and the caller learns of it from the result.
 */
#include "effect/EffectPlacement.h"

#include "data/ValueBounds.h"

#include <rk/effects/OrvelEffect.h>

namespace OrvelEngine::effect {

bool placeEffect(OrvelEffect::IEffectNode& node, const Ogre::Vector3& position) {
    if (!data::isWithin(data::Meaning::Position, position))
        return false;
    node.SetPosition(position);
    return true;
}

bool turnEffect(OrvelEffect::IEffectNode& node, const Ogre::Quaternion& orientation) {
    if (!data::isRotation(orientation))
        return false;
    // The argument is const, so a copy is normalised.
    Ogre::Quaternion unit = orientation;
    unit.normalise();
    node.SetOrientation(unit);
    return true;
}

bool rotateEffect(OrvelEffect::IEffectNode& node, const Ogre::Vector3& degrees) {
    if (!data::isWithin(data::Meaning::Angle, degrees))
        return false;
    // Not relative, so calls do not add up: 90 degrees set twice is still 90.
    node.SetRotation(degrees, /*relative=*/false);
    return true;
}

bool scaleEffect(OrvelEffect::IEffectNode& node, const Ogre::Vector3& scale) {
    if (!data::isWithin(data::Meaning::Scale, scale))
        return false;
    node.SetScale(scale);
    return true;
}

} // namespace OrvelEngine::effect
