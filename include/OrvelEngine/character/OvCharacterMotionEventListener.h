#pragma once
// What carries out the motion events that a character's animation passes.

#include "OrvelEngine/OvPrerequisites.h"

namespace OrvelEngine {

class OvCharacter;
class OvCharacterMotionEvent;

/// Receives each motion event that fires on a character, in firing order, from OvCharacter::checkMotionEvent.
/// The character manager borrows it. Host thread only.
class OV_EXPORT OvCharacterMotionEventListener {
public:
    virtual ~OvCharacterMotionEventListener() = default;

    /// `state` is the animation state the event fired on, or null when the character's frame check fired it;
    /// `lengthFrames` is the animation's length in frames (30 a second at the avatar's rate). The event belongs to
    /// the motion manager and stays valid while its table is unchanged.
    virtual void onMotionEvent(OvCharacter* character, OvCharacterMotionEvent* event, Ogre::AnimationState* state,
                               float lengthFrames) = 0;
};

} // namespace OrvelEngine
