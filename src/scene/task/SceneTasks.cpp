/*
 * Holds small per-update tasks that pass the state of the controlled character or the camera on to
 * other systems: local environment, look-at point, audio listener, character light and terrain.
 * Each task fetches what it needs from the SceneTaskInterface on every call and skips its work
 * when a needed part is absent. Apart from timers and the last camera position, they keep nothing
 * between calls.
 */
#include "OrvelEngine/scene/task/SceneTask.h"

#include "OrvelEngine/avatar/OvAvatar.h"
#include "OrvelEngine/character/OvCharacter.h"
#include "OrvelEngine/character/OvCharacterDesc.h"
#include "OrvelEngine/character/OvCharacterManager.h"
#include "OrvelEngine/scene/OvScene.h"
#include "OrvelEngine/scene/camera/OvArcCamera.h"
#include "OrvelEngine/scene/environment/OvLocalEnvironment.h"
#include "ScenarioState.h"

#include <rk/audio/OvAudioDevice.h>
#include <rk/terrain/OvTerrainSceneManager.h>

#include <OgreCamera.h>
#include <OgreSceneNode.h>

namespace OrvelEngine {

// The base versions do nothing, so a derived task overrides only what it needs.
void SceneTask::updateTask(SceneTaskInterface* /*scene*/, float /*seconds*/) {}

void SceneTask::resetTask() {}

String SceneTask::getTaskName() {
    return String();
}

void LocalEnvironmentCtrl::updateTask(SceneTaskInterface* tasks, float seconds) {
    OvCharacter* character = tasks->getControlledCharacter();
    OvScene* scene = tasks->getScene();
    // The environment is driven by the character's position, not the camera's, so it stays the
    // same while the camera circles.
    if (character && scene && scene->getLocalEnvironment())
        scene->getLocalEnvironment()->update(character->getPosition(), seconds, nullptr);
}

void CameraLookAtCtrl::updateTask(SceneTaskInterface* tasks, float /*seconds*/) {
    OvScene* scene = tasks->getScene();
    OvArcCamera* arc = tasks->getArcCamera();
    OvCharacter* character = tasks->getControlledCharacter();
    // During a cut-scene the look-at point is left alone, so this task does not compete for the
    // camera.
    if (!scene || task::scenarioInPlay(scene) || !arc || !character)
        return;
    OvAvatar* avatar = character->getAvatar();
    if (!avatar || !avatar->getSceneNode())
        return;
    // The point comes from the avatar's scene node, so it follows the node's derived transform,
    // parents included.
    Ogre::Vector3 point = avatar->getSceneNode()->_getDerivedPosition();
    if (const OvCharacterDesc* desc = character->getDesc())
        point.y += desc->BoundsOffset.y + desc->CamOffset;
    arc->setLookAt(point, /*immediate=*/true);
}

void AudioUpdateTask::updateTask(SceneTaskInterface* tasks, float seconds) {
    OvAudioDevice* audio = tasks->getAudioDevice();
    if (!audio)
        return;
    // Only the listener's placement needs the camera: music streams on without one.
    if (Ogre::Camera* camera = tasks->getCamera()) {
        OvCharacter* character = tasks->getControlledCharacter();
        const bool followCharacter = character && tasks->getScene() && !task::scenarioInPlay(tasks->getScene());
        // In play, sounds are heard from where the character stands. In a cut-scene, or without a
        // character, they are heard from the camera.
        audio->setListenerPosition(followCharacter ? character->getPosition() : camera->getDerivedPosition());
        // The orientation comes from the camera in both cases, so left and right match the
        // picture.
        audio->setListenerOrientation(camera->getDerivedDirection(), camera->getDerivedUp());
        m_lastCameraPosition = camera->getDerivedPosition();
    }
    audio->update(seconds);
}

void UpdateCharLight::updateTask(SceneTaskInterface* tasks, float /*seconds*/) {
    OvCharacter* character = tasks->getControlledCharacter();
    // A description implies a character, so the single test of desc below covers both.
    const OvCharacterDesc* desc = character ? character->getDesc() : nullptr;
    OvCharacterManager* characters = OvCharacterManager::getSingletonPtr();
    if (!desc || !characters || !characters->renderEngineNotifier)
        return;
    Ogre::Vector3 position = character->getPosition();
    // A character at height 5 with a BoundsRadius.y and BoundsOffset.y of 1 each puts the light
    // position at 7.
    position.y += desc->BoundsRadius.y + desc->BoundsOffset.y;
    characters->renderEngineNotifier->setCharacterLightPos(position);
}

void NotifyCameraPos::updateTask(SceneTaskInterface* tasks, float seconds) {
    OvScene* scene = tasks->getScene();
    Ogre::Camera* camera = tasks->getCamera();
    // The cast gives null for any other kind of scene manager, and the task then does nothing.
    auto* terrain = scene ? dynamic_cast<Ogre::OvTerrainSceneManager*>(scene->getSceneMgr()) : nullptr;
    if (!terrain || !camera)
        return;
    // Time is counted only while both terrain and camera exist, so the interval does not run on
    // without them.
    m_timer += seconds;
    if (m_timer < kInterval)
        return;
    // The timer restarts from zero and drops any surplus, so a long frame causes one update, not
    // several in a row.
    m_timer = 0.0f;
    terrain->updateCamPos(camera->getDerivedPosition());
}

void EffectObjectCulling::updateTask(SceneTaskInterface* tasks, float seconds) {
    if (!tasks->getScene() || !tasks->getArcCamera() || !tasks->getControlledCharacter())
        return;
    m_timer += seconds;
    if (m_timer >= kInterval)
        m_timer = 0.0f;
}

} // namespace OrvelEngine
