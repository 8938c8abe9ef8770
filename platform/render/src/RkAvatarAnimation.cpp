/*
 * Runs a model's animations on clocks: one in m_animation, shared by the skins through the anchor,
 * and one per animated decoration channel in m_decorationClocks. The transfer methods start a
 * clock, advanceAnimationTime moves them all, and pose writes the times into Ogre's animation
 * states and updates the bones. Posing is skipped when the caller passes false or the model is
 * culled, yet the clocks go on, so it reappears at the right point.
 */
#include <rk/render/RkAvatar.h>

#include <rk/render/RkAnimation.h>
#include <rk/render/RkEntity.h>

#include "AnimationCopy.h"
#include "RenderLog.h"

#include <OgreAnimationState.h>
#include <OgreEntity.h>
#include <OgreMesh.h>
#include <OgreSkeletonInstance.h>

#include <cmath>

void RkAvatar::transferAnimation(const Ogre::String& name, bool blend, bool loop, float startTime) {
    if (!m_animation._play(name, blend, loop, startTime))
        rkrender::logLine("Model '" + m_name + "' cannot play '" + name + "'");
}

void RkAvatar::transferDecorationAnimation(bool /*blend*/, const Ogre::String& name, const Ogre::String& file,
                                           int channel, const Ogre::String& /*link*/, bool loop) {
    const auto found = m_decorations.find(channel);
    if (found == m_decorations.end() || !found->second)
        return;
    Ogre::Entity* entity = found->second->getOgreEntity();
    if (!entity->hasSkeleton()) {
        rkrender::logLine("Decoration '" + found->second->getFileName() + "' has no skeleton for '" + name + "'");
        return;
    }
    // On failure the channel keeps the clock it had; on success a new one starts at 0, even for
    // the same name.
    if (!rkrender::provideAnimation(entity->getMesh()->getSkeleton(), name, Ogre::SkeletonPtr(), file))
        return;
    m_decorationClocks[channel] = DecorationClock{name, 0.0f, loop};
}

void RkAvatar::advanceAnimationTime(float dt, bool visible) {
    m_animation._advance(dt);
    for (auto& [channel, clock] : m_decorationClocks)
        clock.time += dt;
    followWorldSpaceDecorations();
    if (visible && !m_cullOut)
        pose();
}

// Poses at the current times without moving a clock.
void RkAvatar::_updateAnimationState(bool visible) {
    if (visible && !m_cullOut)
        pose();
}

void RkAvatar::pose() {
    // Skins share the anchor's skeleton instance, so posing the anchor once poses them too.
    if (m_anchor) {
        m_animation._apply(*m_anchor);
        m_anchor->_updateAnimation();
    }
    for (const auto& [channel, clock] : m_decorationClocks) {
        const auto found = m_decorations.find(channel);
        if (found == m_decorations.end() || !found->second)
            continue;
        Ogre::Entity* entity = found->second->getOgreEntity();
        Ogre::AnimationStateSet* states = entity->getAllAnimationStates();
        if (!states)
            continue;
        // The entity's set of states may date from before the animation joined its skeleton, and
        // is then brought up to date.
        if (!states->hasAnimationState(clock.name))
            entity->refreshAvailableAnimationState();
        for (const auto& [stateName, state] : states->getAnimationStates()) {
            const bool playing = stateName == clock.name;
            state->setEnabled(playing);
            if (playing) {
                // The clock itself is not wrapped; Ogre does that by the loop flag, which must be
                // set first. With a length of 2, a time of 2.5 shows 0.5 when looping and 2 when
                // not.
                state->setLoop(clock.loop);
                state->setTimePosition(clock.time);
            }
        }
        entity->_updateAnimation();
    }
}

// _advance stops a non-looping clock at the length: 1.9 plus 0.2 with a length of 2 gives 2, which
// counts as ended. A looping animation never ends, nor does an empty name.
bool RkAvatar::isAnimationEnded() const {
    return !m_animation.m_name.empty() && !m_animation.m_loop && m_animation.m_currTime >= m_animation.m_length;
}

float RkAvatar::getAnimationLength() const {
    return m_animation.m_length;
}
float RkAvatar::getAnimationPreTime() const {
    return m_animation.m_preTime;
}
float RkAvatar::getAnimationCurrTime() const {
    return m_animation.m_currTime;
}
const Ogre::String& RkAvatar::getAnimationName() const {
    return m_animation.m_name;
}
bool RkAvatar::getAnimationLoop() const {
    return m_animation.m_loop;
}

Ogre::AnimationStateSet* RkAvatar::getSkinAnimationStateSet() const {
    return m_anchor ? m_anchor->getAllAnimationStates() : nullptr;
}

Ogre::AnimationState* RkAvatar::getCurrentAnimationState() const {
    Ogre::AnimationStateSet* states = getSkinAnimationStateSet();
    // The state is looked for first because getAnimationState throws on an unknown name.
    if (!states || m_animation.m_name.empty() || !states->hasAnimationState(m_animation.m_name))
        return nullptr;
    return states->getAnimationState(m_animation.m_name);
}
