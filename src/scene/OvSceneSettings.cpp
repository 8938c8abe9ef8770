// The scene's settings file, view distance, screen-ratio query and the default camera's field of view.
#include "OrvelEngine/scene/OvScene.h"

#include "OrvelEngine/scenario/OvScenarioController.h"
#include "OrvelEngine/scene/environment/OvLocalEnvironment.h"
#include "data/ValueBounds.h"
#include "data/XmlDocument.h"
#include "scene/SceneViewport.h"

#include <rk/terrain/OvTerrainSceneManager.h>

#include <OgreCamera.h>
#include <OgreMath.h>
#include <OgreMovableObject.h>

#include <algorithm>

namespace OrvelEngine {

namespace {

/// What a settings file's fog is without these attributes.
constexpr float kDefaultFogEnd = 5000.0f;
constexpr float kDefaultFogDensity = 0.001f;
/// The field of view covers this many times the time step's share of its way to the target a call.
constexpr float kFovyEasingRate = 15.0f;
/// Ogre's float tolerance.
constexpr float kEpsilon = 1.1920929e-7f;

Ogre::ColourValue readColour(const data::XmlElement& element, double fallback) {
    double r = fallback, g = fallback, b = fallback;
    element.read("r", r);
    element.read("g", g);
    element.read("b", b);
    return Ogre::ColourValue(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), 1.0f);
}

/// A mode outside Ogre's four fog modes is taken as no fog.
Ogre::FogMode toFogMode(int mode) {
    return mode >= Ogre::FOG_NONE && mode <= Ogre::FOG_LINEAR ? static_cast<Ogre::FogMode>(mode) : Ogre::FOG_NONE;
}

/// A missing attribute, or one outside its meaning, keeps the camera's value.
void applyCamera(const data::XmlElement& settings, Ogre::Camera& camera) {
    Ogre::Vector3 position = camera.getPosition();
    settings.read("posx", position.x, data::Meaning::Position);
    settings.read("posy", position.y, data::Meaning::Position);
    settings.read("posz", position.z, data::Meaning::Position);
    camera.setPosition(position);
    Ogre::Vector3 direction = camera.getDirection();
    settings.read("dirx", direction.x, data::Meaning::Position);
    settings.read("diry", direction.y, data::Meaning::Position);
    settings.read("dirz", direction.z, data::Meaning::Position);
    // A direction of no length has no way to look.
    if (data::isDirection(direction))
        camera.setDirection(direction);
    else
        settings.logOutside("dirx", data::Meaning::Position);
    // The angle is in radians; one of none, or of half a turn or more, leaves Ogre no frustum to cull with.
    float fovy = camera.getFOVy().valueRadians();
    if (settings.read("fov", fovy)) {
        if (data::isWithinRadians(data::Meaning::FieldOfView, fovy))
            camera.setFOVy(Ogre::Radian(fovy));
        else
            settings.logOutside("fov", data::Meaning::FieldOfView);
    }
}

} // namespace

bool OvScene::loadEnvironmentXMLFile(const String& fileName) {
    data::XmlDocument document;
    if (!document.loadResource(fileName))
        return false;
    const data::XmlElement settings = document.root("Settings");
    if (!settings)
        return false;
    // Lights and the sky belong to the format; the scene takes neither from it.
    if (const data::XmlElement fog = settings.child("Fog")) {
        float start = 0.0f, end = kDefaultFogEnd, density = kDefaultFogDensity;
        int mode = Ogre::FOG_NONE;
        fog.read("start", start, data::Meaning::Length);
        fog.read("end", end, data::Meaning::Length);
        fog.read("density", density, data::Meaning::Falloff);
        fog.read("mode", mode);
        m_sceneManager->setFog(toFogMode(mode), readColour(fog, 1.0), density, start, end);
    }
    if (const data::XmlElement ambient = settings.child("Ambient"))
        m_sceneManager->setAmbientLight(readColour(ambient, 0.0));
    if (const data::XmlElement camera = settings.child("Camera"))
        if (Ogre::Camera* shown = sceneview::camera())
            applyCamera(camera, *shown);
    return true;
}

bool OvScene::saveEnvironmentXMLFile(const String&, bool) {
    return true;
}

void OvScene::setViewDistance(float distance, Ogre::Camera* camera) {
    if (!data::isWithin(data::Meaning::Length, distance))
        return;
    if (camera)
        camera->setFarClipDistance(distance);
    // The fog outside every region ends where the view does, so that the regions' fog blends towards it.
    if (m_localEnvironment) {
        Ogre::FogMode mode = Ogre::FOG_NONE;
        Ogre::ColourValue colour;
        float density = 0.0f, start = 0.0f, end = 0.0f;
        m_localEnvironment->getOriginalFog(mode, colour, density, start, end);
        m_localEnvironment->setOriginalFog(mode, colour, density, start, distance);
    }
    if (Ogre::OvTerrainSceneManager* ground = terrain())
        ground->setFog(ground->getFogMode(), ground->getFogColour(), ground->getFogDensity(), ground->getFogStart(),
                       distance);
}

float OvScene::getObjectScreenRatio(const Ogre::MovableObject* object, const Ogre::Camera* camera) {
    const Ogre::Node* node = object->getParentNode();
    if (!node)
        return 0.0f;
    const float radius = object->getBoundingRadius();
    const float area = Ogre::Math::PI * radius * radius;
    if (camera->getProjectionType() == Ogre::PT_ORTHOGRAPHIC) {
        const float window = camera->getOrthoWindowWidth() * camera->getOrthoWindowHeight();
        return window > kEpsilon ? area / window : kScreenRatioAtCamera;
    }
    const float depth = node->getSquaredViewDepth(camera);
    if (depth <= kEpsilon)
        return kScreenRatioAtCamera;
    const Ogre::Matrix4& projection = camera->getProjectionMatrix();
    return projection[0][0] * projection[1][1] * area / depth;
}

void OvScene::setDefaultCameraFovy(float degrees) {
    if (data::isWithin(data::Meaning::FieldOfView, degrees))
        m_defaultCameraFovy = degrees;
}

void OvScene::setDefaultCameraTargetFovy(float degrees) {
    if (data::isWithin(data::Meaning::FieldOfView, degrees))
        m_targetCameraFovy = degrees;
}

void OvScene::resetDefaultCameraFovy() {
    m_targetCameraFovy = m_defaultCameraFovy;
    if (m_defaultCamera && !inScenarioMode())
        m_defaultCamera->setFOVy(Ogre::Degree(m_defaultCameraFovy));
}

void OvScene::updateDefaultCameraFovy(float timeStep) {
    if (!m_defaultCamera || inScenarioMode() || !data::isWithin(data::Meaning::Duration, timeStep))
        return;
    const float current = m_defaultCamera->getFOVy().valueDegrees();
    if (Ogre::Math::RealEqual(current, m_targetCameraFovy, kEpsilon))
        return;
    const float share = std::min(kFovyEasingRate * timeStep, 1.0f);
    m_defaultCamera->setFOVy(Ogre::Degree(current + (m_targetCameraFovy - current) * share));
}

bool OvScene::inScenarioMode() const {
    return m_scenarioController && m_scenarioController->isScenarioMode();
}

} // namespace OrvelEngine
