/*
 * Sets up a terrain scene with its light, camera, renderer, overlay screen and one player, and
 * lends them to the scenario controller that the scene hands out. open has to succeed before
 * start, stop or update, which use the scene without a test. start turns the scenario id into a
 * file and enters scenario mode; update then moves the loader, scene, characters, controller,
 * effects and screen by the same step. The character manager, effect system and avatar loader are
 * singletons that outlive the show, so the destructor takes the scene out of the first two before
 * freeing it.
 */
#include "CutsceneShow.h"

#include "ScenarioScreen.h"
#include "VillageHost.h"

#include <OrvelEngine/avatar/OvAvatar.h>
#include <OrvelEngine/avatar/OvAvatarLoader.h>
#include <OrvelEngine/character/OvCharacter.h>
#include <OrvelEngine/character/OvCharacterManager.h>
#include <OrvelEngine/effect/OvEffectExSystem.h>
#include <OrvelEngine/scenario/OvScenarioController.h>
#include <OrvelEngine/scene/OvScene.h>

#include <rk/render/RkRender.h>
#include <rk/terrain/OvTerrainSceneManager.h>

#include <OgreCamera.h>
#include <OgreLight.h>
#include <OgreSceneManager.h>

#include <chrono>
#include <thread>

namespace village {

namespace {
const char* const kTerrainConfig = "village.cfg";
const char* const kScenarioList = "ScenarioList.xml";
const char* const kEffectDescriptions = "Efxs.xml";
/// The player: a villager of the blacksmith's kind, waiting by the road at the east gate.
constexpr unsigned int kPlayerId = 1;
constexpr unsigned int kPlayerKind = 1002;
constexpr unsigned int kIdleMotion = 1;
// The y of 0 goes unused: makePlayer puts the terrain's height at this x and z in its place.
const Ogre::Vector3 kPlayerSpot(306.0f, 0.0f, 284.0f);
/// How long the player's files may take to load before the show gives up.
constexpr int kLoadPasses = 2000;
/// Above the road east of the village, looking west along it; the cut-scene gives the camera back here.
const Ogre::Vector3 kRestPosition(360.0f, 30.0f, 300.0f);
// From the rest position this is 96 units west, 20 across and 22 down, so the camera looks about
// 13 degrees below the horizontal.
const Ogre::Vector3 kRestLookAt(264.0f, 8.0f, 280.0f);
} // namespace

// Defined here and not in the header, where RkRender and ScenarioScreen are only declared: the
// unique_ptr members need the complete types to delete them.
CutsceneShow::CutsceneShow() = default;

// Copes with a show that open left half built: the scene is tested, the singletons are asked for
// by pointer, and resetting an empty unique_ptr does nothing.
CutsceneShow::~CutsceneShow() {
    // The screen leaves the scene manager's listeners, the cut-scene its cast, the characters and effects their
    // scene, before the scene goes; the scene's models go before the renderer that made them.
    if (m_scene)
        controller().leaveScenarioMode();
    if (OrvelEngine::OvCharacterManager* characters = OrvelEngine::OvCharacterManager::getSingletonPtr()) {
        characters->destroyAllChars();
        characters->setScene(nullptr);
    }
    if (OrvelEngine::OvEffectExSystem* effects = OrvelEngine::OvEffectExSystem::getSingletonPtr())
        effects->SetScene(nullptr);
    // Left to themselves the members would go in reverse order of declaration: screen, renderer,
    // scene. These resets put the scene ahead of the renderer, so they are not redundant.
    m_screen.reset();
    m_scene.reset();
    m_render.reset();
}

// Each step leans on those before it. On a false return the objects made so far stay in the
// members, and the destructor takes them down.
bool CutsceneShow::open(VillageHost& host, std::string& why) {
    m_scene = std::make_unique<OrvelEngine::OvScene>("village cut-scene", Ogre::OvTerrainSceneManager::TYPE_NAME,
                                                     host.getAudioDevice());
    Ogre::SceneManager* manager = m_scene->getSceneMgr();
    manager->setWorldGeometry(kTerrainConfig);
    // setWorldGeometry gives no result here, so a grid size of zero or less is what tells that no
    // terrain came of it.
    if (m_scene->getTerrainGridSize() <= 0.0f) {
        why = "the terrain did not load (see log/engine.log)";
        return false;
    }
    manager->setAmbientLight(Ogre::ColourValue(0.6f, 0.6f, 0.6f));
    Ogre::Light* sun = manager->createLight("cut-scene sun");
    sun->setType(Ogre::Light::LT_DIRECTIONAL);
    // The vector has a length of about 1.118; normalised it is about (-0.36, -0.89, -0.27), a
    // steep light falling towards negative x and z.
    sun->setDirection(Ogre::Vector3(-0.4f, -1.0f, -0.3f).normalisedCopy());
    sun->setDiffuseColour(Ogre::ColourValue(0.7f, 0.7f, 0.65f));

    m_camera = m_scene->createCamera("cut-scene", /*makeDefault=*/true);
    m_camera->setNearClipDistance(1.0f);
    m_camera->setFarClipDistance(1000.0f);
    m_camera->setPosition(kRestPosition);
    m_camera->lookAt(kRestLookAt);
    m_render = std::make_unique<RkRender>(manager, m_camera);
    m_screen = std::make_unique<ScenarioScreen>(manager);

    // The tables come before makePlayer, which asks for a character by its kind number.
    if (!host.loadCharacterTables(why))
        return false;
    OrvelEngine::OvEffectExSystem& effects = OrvelEngine::OvEffectExSystem::getSingleton();
    effects.SetScene(m_scene.get());
    if (!effects.LoadXMLFile(kEffectDescriptions)) {
        why = "the effect descriptions did not load";
        return false;
    }
    OrvelEngine::OvCharacterManager::getSingleton().setScene(m_scene.get());
    if (!makePlayer(why))
        return false;

    OrvelEngine::OvScenarioController& cutScene = controller();
    // The controller is handed plain pointers to the screen, camera and player. They have to stay
    // alive while a cut-scene runs, which is why the destructor leaves scenario mode before it
    // frees anything.
    cutScene.setGUIActionCallback(m_screen.get());
    cutScene.setCurrCamera(m_camera);
    cutScene.setMyPlayer(m_player);
    // A static call: the list is not kept in this object, and start later looks its id up through
    // the same class.
    if (!OrvelEngine::OvScenarioController::loadScenarioFileListXml(kScenarioList)) {
        why = "the scenario list is missing";
        return false;
    }
    return true;
}

bool CutsceneShow::makePlayer(std::string& why) {
    m_player = OrvelEngine::OvCharacterManager::getSingleton().createChar(kPlayerId, kPlayerKind);
    if (!m_player) {
        why = "the player was not made";
        return false;
    }
    m_player->setPosition(
        Ogre::Vector3(kPlayerSpot.x, m_scene->getTerrainHeight(kPlayerSpot.x, kPlayerSpot.z, true), kPlayerSpot.z),
        /*stop=*/true);
    // The loader reads the player's files in the background; the host finishes them.
    for (int pass = 0; pass < kLoadPasses && !m_player->getAvatar()->isLoaded(); ++pass) {
        // Blocks the host thread until the avatar is loaded. All 2000 passes sleep at least 1 ms
        // each, so giving up takes two seconds or more; an avatar that is loaded already skips the
        // loop.
        OrvelEngine::OvAvatarLoader::getSingleton().update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The loop ends either on success or on the last pass, so the state is asked once more to tell
    // the two apart.
    if (!m_player->getAvatar()->isLoaded()) {
        why = "the player's files did not load";
        return false;
    }
    m_player->setMotion(kIdleMotion, /*loop=*/true, false, false, false);
    return true;
}

OrvelEngine::OvScenarioController& CutsceneShow::controller() {
    return *m_scene->getScenarioController();
}

bool CutsceneShow::start(std::string& why) {
    const OrvelEngine::String& file = OrvelEngine::OvScenarioController::getScenarioFileById(kScenarioId);
    // An empty name is how the lookup reports an id that the list lacks.
    if (file.empty()) {
        why = "the scenario list names no cut-scene " + std::to_string(kScenarioId);
        return false;
    }
    controller().enterScenarioMode(file, m_camera);
    // Success is read back from the controller's mode, so a file it could not enter becomes a
    // reason for the caller.
    if (!controller().isScenarioMode()) {
        why = "the cut-scene " + file + " did not start (see log/engine.log)";
        return false;
    }
    return true;
}

void CutsceneShow::stop() {
    controller().leaveScenarioMode();
}

bool CutsceneShow::playing() const {
    // The test of m_scene makes this answer false before open, where controller() would
    // dereference null.
    return m_scene && m_scene->getScenarioController()->isScenarioMode();
}

void CutsceneShow::update(float step) {
    // Actors are dressed by the loader in the background, as every character is.
    OrvelEngine::OvAvatarLoader::getSingleton().update();
    // The order matters: the controller runs after the characters have moved, and the renderer
    // comes last, when all else has taken its step. The screen counts down after the controller,
    // so a text put up during controller().update loses one step in the same call.
    m_scene->advanceAnimationTime(step);
    OrvelEngine::OvCharacterManager& characters = OrvelEngine::OvCharacterManager::getSingleton();
    characters.updateFrame(step);
    characters.checkEvent(step);
    controller().update(step);
    OrvelEngine::OvEffectExSystem::getSingleton().Update(step);
    m_scene->advanceGroupAnimationTime(step);
    m_screen->update(step);
    m_render->Update(step);
}

} // namespace village
