// How a character plays motions and fires their events.
#include "OrvelEngine/character/OvCharacter.h"

#include "OrvelEngine/avatar/OgreAvatar.h"
#include "OrvelEngine/avatar/OvAvatar.h"
#include "OrvelEngine/character/OvCharacterDesc.h"
#include "OrvelEngine/character/OvCharacterManager.h"
#include "OrvelEngine/character/OvCharacterMotionEventListener.h"
#include "OrvelEngine/character/OvCharacterMotionManager.h"

#include <rk/render/RkAvatar.h>

#include <array>

namespace OrvelEngine {
namespace {

/// Seconds over which a new motion blends in from the last one.
constexpr float kMotionBlendSeconds = 0.25f;
/// Animation frames a second at rate 1.
constexpr float kFramesPerSecond = 30.0f;
/// Events that usually fire in one frame at most; more take a slower path.
constexpr std::size_t kUsualFiredEvents = 16;

/// Whether the motion has events of the kind; `scratch` receives them, and nothing else.
bool hasEventsOf(const OvMotionEvent& events, OvMotionEventType type, std::vector<OvCharacterMotionEvent*>& scratch) {
    scratch.clear();
    return events.getEvents(static_cast<int>(type), scratch);
}

} // namespace

OvMotionEvent* OvCharacter::currentMotionEvents() const {
    auto* motions = OvCharacterMotionManager::getSingletonPtr();
    // A negative motion id means that no motion has been started yet, and must not reach the
    // unsigned cast below.
    if (!motions || !m_desc || m_motionId < 0)
        return nullptr;
    return motions->queryMotionEvent(m_desc->Id, static_cast<unsigned int>(m_motionId));
}

bool OvCharacter::setMotion(unsigned int motionId, bool loop, bool, bool, bool sameSkip) {
    OvAvatar* avatar = liveAvatar();
    // Nothing to play on, or the same motion asked for again with sameSkip, counts as success, so
    // true does not prove that the motion started. False means no descriptor or an unknown motion.
    if (!avatar || avatar->getOgreAvatar()->getAppearance().m_mapSkins.empty() ||
        (sameSkip && static_cast<int>(motionId) == m_motionId))
        return true;
    if (!m_desc)
        return false;
    if (m_fadeState != 0 && m_fadeResetOnMotion)
        resetFadeState();
    // The motion manager must exist by now; there is no null test here, unlike in
    // currentMotionEvents.
    OvCharacterMotionManager& motions = OvCharacterMotionManager::getSingleton();
    const OvCharacterMotion* motion = motions.queryMotion(m_desc->AvatarName, motionId);
    if (!motion)
        return false;
    // What the last motion's events switched on (slash, smear, distortion, colour) ends here. This
    // follows the lookup, so an unknown motion id leaves the running effects alone.
    hideSlash();
    avatar->enableSmear(false);
    m_slashDistort = false;
    avatar->enableTrendColor(false, Ogre::ColourValue::White, 0.0f);
    const OvMotionEvent* events = motions.queryMotionEvent(m_desc->Id, motionId);
    // A lone animation with a priority plays over the current one: it keeps the motion and the animation.
    const bool overlayOnly = motion->Animations.size() == 1 && motion->Animations.front().Priority > 0;
    for (std::size_t i = 0; i < motion->Animations.size(); ++i) {
        const OvMotionAnimation& animation = motion->Animations[i];
        if (i == 0 && !overlayOnly) {
            avatar->transferAnimation(m_charType == CharTypePlayer, animation.Name, animation.File, loop,
                                      kMotionBlendSeconds, true, animation.UseShortestPath, sameSkip);
            // The id changes only along with the base animation. After an overlay,
            // checkMotionEvent therefore goes on firing the events of the motion underneath.
            m_motionId = static_cast<int>(motionId);
        }
        if (!events)
            continue;
        // A motion that fades in starts invisible; otherwise the character would show at its old
        // alpha until the event fires.
        if (hasEventsOf(*events, OvMotionEventType::FadeIn, m_eventScratch)) {
            avatar->setDiffuseAlpha(0.0f);
            m_fadeState = kFadeHeldInvisible;
        }
        // checkMotionEvent does nothing while the current time is 0, so equipment changes set for
        // frame 0 are applied at once.
        if (hasEventsOf(*events, OvMotionEventType::EquipVisible, m_eventScratch))
            for (OvCharacterMotionEvent* event : m_eventScratch)
                if (event->ActionFrame == 0) {
                    const auto& equip = static_cast<const OvMotionEventEquipVisible&>(*event);
                    avatar->setEquipVisible(equip.EquipType, equip.Channel, equip.Visible != 0);
                }
    }
    _dispatchEquipMotion(motionId);
    return true;
}

void OvCharacter::checkMotionEvent(float) {
    OvCharacterManager* manager = OvCharacterManager::getSingletonPtr();
    OvCharacterMotionEventListener* listener = manager ? manager->getMotionEventListener() : nullptr;
    OvAvatar* avatar = liveAvatar();
    if (!listener || !m_desc || !avatar || m_motionId < 0)
        return;
    OvCharacterMotionManager& motions = OvCharacterMotionManager::getSingleton();
    const OvCharacterMotion* motion = motions.queryMotion(m_desc->AvatarName, static_cast<unsigned int>(m_motionId));
    OvMotionEvent* events = motions.queryMotionEvent(m_desc->Id, static_cast<unsigned int>(m_motionId));
    // A frozen or paused animation fires nothing, since its time does not advance.
    if (!motion || !events || !events->hasEvent() || motion->Animations.empty() || avatar->isAnimationFrozen() ||
        avatar->getAnimationPauseTime() > 0.0f)
        return;
    OgreAvatar* wrapper = avatar->getOgreAvatar();
    RkAvatar* model = wrapper->getRkAvatar();
    const float rate = wrapper->getAnimationFps();
    // Times become frames here, the unit of the events: 0.5 seconds at a rate of 30 is frame 15.
    const float previous = avatar->getanimationPreTime() * rate;
    const float current = avatar->getAnimationCurrTime() * rate;
    const float length = model ? model->getAnimationLength() * rate : 0.0f;
    // The length is 0 without a model. A current frame of 0 means that the animation has not
    // advanced, so there is no span to check.
    if (length == 0.0f || current == 0.0f)
        return;
    // The previous time lay past the last frame, for example 62 of 60, so the motion has run out.
    // Its fade-out is undone, and a motion that fades in becomes invisible again before its events
    // fire anew.
    if (previous > length) {
        if (hasEventsOf(*events, OvMotionEventType::FadeOut, m_eventScratch))
            resetFadeState();
        if (hasEventsOf(*events, OvMotionEventType::FadeIn, m_eventScratch))
            avatar->setDiffuseAlpha(0.0f);
    }
    const std::vector<OvCharacterMotionEvent*>& fired = events->checkEvent(previous, current);
    if (fired.empty())
        return;
    // The fired list is shared by every motion and the listener may fire others, or destroy this character.
    std::array<OvCharacterMotionEvent*, kUsualFiredEvents> usual{};
    std::vector<OvCharacterMotionEvent*> many;
    OvCharacterMotionEvent* const* list = usual.data();
    const std::size_t count = fired.size();
    // Up to 16 events are copied into the array without an allocation; a 17th moves them all to
    // the vector. Either way the loop below no longer reads the shared list.
    if (count <= usual.size()) {
        std::copy(fired.begin(), fired.end(), usual.begin());
    } else {
        many = fired;
        list = many.data();
    }
    // The token expires with the character. The loop tests it before each event, so once a
    // listener has destroyed the character, the remaining events are dropped and this object is
    // not touched again.
    const std::weak_ptr<const bool> alive = m_lifeToken;
    for (std::size_t i = 0; i < count && !alive.expired(); ++i)
        listener->onMotionEvent(this, list[i], nullptr, length);
}

} // namespace OrvelEngine
