/*
 * Helpers around a stage's scene: they open it, light it, wait for its characters, find points on
 * them, count pixels on a finished picture and close it. openVillageScene hands ownership to the
 * caller, and closeCharacterScene takes the same pointer back together with the renderer. In
 * between, waitUntilLoaded drives the avatar loader so that the staff helpers have a model to
 * read. A world point from staffLinkPoint can go straight into countPixelsNear. The helpers keep
 * no state of their own between calls.
 */
#include "StageKit.h"

#include "VillageHost.h"

#include <OrvelEngine/avatar/OgreAvatar.h>
#include <OrvelEngine/avatar/OvAvatar.h>
#include <OrvelEngine/avatar/OvAvatarLoader.h>
#include <OrvelEngine/character/OvCharacter.h>
#include <OrvelEngine/character/OvCharacterManager.h>
#include <OrvelEngine/effect/OvStripEffect.h>
#include <OrvelEngine/scene/OvScene.h>

#include <rk/render/CManualObject.h>
#include <rk/render/RkAvatar.h>
#include <rk/render/RkRender.h>
#include <rk/terrain/OvTerrainSceneManager.h>

#include <OgreCamera.h>
#include <OgreLight.h>
#include <OgreSceneManager.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace village {

namespace {
const char* const kTerrainConfig = "village.cfg";
// With the 2 ms sleep after each pass, this gives the loader at least 4 seconds.
constexpr int kLoadPasses = 2000;
const char* const kHandBone = "Bip01 R Hand";
/// Along the staff from the hand, in the hand's frame.
const Ogre::Vector3 kGripOffset(0.0f, 0.1f, 0.0f);
const Ogre::Vector3 kTipOffset(0.0f, 1.1f, 0.0f);
const char* const kTrailMaterial = "Village/BladeTrail";
} // namespace

std::unique_ptr<OrvelEngine::OvScene> openVillageScene(VillageHost& host, const std::string& sceneName,
                                                       std::string& why) {
    auto scene = std::make_unique<OrvelEngine::OvScene>(sceneName, Ogre::OvTerrainSceneManager::TYPE_NAME,
                                                        host.getAudioDevice());
    scene->getSceneMgr()->setWorldGeometry(kTerrainConfig);
    // setWorldGeometry returns nothing to test, so the grid size tells whether the terrain came.
    // On failure the unique_ptr destroys the half-made scene.
    if (scene->getTerrainGridSize() <= 0.0f) {
        why = "the terrain did not load (see log/engine.log)";
        return nullptr;
    }
    return scene;
}

Ogre::Camera* makeStageCamera(OrvelEngine::OvScene& scene, const std::string& name) {
    Ogre::Camera* camera = scene.createCamera(name, /*makeDefault=*/true);
    camera->setNearClipDistance(0.5f);
    camera->setFarClipDistance(500.0f);
    return camera;
}

void closeCharacterScene(std::unique_ptr<OrvelEngine::OvScene>& scene, std::unique_ptr<RkRender>& render) {
    auto& characters = OrvelEngine::OvCharacterManager::getSingleton();
    characters.destroyAllChars();
    // The manager is a singleton and outlives the scene, so it is detached before the scene is
    // destroyed.
    characters.setScene(nullptr);
    scene.reset();
    render.reset();
}

void lightScene(Ogre::SceneManager& manager, const std::string& sunName, const Ogre::ColourValue& ambient,
                const Ogre::Vector3& direction, const Ogre::ColourValue& sun) {
    manager.setAmbientLight(ambient);
    Ogre::Light* light = manager.createLight(sunName);
    light->setType(Ogre::Light::LT_DIRECTIONAL);
    // Callers may pass a direction of any length: (0, -2, 0) becomes (0, -1, 0).
    light->setDirection(direction.normalisedCopy());
    light->setDiffuseColour(sun);
}

bool waitUntilLoaded(std::initializer_list<OrvelEngine::OvCharacter*> characters) {
    for (int pass = 0; pass < kLoadPasses; ++pass) {
        // The loader is updated before the test, so characters that are ready return without a
        // sleep. An empty list returns true on the first pass.
        OrvelEngine::OvAvatarLoader::getSingleton().update();
        bool all = true;
        for (OrvelEngine::OvCharacter* character : characters)
            all = all && character->getAvatar() && character->getAvatar()->isLoaded();
        if (all)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

bool staffLinkPoint(OrvelEngine::OvCharacter& villager, const std::string& name, Ogre::Vector3& position) {
    OrvelEngine::OvAvatar* avatar = villager.getAvatar();
    RkAvatar* model = avatar ? avatar->getOgreAvatar()->getRkAvatar() : nullptr;
    Ogre::Vector3 at, scale;
    Ogre::Quaternion turn;
    // On failure `position` keeps the caller's value.
    if (!model || !model->getLinkBoneTransform(kHandBone, at, turn, scale, /*world=*/true))
        return false;
    // Scale first, then turn, then move: with the hand at (5, 1, 5), no turn and a scale of 2, the
    // tip lands at (5, 3.2, 5).
    position = at + turn * (scale * (name == "staff_tip" ? kTipOffset : kGripOffset));
    return true;
}

bool dressStaffTrails(OrvelEngine::OvCharacter& villager) {
    bool shown = false;
    for (const auto& [key, trail] : villager.getSlashes()) {
        if (!trail.strip)
            continue;
        // The ribbon has its section once it has been sampled.
        CManualObject* ribbon = trail.strip->getManualObjSlash(0);
        // The name is compared first, so a ribbon that already has the material is left alone on
        // later calls.
        if (ribbon && ribbon->getNumSections() > 0 && ribbon->getSection(0)->getMaterialName() != kTrailMaterial)
            ribbon->setMaterialName(0, kTrailMaterial);
        // Noted without leaving the loop, so the remaining ribbons are still dressed after one is
        // found showing.
        shown = shown || trail.strip->getManualObjSlashVisible();
    }
    return shown;
}

int countPixelsNear(const Picture& picture, const Ogre::Camera& camera, const Ogre::Vector3& point, int reach,
                    const std::function<bool(const std::uint8_t* rgb)>& pick) {
    // Ogre divides by w when a Matrix4 multiplies a Vector3, so points in view come out between -1
    // and 1.
    const Ogre::Vector3 projected = camera.getProjectionMatrix() * (camera.getViewMatrix() * point);
    const int cx = static_cast<int>((projected.x * 0.5f + 0.5f) * static_cast<float>(picture.width));
    // Picture rows run downwards while projected y runs upwards, hence the subtraction: y = 0.5 on
    // 480 rows gives row 120.
    const int cy = static_cast<int>((0.5f - projected.y * 0.5f) * static_cast<float>(picture.height));
    int count = 0;
    // The square is cut to the picture, and its far edge is left out: a reach of 3 covers 6 rows.
    // A square wholly outside counts 0.
    for (int y = std::max(0, cy - reach); y < std::min(picture.height, cy + reach); ++y)
        for (int x = std::max(0, cx - reach); x < std::min(picture.width, cx + reach); ++x)
            count += pick(picture.pixel(x, y)) ? 1 : 0;
    return count;
}

} // namespace village
