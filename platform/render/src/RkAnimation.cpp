/*
 * Keeps the clocks of one model's animation and of the one it fades from. _play sets them,
 * _advance moves them and _apply copies them into an entity's animation states, so time can run
 * without an entity being touched. An empty name means that nothing plays or fades.
 */
#include <rk/render/RkAnimation.h>

#include <rk/render/RkAvatar.h>

#include "AnimationCopy.h"

#include <OgreAnimation.h>
#include <OgreAnimationState.h>
#include <OgreEntity.h>
#include <OgreSkeleton.h>

#include <algorithm>

namespace {
const char* const kSkeletonExtension = ".skl";
}

void RkAnimation::SetSkeleton(const Ogre::SkeletonPtr& source, bool reset) {
    m_source = source;
    if (reset)
        _stop();
}

void RkAnimation::_stop() {
    m_name.clear();
    m_fadingName.clear();
    m_preTime = m_currTime = m_length = 0;
}

bool RkAnimation::_play(const Ogre::String& name, bool blend, bool loop, float startTime) {
    const Ogre::SkeletonPtr& skeleton = m_avatar.getSkeleton();
    // A failure leaves here before any field changes, so the animation already playing goes on.
    if (!rkrender::provideAnimation(skeleton, name, m_source, name + kSkeletonExtension))
        return false;
    // Replaying the same name restarts it without a fade: one animation state cannot hold two
    // times.
    if (blend && !m_name.empty() && m_name != name) {
        m_fadingName = m_name;
        m_fadingTime = m_currTime;
        m_fadeLeft = RkAvatar::kCrossFadeSeconds;
    } else {
        m_fadingName.clear();
        m_fadeLeft = 0;
    }
    m_name = name;
    m_length = skeleton->getAnimation(name)->getLength();
    m_loop = loop;
    m_preTime = m_currTime = startTime;
    return true;
}

void RkAnimation::_advance(float dt) {
    if (m_name.empty())
        return;
    m_preTime = m_currTime;
    m_currTime += dt;
    if (!m_loop)
        m_currTime = std::min(m_currTime, m_length);
    if (!m_fadingName.empty()) {
        m_fadingTime += dt;
        m_fadeLeft -= dt;
        if (m_fadeLeft <= 0)
            m_fadingName.clear();
    }
}

void RkAnimation::_apply(Ogre::Entity& entity) const {
    Ogre::AnimationStateSet* states = entity.getAllAnimationStates();
    if (!states)
        return;
    if (!m_name.empty() && !states->hasAnimationState(m_name))
        entity.refreshAvailableAnimationState();
    // Falls from 1 to 0 over the fade, and the two weights sum to 1: with a quarter of the fade
    // left, the old animation weighs 0.25 and the new one 0.75.
    const float fadeWeight = m_fadingName.empty() ? 0.0f : m_fadeLeft / RkAvatar::kCrossFadeSeconds;
    for (const auto& [stateName, state] : states->getAnimationStates()) {
        if (stateName == m_name) {
            state->setEnabled(true);
            // The loop flag goes first because setTimePosition wraps or clamps by it.
            state->setLoop(m_loop);
            state->setTimePosition(m_currTime);
            state->setWeight(1.0f - fadeWeight);
        } else if (stateName == m_fadingName) {
            state->setEnabled(true);
            state->setLoop(true);
            state->setTimePosition(m_fadingTime);
            state->setWeight(fadeWeight);
        } else if (state->getEnabled()) {
            state->setEnabled(false);
        }
    }
}
