#include "OrvelEngine/scenario/OvScenarioController.h"

#include "OrvelEngine/scenario/CameraController.h"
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

OvScenarioController::OvScenarioController() : m_scenario(std::make_unique<OvScenario>(this)) {}

OvScenarioController::~OvScenarioController() {
    m_scenario.reset();
}

void OvScenarioController::setGUIActionCallback(OvGUIActionCallback* callback) {
    m_guiCallback = callback;
    m_scenario->getScreenController()->setGUIActionCallback(callback);
}

void OvScenarioController::setScene(OvScene* scene) {
    m_scene = scene;
    m_scenario->getSndGenerator()->setScene(scene);
}

void OvScenarioController::setCurrCamera(Ogre::Camera* camera) {
    m_camera = camera;
    m_scenario->getCameraController()->setControlledCamera(camera);
}

template <class Work>
void OvScenarioController::guarded(Work work) {
    if (m_busy) {
        work();
        return;
    }
    m_busy = true;
    work();
    m_busy = false;
    if (m_leaveRequested) {
        m_leaveRequested = false;
        m_scenario->_stopStep(false);
        leaveScenarioMode();
    }
}

OvScenario* OvScenarioController::enterScenarioMode(const String& fileName, Ogre::Camera* camera) {
    if (m_scenarioMode)
        return m_scenario.get();
    guarded([&] {
        startScenarioMode(camera);
        if (m_leaveRequested)
            return;
        if (!loadScenario(fileName)) {
            // Nothing plays: the scene is as before, and the host hears it as a cut-scene that ended.
            m_scenarioMode = false;
            m_leaveRequested = false;
            m_scenario->_stopStep(false);
            showSkyBox(true);
            if (m_listener)
                m_listener->afterLeaveScenario(this);
            return;
        }
        if (m_listener)
            m_listener->afterLoadXml(this, m_scenario->getIsHideNPC());
        if (!m_leaveRequested)
            m_scenario->beginAction();
    });
    return m_scenario.get();
}

OvScenario* OvScenarioController::enterScenarioMode(Ogre::Camera* camera) {
    if (m_scenarioMode)
        return m_scenario.get();
    guarded([&] {
        startScenarioMode(camera);
        if (!m_leaveRequested)
            m_scenario->beginAction();
    });
    return m_scenario.get();
}

void OvScenarioController::startScenarioMode(Ogre::Camera* camera) {
    m_scenarioMode = true;
    // A cut-scene starts at time 0 even when no update outside scenario mode came between it and the last one.
    m_realTime = 0.0f;
    m_scenarioTime = 0.0f;
    showSkyBox(false);
    if (m_listener)
        m_listener->beforeEnterScenario(this);
    if (m_guiCallback)
        m_guiCallback->setScreenBackground("");
    m_scenario->getCameraController()->setControlledCamera(camera);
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

void OvScenarioController::leaveScenarioMode() {
    if (!m_scenarioMode)
        return;
    if (m_busy) {
        // Left from a callback inside a play step or the entering: the step stops, the leaving follows it.
        m_leaveRequested = true;
        m_scenario->_stopStep(true);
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
        step = 0.0f;
    m_realTime = boundScenarioTime(m_realTime + step);
    m_scenario->getTimeLine()->getKeyFrameSpeedTime(m_realTime, step);
    m_scenarioTime = boundScenarioTime(m_scenarioTime + step);
    if (m_scenario->getPlayingState() == 0) {
        leaveScenarioMode();
        return;
    }
    m_scenario->setDeltaTime(step);
    guarded([&] { m_scenario->setTimePosition(m_scenarioTime, /*clamp=*/false); });
}

} // namespace OrvelEngine
