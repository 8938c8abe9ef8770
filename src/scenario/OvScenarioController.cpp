#include "OrvelEngine/scenario/OvScenarioController.h"

#include "OrvelEngine/scenario/CameraController.h"
#include "OrvelEngine/scenario/EfxGenerator.h"
#include "OrvelEngine/scenario/OvScenario.h"
#include "OrvelEngine/scenario/ScreenController.h"
#include "OrvelEngine/scenario/SndGenerator.h"
#include "OrvelEngine/scenario/TimeLine.h"

#include <rk/render/CBasaltEngine.h>

#include <OgreException.h>
#include <OgreLogManager.h>

#include <cmath>

namespace OrvelEngine {
namespace {

void showSkyBox(bool show) {
    if (CBasaltEngine* engine = CBasaltEngine::Instance())
        engine->SetShowSkyBox(show);
}

} // namespace

class OvScenarioController::TrackScreen final : public OvGUIActionCallback {
public:
    explicit TrackScreen(OvScenarioController& owner) : m_owner(owner) {}

    void showScreenText(float x, float y, int showType, const char* text, float seconds) override {
        tell([&](OvGUIActionCallback& host) { host.showScreenText(x, y, showType, text, seconds); });
    }
    void setScreenFade(int kind, float alpha) override {
        tell([&](OvGUIActionCallback& host) { host.setScreenFade(kind, alpha); });
    }
    void onScenarioLeave() override {
        tell([](OvGUIActionCallback& host) { host.onScenarioLeave(); });
    }
    void setScreenBackground(const char* file) override {
        tell([&](OvGUIActionCallback& host) { host.setScreenBackground(file); });
    }

private:
    template <class Call>
    void tell(Call call) {
        if (OvGUIActionCallback* host = m_owner.m_guiCallback)
            m_owner._callHost([&] { call(*host); });
    }

    OvScenarioController& m_owner;
};

OvScenarioController::OvScenarioController()
    : m_scenario(std::make_unique<OvScenario>(this)), m_trackScreen(std::make_unique<TrackScreen>(*this)) {}

OvScenarioController::~OvScenarioController() {
    m_scenario.reset();
}

void OvScenarioController::setGUIActionCallback(OvGUIActionCallback* callback) {
    m_guiCallback = callback;
    m_scenario->getScreenController()->setGUIActionCallback(callback ? m_trackScreen.get() : nullptr);
}

void OvScenarioController::setScene(OvScene* scene) {
    m_scene = scene;
    m_scenario->getEfxGenerator()->setScene(scene);
    m_scenario->getSndGenerator()->setScene(scene);
}

void OvScenarioController::setCurrCamera(Ogre::Camera* camera) {
    m_camera = camera;
    m_scenario->getCameraController()->setControlledCamera(camera);
}

void OvScenarioController::setPlaySpeed(float speed) {
    if (std::isfinite(speed))
        m_playSpeed = speed;
}

OvScenario* OvScenarioController::enterScenarioMode(const String& fileName, Ogre::Camera* camera) {
    if (m_scenarioMode)
        return m_scenario.get();
    _guarded([&] {
        startScenarioMode();
        announceScenario();
        m_scenario->getCameraController()->setControlledCamera(camera);
        if (!loadScenario(fileName)) {
            abandonScenario();
            return;
        }
        if (m_listener)
            _callHost([&] { m_listener->afterLoadXml(this, m_scenario->getIsHideNPC()); });
        m_scenario->beginAction();
    });
    return m_scenario.get();
}

OvScenario* OvScenarioController::enterScenarioMode(Ogre::Camera* camera) {
    if (m_scenarioMode)
        return m_scenario.get();
    _guarded([&] {
        startScenarioMode();
        // The camera is taken before the host hears of the cut-scene, so that it is given back as it was.
        m_scenario->getCameraController()->setControlledCamera(camera);
        announceScenario();
        m_scenario->beginAction();
    });
    return m_scenario.get();
}

void OvScenarioController::startScenarioMode() {
    m_scenarioMode = true;
    // A cut-scene starts at time 0 even when no update outside scenario mode came between it and the last one.
    m_realTime = 0.0f;
    m_scenarioTime = 0.0f;
    showSkyBox(false);
}

void OvScenarioController::announceScenario() {
    if (m_listener)
        _callHost([&] { m_listener->beforeEnterScenario(this); });
    if (m_guiCallback)
        _callHost([&] { m_guiCallback->setScreenBackground(""); });
}

bool OvScenarioController::loadScenario(const String& fileName) {
    try {
        return m_scenario->loadFromXml(fileName);
    } catch (const Ogre::Exception& error) {
        Ogre::LogManager::getSingleton().logMessage(error.getFullDescription(), Ogre::LML_CRITICAL);
    }
    // What the load made before it failed goes again.
    m_scenario->endAction();
    return false;
}

void OvScenarioController::abandonScenario() {
    // The camera was not driven, so nothing later gives it back; the sky is shown again, or it would stay hidden
    // with no cut-scene to end.
    m_scenario->getCameraController()->setControlledCamera(nullptr);
    if (m_listener)
        m_listener->afterLeaveScenario(this);
    m_scenarioMode = false;
    // A leave asked for while hearing of the end changes nothing more.
    m_leaveRequested = false;
    showSkyBox(true);
}

void OvScenarioController::leaveScenarioMode() {
    if (!m_scenarioMode)
        return;
    if (m_busy) {
        // Left from a callback inside a play step or the entering: the step ends after that callback, the leaving
        // follows it.
        m_leaveRequested = true;
        return;
    }
    m_scenarioMode = false;
    showSkyBox(true);
    if (m_guiCallback) {
        m_guiCallback->onScenarioLeave();
        m_guiCallback->setScreenBackground("");
    }
    m_scenario->endAction();
    if (m_listener)
        m_listener->afterLeaveScenario(this);
}

void OvScenarioController::update(float frameTime) {
    if (!m_scenarioMode) {
        m_realTime = 0.0f;
        m_scenarioTime = 0.0f;
        return;
    }
    if (m_busy)
        return;
    float step = m_playSpeed * frameTime;
    if (!std::isfinite(step))
        return;
    m_realTime = boundScenarioTime(m_realTime + step);
    m_scenario->getTimeLine()->getKeyFrameSpeedTime(m_realTime, step);
    m_scenarioTime = boundScenarioTime(m_scenarioTime + step);
    if (m_scenario->getPlayingState() == 0) {
        leaveScenarioMode();
        return;
    }
    m_scenario->setDeltaTime(step);
    m_scenario->setTimePosition(m_scenarioTime, /*clamp=*/false);
}

} // namespace OrvelEngine
