// The avatar's animation (level throttle, freezing, pauses) and the operations that change nothing.
#include "OrvelEngine/avatar/OvAvatar.h"

#include "OrvelEngine/avatar/OvAvatarLoader.h"
#include "OrvelEngine/avatar/OvAvatarManager.h"

#include <algorithm>

namespace OrvelEngine {
namespace {

/// Seconds between two poses of the model at each animation level; the top level poses every step.
constexpr float kLevelIntervals[OvAvatar::kMaxAnimationLevel + 1] = {1.0f / 15.0f, 0.05f, 1.0f / 24.0f, 1.0f / 30.0f,
                                                                     0.0f};

} // namespace

// Gathers time until the level's interval is exceeded and only then asks for a pose. At level 1
// (0.05 s) steps of 0.02 give 0.02, 0.04 and 0.06, so the third step poses and the sum restarts at
// 0. The time itself is passed on at each step, posed or not.
void OvAvatar::advanceAnimationTime(float timeStep, bool visible) {
    m_animationAccumulator += timeStep;
    bool pose = visible;
    if (m_animationAccumulator > kLevelIntervals[m_animationLevel])
        m_animationAccumulator = 0.0f;
    else
        pose = false;
    // A step of zero or less forces a pose, even for an invisible avatar or before the interval is
    // up.
    if (timeStep <= 0.0f)
        pose = true;

    // Freezing returns before the pause code, so a pause does not run down while the avatar is
    // frozen.
    if (m_animationFrozen) {
        m_ogreAvatar->advanceAnimationTime(timeStep, pose, /*frozen=*/true);
        return;
    }
    if (m_pauseEnabled) {
        if (m_pauseTime > 0.0f && timeStep > 0.0f) {
            // The pause uses up time first and the rest plays: a step of 0.10 against a pause of
            // 0.03 advances by 0.07. A step of 0.02 advances by nothing and leaves 0.01 of pause.
            if (timeStep >= m_pauseTime) {
                timeStep -= m_pauseTime;
                m_pauseTime = 0.0f;
            } else {
                m_pauseTime -= timeStep;
                timeStep = 0.0f;
            }
        }
    } else if (m_pauseTime > 0.0f) {
        // A pause time found while pausing is off only switches it on. This step still plays in
        // full, and the countdown starts with the next one.
        m_pauseEnabled = true;
    }
    m_ogreAvatar->advanceAnimationTime(timeStep, pose, /*frozen=*/false);
}

void OvAvatar::transferAnimation(bool blend, const String& animation, const String&, bool loop, float time,
                                 bool unusedA, bool unusedB, bool onlyWhenDifferent) {
    if (!animation.empty())
        m_ogreAvatar->transferAnimation(blend, animation, loop, time, unusedA, unusedB, onlyWhenDifferent);
    // Clears any remaining pause, even when the animation name is empty and nothing is
    // transferred.
    m_pauseTime = 0.0f;
}

void OvAvatar::setAnimationLevel(int level) {
    if (externalRender && OvAvatarManager::getSingletonPtr())
        return;
    // The level indexes kLevelIntervals, so the clamp keeps that access within the table.
    m_animationLevel = std::clamp(level, 0, kMaxAnimationLevel);
}

// The rate is cut to a whole number: 29.9 becomes 29.
void OvAvatar::setAnimationFps(float fps) {
    m_ogreAvatar->setAnimationFps(static_cast<int>(fps));
}

// Reports false until the appearance has been applied, even if no animation is running.
bool OvAvatar::isAnimationEnded() const {
    return m_loaded && m_ogreAvatar->isAnimationEnded();
}

void OvAvatar::loadAllSkeletons() {
    if (!m_modelName.empty() && OvAvatarLoader::getSingletonPtr())
        OvAvatarLoader::getSingleton().loadSkeletons(m_modelName, getScene());
}

// Operations that change nothing in this engine.
void OvAvatar::captureSmear() {}
void OvAvatar::drawSkeleton() {}
void OvAvatar::updateAnimation(NpcGroup*) {}
void OvAvatar::frameOffset(float) {}
void OvAvatar::setShaderLevel(int) {}
void OvAvatar::setShadowCasterVS(bool) {}
void OvAvatar::addLoadedEntites(const std::vector<String>&) {}
void OvAvatar::setSmearOption(Ogre::ColourValue, float, float, Ogre::SceneBlendType, const Ogre::Vector3&) {}

} // namespace OrvelEngine
