#pragma once
// What carries out the motion events that a character's animation passes.

#include "OrvelEngine/OvPrerequisites.h"

namespace OrvelEngine {

class OvCharacter;
class OvCharacterMotionEvent;

/// Carries out each motion event that fires on a character, in firing order, from OvCharacter::checkMotionEvent:
/// hits, weapon trails, slides, fades, camera shocks and field of view, visibility, smears, colour changes, sounds,
/// equipment and skill effects. Nothing happens for a character whose avatar is hidden or out of a scene, or
/// without a camera on the render device's viewport; most kinds also need the character to have a descriptor and
/// be in the camera's view. Made by the singleton manager and lent to the character manager; a host may derive and
/// replace onMotionEvent. Host thread only.
class OV_EXPORT OvCharacterMotionEventListener {
public:
    virtual ~OvCharacterMotionEventListener() = default;

    /// `state` is the animation state the event fired on (only its name is read: a slide plays that animation),
    /// or null when the character's frame check fired it; `lengthFrames` is the animation's length in frames (30 a
    /// second at the avatar's rate). The event belongs to the motion manager and stays valid while its table is
    /// unchanged.
    virtual void onMotionEvent(OvCharacter* character, OvCharacterMotionEvent* event, Ogre::AnimationState* state,
                               float lengthFrames);
};

} // namespace OrvelEngine
