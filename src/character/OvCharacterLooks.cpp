// How a character's look changes over time: fades, flashes, timed visibility and colour changes.
#include "OrvelEngine/character/OvCharacter.h"

#include "OrvelEngine/avatar/OvAvatar.h"
#include "OrvelEngine/character/OvCharacterDesc.h"

#include <rk/render/CShaderMgr.h>
#include <rk/render/RkAvatar.h>

#include <algorithm>

namespace OrvelEngine {
namespace {

/// A timed visibility shorter than this does not run.
constexpr float kMinKeyVisibleTime = 0.01f;

} // namespace

// Sets up the fade only; _updateFadeState does the work. The speed is added to the alpha, so it
// must be negative to darken out: from 1.0 at speed -2, a step of 0.1 s gives 0.8. The start is
// whatever m_fadeAlpha holds, since no initial alpha is passed.
void OvCharacter::setFadeOut(float speed, float finalAlpha, float duration, bool resetOnMotion) {
    m_fadeSpeed = speed;
    m_fadeTimeLeft = duration;
    m_fadeFinalAlpha = finalAlpha;
    m_fadeState = kFadingOut;
    m_fadeResetOnMotion = resetOnMotion;
}

void OvCharacter::setFadeIn(float speed, float initialAlpha, float duration, bool resetOnMotion) {
    m_fadeSpeed = speed;
    m_fadeTimeLeft = duration;
    m_fadeResetOnMotion = resetOnMotion;
    m_fadeAlpha = initialAlpha;
    m_fadeState = kFadingIn;
    // Applied at once, so the avatar does not show its former alpha until the next update.
    if (OvAvatar* avatar = liveAvatar())
        avatar->setDiffuseAlpha(initialAlpha);
}

void OvCharacter::resetFadeState() {
    m_fadeState = kFadeNone;
    m_fadeSpeed = 1.0f;
    m_fadeTimeLeft = 0.0f;
    // The running value goes back to 1 while the avatar gets the alpha of its description; the
    // clamp in _updateFadeState brings the two together on the next fade.
    m_fadeAlpha = 1.0f;
    OvAvatar* avatar = liveAvatar();
    if (avatar && m_desc)
        avatar->setDiffuseAlpha(m_desc->DiffuseAlpha);
}

void OvCharacter::_updateFadeState(float dt) {
    if (m_fadeState == kFadeNone || m_fadeTimeLeft <= 0.0f || !m_desc)
        return;
    OvAvatar* avatar = liveAvatar();
    // Time runs on without a live avatar, so a fade ends on schedule even if nothing is there to
    // show it.
    m_fadeTimeLeft -= dt;
    float alpha;
    if (m_fadeTimeLeft > 0.0f) {
        // The clamp needs a DiffuseAlpha of at least 0, and no fade makes a character more opaque
        // than its description allows.
        m_fadeAlpha = std::clamp(m_fadeAlpha + m_fadeSpeed * dt, 0.0f, m_desc->DiffuseAlpha);
        alpha = m_fadeAlpha;
    } else {
        // The last step sets the end value outright, so the result does not depend on speed or
        // frame length. The state stays as it is; the spent time is what stops further updates.
        alpha = m_fadeState == kFadingOut ? m_fadeFinalAlpha : m_desc->DiffuseAlpha;
    }
    if (avatar)
        avatar->setDiffuseAlpha(alpha);
}

void OvCharacter::setFlashlight(float decay, float duration) {
    m_flashLight = kFlashStartLight;
    m_flashDecay = decay;
    m_flashTimeLeft = duration;
}

void OvCharacter::_updateFlashlightState(float dt) {
    if (m_flashTimeLeft <= 0.0f)
        return;
    const CShaderMgr* shaders = CShaderMgr::Instance();
    const float base = shaders ? shaders->GetCharacterLightFactor() : 1.0f;
    m_flashTimeLeft -= dt;
    RkAvatar* model = liveModel();
    if (m_flashTimeLeft > 0.0f) {
        // The light falls in a straight line but not below the base: from 3.0 with decay 4, a step
        // of 0.1 s gives 2.6. The step that uses up the time puts the base back and passes false
        // instead of true.
        m_flashLight = std::max(m_flashLight - m_flashDecay * dt, base);
        if (model)
            model->SetFlashlightFactor(m_flashLight, true);
    } else if (model) {
        model->SetFlashlightFactor(base, false);
    }
}

// Showing takes effect now, hiding only when the time is up, in _updateKeyVisible.
void OvCharacter::setKeyVisible(float time, bool visible) {
    m_keyVisibleTime = time;
    m_keyVisible = visible;
    if (visible)
        setVisible(true);
}

void OvCharacter::_updateKeyVisible(float dt) {
    if (m_keyVisibleTime < kMinKeyVisibleTime)
        return;
    m_keyVisibleElapsed += dt;
    if (m_keyVisibleElapsed < m_keyVisibleTime)
        return;
    if (!m_keyVisible)
        setVisible(false);
    // The hook runs after the visibility is settled and before both timer values are cleared.
    _onKeyVisibleFinish();
    m_keyVisibleElapsed = 0.0f;
    m_keyVisibleTime = 0.0f;
}

void OvCharacter::StartChangeColor(float duration, const Ogre::ColourValue& from, const Ogre::ColourValue& to) {
    m_colorChangeBase = to;
    if (duration <= 0.0f) {
        // Nothing to run: the target applies at once.
        m_colorChangeRate = Ogre::ColourValue(0.0f, 0.0f, 0.0f, 0.0f);
        m_colorChangeTimeLeft = 0.0f;
        if (OvAvatar* avatar = liveAvatar())
            avatar->setDiffuseColor1(to);
        return;
    }
    // The rate points from the target back to the start, so the colour is the target plus rate
    // times the time left. From 1.0 to 0.2 in 2 s the rate is 0.4: 1.0 with 2 s left, 0.6 with 1
    // s, 0.2 at the end.
    m_colorChangeRate = (from - to) / duration;
    m_colorChangeTimeLeft = duration;
}

void OvCharacter::_updateDiffuseColor(float dt) {
    if (m_colorChangeTimeLeft <= kColorChangeEnd)
        return;
    // Without an avatar the change waits. With one that is still loading the colour is set but the
    // time stands still, so the change is seen in full once it has loaded.
    OvAvatar* avatar = liveAvatar();
    if (!avatar)
        return;
    // The last step lands on the target, never beyond it.
    if (avatar->isLoaded())
        m_colorChangeTimeLeft = std::max(m_colorChangeTimeLeft - dt, 0.0f);
    avatar->setDiffuseColor1(m_colorChangeBase + m_colorChangeRate * m_colorChangeTimeLeft);
}

void OvCharacter::enableTrendColor(bool enabled, const Ogre::ColourValue& colour, float time) {
    if (OvAvatar* avatar = liveAvatar())
        avatar->enableTrendColor(enabled, colour, time);
}

// Without a live avatar the three outputs are left untouched, so the caller has to initialise
// them.
void OvCharacter::getTrendColor(bool& enabled, Ogre::ColourValue& colour, float& time) {
    if (OvAvatar* avatar = liveAvatar())
        avatar->getTrendColor(enabled, colour, time);
}

void OvCharacter::setSkinCustomColor(const Ogre::ColourValue& colour) {
    if (OvAvatar* avatar = liveAvatar())
        avatar->setSkinCustomColor(colour);
}

void OvCharacter::enableSmear(bool enabled) {
    if (OvAvatar* avatar = liveAvatar())
        avatar->enableSmear(enabled);
}

// The value goes straight to the avatar and no copy is kept here, so a call without a live avatar
// has no effect on one that comes later.
void OvCharacter::setAnimationFps(float fps) {
    if (OvAvatar* avatar = liveAvatar())
        avatar->setAnimationFps(fps);
}

float OvCharacter::getAnimationFps() const {
    OvAvatar* avatar = liveAvatar();
    return avatar ? avatar->getAnimationFps() : 0.0f;
}

void OvCharacter::setAnimationFrozen(bool frozen) {
    if (OvAvatar* avatar = liveAvatar())
        avatar->setAnimationFrozen(frozen);
}

bool OvCharacter::isAnimationFrozen() const {
    OvAvatar* avatar = liveAvatar();
    return avatar && avatar->isAnimationFrozen();
}

} // namespace OrvelEngine
