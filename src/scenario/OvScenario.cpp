/*
 * Plays one cut-scene by bringing the camera, cast, effects, sound, screen and time line to the
 * same play time. beginAction resets the controllers, refreshes the key frame data and plays time
 * 0; after that the caller supplies each new time through setTimePosition. endAction gives the
 * camera back and destroys the cast. Nothing here advances the time by itself.
 */
#include "OrvelEngine/scenario/OvScenario.h"

#include "OrvelEngine/character/OvCharacter.h"
#include "OrvelEngine/character/OvCharacterManager.h"
#include "OrvelEngine/scenario/CameraController.h"
#include "OrvelEngine/scenario/EfxGenerator.h"
#include "OrvelEngine/scenario/OvScenarioController.h"
#include "OrvelEngine/scenario/ScreenController.h"
#include "OrvelEngine/scenario/SndGenerator.h"
#include "OrvelEngine/scenario/TimeLine.h"

#include <rk/os/Text.h>

#include <cmath>

namespace OrvelEngine {
namespace {

/// A host callback made from a play step, through the controller when there is one (see OvScenarioController).
template <class Call>
void callHost(OvScenarioController* owner, Call call) {
    if (owner)
        owner->_callHost(call);
    else
        call();
}

} // namespace

OvScenario::OvScenario(OvScenarioController* owner)
    : m_name(rk::os::toGbk("未命名")), m_camera(std::make_unique<CameraController>(nullptr)), m_owner(owner),
      m_effectActions(std::make_unique<EfxGenerator>(nullptr)), m_sound(std::make_unique<SndGenerator>(nullptr)),
      m_screen(std::make_unique<ScreenController>(nullptr)), m_timeLine(std::make_unique<TimeLine>(this)) {}

// The owner must still be alive, because destroying effects and props asks it for the scene. The
// camera controller may also write to its camera one last time here.
OvScenario::~OvScenario() {
    m_sound.reset();
    m_effectActions.reset();
    m_screen.reset();
    m_camera.reset();
    m_timeLine.reset();
    _destoryAllActors();
    _destroyAllEfx();
    _destroyAllStageProp();
    m_textReplacements.clear();
    m_specialActors.clear();
}

void OvScenario::_registerTextReplace(const String& key, const String& value) {
    m_textReplacements[key] = value;
}

void OvScenario::_clearAllTextReplace() {
    m_textReplacements.clear();
}

// A match replaces the whole text, not just the key within it. If several keys occur, the first in
// the map's order wins, and an empty key would match every text.
String OvScenario::_filterText(const String& text) const {
    for (const auto& [key, replacement] : m_textReplacements) {
        if (text.find(key) != String::npos)
            return replacement;
    }
    return text;
}

void OvScenario::beginAction() {
    m_camera->reset();
    for (auto& [id, actor] : m_actors)
        actor.controller->reset();
    for (auto& [id, effect] : m_effects)
        effect.controller->reset();
    for (auto& [id, prop] : m_stageProps)
        prop.controller->reset();
    m_effectActions->reset();
    m_screen->reset();
    m_sound->reset();
    // Has to follow the resets, which empty the tracks.
    _refreshKeyFrameData();
    setTimePosition(0.0f, /*clamp=*/true);
}

// Text replacements and special actors stay registered; only the cast goes.
void OvScenario::endAction() {
    m_camera->restoreToOrigin();
    _destoryAllActors();
    _destroyAllEfx();
    _destroyAllStageProp();
    m_effectActions->reset();
    m_sound->reset();
    m_screen->reset();
    if (OvGUIActionCallback* callback = m_owner ? m_owner->getGUIActionCallback() : nullptr)
        callback->setScreenFade(0, 0.0f);
}

float OvScenario::getEndTime() const {
    // A frame count of 0 counts as the longest time line, as an unsigned count less one does.
    float lastFrameTime = static_cast<float>(m_timeLine->getFrameCount() - 1u) * kScenarioFrameTime;
    float noStep = 0.0f;
    return m_timeLine->getKeyFrameSpeedTime(lastFrameTime, noStep);
}

void OvScenario::setTimePosition(float time, bool clamp) {
    if (!std::isfinite(time))
        return;
    if (m_owner)
        m_owner->_guarded([&] { playStep(time, clamp); });
    else
        playStep(time, clamp);
}

void OvScenario::setDeltaTime(float seconds) {
    if (std::isfinite(seconds))
        m_deltaTime = seconds;
}

// With an end of 12 s, a time of 15 is played as 12 when clamped and as 15 when not. Either way
// the playing state becomes 0, since it is 1 only strictly before the end.
void OvScenario::playStep(float time, bool clamp) {
    const float end = getEndTime();
    time = boundScenarioTime(time);
    const float t = clamp && time > end ? end : time;
    m_camera->updateTimePosition(m_deltaTime, t, clamp);
    OvCharacterManager* characters = OvCharacterManager::getSingletonPtr();
    OvRenderEngineNotifier* notifier = characters ? characters->renderEngineNotifier : nullptr;
    // The notifier hears of an actor only after its controller has updated it, so the host sees
    // the pose of this step.
    for (auto& [id, actor] : m_actors) {
        actor.controller->updateTimePosition(m_deltaTime, t, clamp);
        if (notifier)
            callHost(m_owner, [&] { notifier->notifyCharacter(actor.character.get()); });
    }
    for (auto& [id, effect] : m_effects)
        effect.controller->updateTimePosition(m_deltaTime, t, clamp);
    for (auto& [id, prop] : m_stageProps)
        prop.controller->updateTimePosition(m_deltaTime, t, clamp);
    m_effectActions->updateActionTrack(t);
    m_sound->updateActionTrack(t);
    m_screen->updateTimePosition(m_deltaTime, t, clamp);
    m_timeLine->setTimePosition(t, clamp);
    m_playingState = t < end ? 1 : 0;
}

bool OvScenario::modifyActor(unsigned int, const ActorDesc&) {
    return true;
}

bool OvScenario::modifyEffect(unsigned int, const EfxDesc&) {
    return true;
}

bool OvScenario::saveToXml(const String&) {
    return true;
}

} // namespace OrvelEngine
