// The renderer half's animation: the model's clock, the plays it is told and the times it reports.
#include "OrvelEngine/avatar/OgreAvatar.h"

#include "OrvelEngine/shell/OvUtil.h"

#include <rk/render/CMeshMgr.h>
#include <rk/render/RkAvatar.h>

#include <OgreAnimation.h>
#include <OgreAnimationState.h>
#include <OgreSkeleton.h>

#include <cmath>

namespace OrvelEngine {
namespace {

/// Seconds into an animation of `length`; 0 for an animation without length.
float wrapped(float time, float length) {
    // A time of 2.5 in an animation of length 1.0 gives 0.5, and a time equal to the length gives
    // 0. The length test keeps fmod from dividing by zero, which would yield NaN.
    return length > 0.0f ? std::fmod(time, length) : 0.0f;
}

} // namespace

// The length is corrected before the clock moves, so this step already works with the real one. A
// frozen avatar still has its animation state updated, but timeStep is not used.
void OgreAvatar::advanceAnimationTime(float timeStep, bool visible, bool frozen) {
    if (!m_rkAvatar)
        return;
    fixUnknownAnimationLength();
    if (frozen)
        m_rkAvatar->_updateAnimationState(visible);
    else
        m_rkAvatar->advanceAnimationTime(timeStep, visible);
}

// A length at or above kUnknownAnimationLength is taken as not yet known and replaced by that of
// the first animation in the skeleton named after the last animation. Once a shorter length is
// set, later calls return early. The caller must have checked that the model exists.
void OgreAvatar::fixUnknownAnimationLength() {
    if (!m_rkAvatar->hasSkeleton() || m_lastAnimation.empty())
        return;
    Ogre::AnimationState* state = m_rkAvatar->getCurrentAnimationState();
    if (!state || state->getLength() < kUnknownAnimationLength)
        return;
    // The lookup does not ask for a load. While it finds nothing the state keeps its length, and
    // the next advance tries again.
    const Ogre::SkeletonPtr source =
        CMeshMgr::Instance()->FindSkeletonPtr(m_lastAnimation + kSklExtension, /*load=*/false, false);
    if (source && source->getNumAnimations() > 0)
        state->setLength(source->getAnimation(static_cast<unsigned short>(0))->getLength());
}

// The name is remembered even when the static function then declines to play it, because
// fixUnknownAnimationLength looks up the skeleton by this name.
void OgreAvatar::transferAnimation(bool blend, const String& animation, bool loop, float unusedTime, bool unusedA,
                                   bool unusedB, bool onlyWhenDifferent) {
    m_lastAnimation = animation;
    StaticTransferAnimation(this, blend, animation, loop, unusedTime, unusedA, unusedB, onlyWhenDifferent);
}

// Does nothing for a null avatar, an empty name or an avatar without a model. The unnamed
// parameters have no effect.
void OgreAvatar::StaticTransferAnimation(OgreAvatar* avatar, bool blend, const String& animation, bool loop, float,
                                         bool, bool, bool onlyWhenDifferent) {
    if (!avatar || animation.empty() || !avatar->m_rkAvatar)
        return;
    // With onlyWhenDifferent, asking for the animation that is already current leaves it running
    // undisturbed; without it, the request goes to the model again even for the same name.
    RkAvatar& model = *avatar->m_rkAvatar;
    if (onlyWhenDifferent && model.getAnimationName() == animation)
        return;
    model.transferAnimation(animation, blend, loop, 0.0f);
}

bool OgreAvatar::isAnimationEnded() const {
    return m_rkAvatar && m_rkAvatar->isAnimationEnded();
}

float OgreAvatar::getAnimationLength() const {
    return m_rkAvatar ? m_rkAvatar->getAnimationLength() : 0.0f;
}

// The fallback is Ogre's shared blank string rather than a temporary, so the returned reference
// stays valid after the call.
const String& OgreAvatar::getAnimationName() const {
    return m_rkAvatar ? m_rkAvatar->getAnimationName() : Ogre::BLANKSTRING;
}

Ogre::AnimationStateSet* OgreAvatar::getAnimationStateSet() const {
    return m_rkAvatar ? m_rkAvatar->getSkinAnimationStateSet() : nullptr;
}

// The model's time may run past the length while looping; callers get it wrapped into a single
// pass, or 0 without a model.
float OgreAvatar::getAnimationPreTime() const {
    return m_rkAvatar ? wrapped(m_rkAvatar->getAnimationPreTime(), m_rkAvatar->getAnimationLength()) : 0.0f;
}

float OgreAvatar::getAnimationCurrTime() const {
    return m_rkAvatar ? wrapped(m_rkAvatar->getAnimationCurrTime(), m_rkAvatar->getAnimationLength()) : 0.0f;
}

// The rate is kept as a factor of kBaseFps: a rate equal to it gives 1, twice that gives 2. Only
// the field changes here; the model is not told.
void OgreAvatar::setAnimationFps(int fps) {
    m_animationSpeed = static_cast<float>(fps) / kBaseFps;
}

// Only the bone's name is recorded; position, rotation and scale are ignored. Marking a bone twice
// or releasing one that was never marked is harmless.
void OgreAvatar::setBoneManuallyTransformation(const String& bone, bool manual, const Ogre::Vector3&,
                                               const Ogre::Quaternion&, const Ogre::Vector3&) {
    if (manual)
        m_manualBones.insert(bone);
    else
        m_manualBones.erase(bone);
}

} // namespace OrvelEngine
