/*
 * Runs the engine over a scratch copy of the village's media, damages one file at a time and
 * drives whatever still loads. SetUp starts the engine and registers the copied folders, and
 * openVillage then makes the scene, camera and renderer that the other helpers share. eachCase
 * hands control to the caller's callback while a mutated file is in place, and the helpers step
 * time through frames. The ids asked for are fixed while the tables may be damaged, so a failed
 * creation or an empty list of people is a normal outcome that the helpers work around.
 */
#include "BadInputWorld.h"

#include <OrvelEngine/avatar/OvAvatar.h>
#include <OrvelEngine/avatar/OvAvatarAppearanceManager.h>
#include <OrvelEngine/avatar/OvAvatarLoader.h>
#include <OrvelEngine/character/OvCharacterManager.h>
#include <OrvelEngine/character/OvCharacterMotionManager.h>
#include <OrvelEngine/character/OvCharacterType.h>
#include <OrvelEngine/effect/OvCharacterEffect.h>
#include <OrvelEngine/effect/OvEffectExSystem.h>
#include <OrvelEngine/scenario/OvScenario.h>
#include <OrvelEngine/scenario/OvScenarioController.h>
#include <OrvelEngine/scene/camera/OvCameraShockManager.h>
#include <OrvelEngine/scene/dynamic/DynamicObjectManager.h>
#include <OrvelEngine/scene/environment/OvCombinationMgr.h>
#include <OrvelEngine/scene/environment/OvLocalEnvironment.h>
#include <OrvelEngine/scene/environment/OvWeatherSys.h>
#include <OrvelEngine/scene/group/OvGroup.h>
#include <OrvelEngine/scene/group/OvGroupBinarySerializer.h>
#include <OrvelEngine/scene/group/OvGroupResource.h>
#include <OrvelEngine/scene/group/OvMovableObjectResource.h>
#include <OrvelEngine/scene/group/OvSceneNodeResource.h>
#include <OrvelEngine/scene/object/OvSceneEffectExObj.h>
#include <OrvelEngine/shell/ViewManager.h>

#include <rk/render/CMeshMgr.h>
#include <rk/terrain/OvTerrainSceneManager.h>

#include <OgreCamera.h>
#include <OgreException.h>
#include <OgreLight.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreViewport.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>

namespace badinput {

namespace {
namespace fs = std::filesystem;

constexpr int kVoices = 8;
constexpr int kMixRate = 22050;
/// Where the village's crowd stands, in world units; the camera looks at it from behind and above.
const Ogre::Vector3 kLookAt(250.0f, 0.0f, 120.0f);
// Added to the look-at point and the ground height, this puts the eye at x 250, z 138 and 10 units
// above the ground measured at the look-at point.
const Ogre::Vector3 kEyeOffset(0.0f, 10.0f, 18.0f);

using OrvelEngine::OvCharacter;
using OrvelEngine::OvCharacterManager;

/// The village's kinds of people, and the one who dresses up in a coat (an appearance) and takes a staff.
constexpr std::array<unsigned int, 5> kKinds{1001, 1002, 1003, 1004, 1005};
constexpr int kCoatAppearance = 6;
constexpr unsigned int kStaff = 3101;
constexpr unsigned int kHandPart = 1;
/// Wings of the harness's wing table; the village has no look for them.
constexpr unsigned int kWings = 123;
constexpr unsigned int kWalkMotion = 2;
/// Skill effects of the village's effect table, and its shock.
constexpr unsigned int kFirstEffect = 1;
// castEffects includes this id in its loop, so the range covers seven effects, 1 to 7.
constexpr unsigned int kLastEffect = 7;
constexpr unsigned int kShock = 1;
constexpr unsigned int kCutScene = 1;
/// The cut-scene's traveller and elder, whom the tour looks at.
constexpr std::array<unsigned int, 2> kTourActors{1, 2};
/// Loader passes that a figure's files may take, a millisecond apart.
constexpr int kLoadPasses = 300;
// Shared by shapeWeatherScene and useObjectTables, which both draw this many frames before they
// take down what they made.
constexpr int kFramesAUse = 3;
/// The chest of the harness's object table.
constexpr unsigned int kChest = 1;
// The chest is created at kLookAt and searched for from the same point, so this radius leaves room
// to spare.
constexpr float kPickDistance = 5.0f;

int numberFromEnvironment(const char* name, int fallback) {
    // An empty variable counts as unset. Text that is not a number becomes 0 through atoi, which
    // for the case count means that no case runs.
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

std::uint64_t seedFromEnvironment(std::uint64_t fallback) {
    const char* text = std::getenv("RK_BAD_INPUT_SEED");
    // Read as unsigned decimal: text without digits gives seed 0, and a value too large for 64
    // bits gives the largest one.
    return text && *text ? std::strtoull(text, nullptr, 10) : fallback;
}

bool tracing() {
    const char* text = std::getenv("RK_BAD_INPUT_TRACE");
    // Only the first character counts, so "1" and "10" both switch tracing on while "true" does
    // not.
    return text && *text == '1';
}

/// The sample's tables and what its generator wrote, without its font.
void copyVillage(const fs::path& target) {
    const fs::path media = RK_VILLAGE_MEDIA_DIR;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(media)) {
        // Paths are compared relative to the media folder, so only a top-level "fonts" entry and
        // everything below it is left out; a folder of that name deeper down would be copied.
        const fs::path relative = fs::relative(entry.path(), media);
        if (*relative.begin() == "fonts")
            continue;
        // The iterator yields a folder before its contents, so the target folder exists by the
        // time its files are copied.
        if (entry.is_directory())
            fs::create_directories(target / relative);
        else
            fs::copy_file(entry.path(), target / relative, fs::copy_options::overwrite_existing);
    }
}

/// The pixel of the viewport at which a world point is seen; the middle when the camera has no viewport.
void screenPoint(const Ogre::Camera& camera, const Ogre::Vector3& point, int& x, int& y) {
    const Ogre::Viewport* viewport = camera.getViewport();
    const float width = viewport ? static_cast<float>(viewport->getActualWidth()) : 0.0f;
    const float height = viewport ? static_cast<float>(viewport->getActualHeight()) : 0.0f;
    // Ogre divides by w when a Matrix4 multiplies a Vector3, so the result is in normalised device
    // coordinates, -1 to 1 across the view.
    const Ogre::Vector3 seen = camera.getProjectionMatrix() * (camera.getViewMatrix() * point);
    x = static_cast<int>((seen.x * 0.5f + 0.5f) * width);
    // Device y points up and pixel y points down, hence the subtraction. On an 800 by 600
    // viewport, a seen point of (0.5, 0.5) lands at x = 0.75 * 800 = 600 and y = 0.25 * 600 = 150.
    y = static_cast<int>((0.5f - seen.y * 0.5f) * height);
}
} // namespace

std::string richGroup(const rktest::ScratchDir& folder) {
    OrvelEngine::OvGroupResource group("rich.grp");
    group.animationType = OrvelEngine::OvGroupResource::kSkeletalAnimation;
    group.animationLoop = true;
    group.rootNode.name = "rich";
    auto child = std::make_unique<OrvelEngine::OvSceneNodeResource>();
    child->name = "lamp";
    child->position = Ogre::Vector3(1.0f, 2.0f, 0.0f);
    auto sparks = std::make_unique<OrvelEngine::OvParticleResource>();
    sparks->name = "sparks";
    sparks->templateName = "Village/Sparkle";
    // Ownership moves into the node, so an object must be filled in before this line; the local
    // pointer is null afterwards.
    child->movableObjects.push_back(std::move(sparks));
    auto board = std::make_unique<OrvelEngine::OvBoardResource>();
    board->name = "sign";
    board->materialName = "Village/Sky";
    child->movableObjects.push_back(std::move(board));
    // The child goes in last, complete with both of its objects, because child is null after the
    // move.
    group.rootNode.childNodes.push_back(std::move(child));
    OrvelEngine::OvEffectResource effect;
    effect.fileName = "sparkle.efx2";
    // This must match the child node's name above, as the effect refers to its node by name.
    effect.nodeName = "lamp";
    group.effects.push_back(effect);
    OrvelEngine::OvGroupBinarySerializer writer;
    const std::string path = (folder.path() / "rich.grp").string();
    // The function returns a value, so GoogleTest's ASSERT macros cannot be used here. A failed
    // write is recorded and the read below still runs.
    EXPECT_TRUE(writer.exportGroupResource(group, path));
    return folder.read("rich.grp");
}

void BadInputWorld::SetUp() {
    // Installed before the engine starts, so that message boxes raised during startup are counted
    // too. The lambda holds this, which is why TearDown must put the previous presenter back.
    m_previousPresenter = rk::os::setMessagePresenter([this](const rk::os::Message&) { ++messages; });
    EngineFixture::SetUp();
    ASSERT_TRUE(startEngine());
    // The copy has to be finished before the folders are registered, because Ogre lists a folder's
    // files when it is added.
    copyVillage(content.path());
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    groups.addResourceLocation(content.path().string(), "FileSystem", Ogre::RGN_DEFAULT);
    // A FileSystem location does not search its subfolders by default, so "generated" is
    // registered itself and its files can be found by bare name.
    groups.addResourceLocation((content.path() / "generated").string(), "FileSystem", Ogre::RGN_DEFAULT);
    groups.initialiseResourceGroup(Ogre::RGN_DEFAULT);
    ASSERT_TRUE(audio.initializeOffline(kVoices, /*streamMusic=*/true, kMixRate));
}

void BadInputWorld::TearDown() {
    // The village goes first: its scene was given a pointer to audio and needs the engine alive.
    // The presenter is restored last, so messages shown during shutdown are still counted.
    closeVillage();
    audio.finalize();
    EngineFixture::TearDown();
    rk::os::setMessagePresenter(m_previousPresenter);
}

int BadInputWorld::eachCase(const std::string& relative, Form form, const std::function<void(int)>& use) {
    // Read once before the loop, so each case damages the intact bytes and damage does not pile up
    // from case to case.
    const std::string original = content.read(relative);
    EXPECT_FALSE(original.empty()) << relative << " is not in the village's content";
    const int cases = numberFromEnvironment("RK_BAD_INPUT_CASES", kDefaultCases);
    const std::uint64_t runSeed = seedFromEnvironment(kDefaultSeed);
    for (int number = 0; number < cases; ++number) {
        // The seed is derived from the run's seed, the file and the case number, not drawn from a
        // running generator. A case can therefore be repeated with the same run seed, whatever
        // other files were tried before it.
        const std::uint64_t seed = caseSeed(runSeed, relative, number);
        if (tracing())
            std::cerr << "bad input: " << relative << " case " << number << " of run " << runSeed << std::endl;
        Dice dice(seed);
        content.write(relative, mutate(original, form, dice));
        use(number);
    }
    // Without this, the next file's cases would run against the last damaged version of this one.
    content.write(relative, original);
    return cases;
}

void BadInputWorld::addFile(const std::string& relative, const std::string& bytes) {
    // The location is the file's own folder, so a file written to a subfolder is registered there
    // and not at the content root.
    const std::string folder = content.write(relative, bytes).parent_path().string();
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    groups.removeResourceLocation(folder, Ogre::RGN_DEFAULT);
    groups.addResourceLocation(folder, "FileSystem", Ogre::RGN_DEFAULT);
    // The mesh manager keeps a file index of its own, which is refreshed after Ogre's listing has
    // changed. The manager may not exist, hence the check.
    if (CMeshMgr* meshes = CMeshMgr::Instance())
        meshes->_refreshFileIndex();
}

void BadInputWorld::frames(int count, float step) {
    auto& characters = OrvelEngine::OvCharacterManager::getSingleton();
    for (int frame = 0; frame < count; ++frame) {
        // The loader runs before the characters are updated, and drawing comes after every update,
        // so a frame shows the state of its own step.
        OrvelEngine::OvAvatarLoader::getSingleton().update();
        // Scene and renderer are both optional here, so frames can also be run before openVillage
        // or after closeVillage.
        if (scene) {
            scene->advanceAnimationTime(step);
            scene->advanceGroupAnimationTime(step);
        }
        characters.updateFrame(step);
        characters.checkEvent(step);
        OrvelEngine::OvEffectExSystem::getSingleton().Update(step);
        audio.update(step);
        if (render)
            render->Update(step);
        Ogre::Root::getSingleton().renderOneFrame();
    }
}

void BadInputWorld::openVillage() {
    scene = std::make_unique<OrvelEngine::OvScene>("bad input", Ogre::OvTerrainSceneManager::TYPE_NAME, &audio);
    scene->getSceneMgr()->setWorldGeometry("village.cfg");
    // A fatal failure only returns from this function, leaving the scene set but camera and render
    // null. A caller that goes on has to check for the failure first.
    ASSERT_GT(scene->getTerrainGridSize(), 0.0f) << "the village's terrain did not load";
    camera = scene->createCamera("bad input", /*makeDefault=*/true);
    camera->setNearClipDistance(0.5f);
    camera->setFarClipDistance(500.0f);
    // The height can only be asked once the world geometry is loaded. It is added to both the eye
    // and the target, so the viewing angle does not depend on the terrain.
    const float ground = scene->getTerrainHeight(kLookAt.x, kLookAt.z, /*exact=*/false);
    camera->setPosition(kLookAt + kEyeOffset + Ogre::Vector3(0.0f, ground, 0.0f));
    camera->lookAt(kLookAt + Ogre::Vector3(0.0f, ground, 0.0f));
    render = std::make_unique<RkRender>(scene->getSceneMgr(), camera);
    Ogre::SceneManager& manager = *scene->getSceneMgr();
    manager.setAmbientLight(Ogre::ColourValue(0.6f, 0.6f, 0.6f));
    Ogre::Light* sun = manager.createLight("bad input sun");
    sun->setType(Ogre::Light::LT_DIRECTIONAL);
    sun->setDirection(Ogre::Vector3(-0.4f, -1.0f, -0.5f).normalisedCopy());
    // Both managers are singletons that keep this scene until closeVillage sets it back to null.
    OrvelEngine::OvCharacterManager::getSingleton().setScene(scene.get());
    OrvelEngine::OvEffectExSystem::getSingleton().SetScene(scene.get());
}

// Null checks throughout let this run when the engine never started, when no village was opened,
// or a second time from TearDown after a test has closed the village itself.
void BadInputWorld::closeVillage() {
    if (auto* characters = OrvelEngine::OvCharacterManager::getSingletonPtr()) {
        // Characters and effects are destroyed while their scene still exists, and only then are
        // the managers detached from it.
        characters->destroyAllChars();
        characters->setScene(nullptr);
    }
    if (auto* effects = OrvelEngine::OvEffectExSystem::getSingletonPtr()) {
        effects->RemoveAll();
        effects->SetScene(nullptr);
    }
    // The renderer lets go of the scene manager before the scene is destroyed, since it outlives
    // the scene by one line.
    if (render)
        render->SetSceneManager(nullptr);
    scene.reset();
    render.reset();
    // The camera was created by the scene and is not owned here, so the pointer is only cleared.
    camera = nullptr;
}

bool BadInputWorld::loadCharacterTables() {
    auto& looks = OrvelEngine::OvAvatarAppearanceManager::getSingleton();
    auto& motions = OrvelEngine::OvCharacterMotionManager::getSingleton();
    auto& characters = OrvelEngine::OvCharacterManager::getSingleton();
    // Every table is read even when one before it fails, as each stands alone.
    bool loaded = looks.loadXMLFile("AvatarAppearances.xml");
    // The compound assignment always evaluates its right side, unlike a chain of && which would
    // stop at the first failure.
    loaded &= motions.loadXMLFile("AvatarMotions.xml");
    loaded &= motions.loadXMLFile_Event("AvatarMotionEvent.xml");
    loaded &= characters.loadXMLFile("Characters.xml");
    loaded &= characters.loadXMLFile_Weapon("Equipments.xml");
    loaded &= characters.loadXMLFile_WeaponMotion("WeaponMotions.xml");
    loaded &= characters.loadXMLFile_Slash("Slashes.xml");
    loaded &= characters.loadXMLFile_WeaponSpec("Avatars.xml");
    // The village has no wings: a test that damages a wing table writes one first.
    if (Ogre::ResourceGroupManager::getSingleton().resourceExistsInAnyGroup("WingMotions.xml"))
        loaded &= characters.loadXMLFile_WingMotion("WingMotions.xml");
    return loaded;
}

// Creates one character for each kind, with ids 1 to 5, and skips those that the tables cannot
// make. The list may thus be shorter than five or empty, and a position in it need not match an
// id. The manager owns the characters, so the pointers are valid only until clearPeopleAndEffects
// or closeVillage.
std::vector<OvCharacter*> BadInputWorld::makePeople() {
    OvCharacterManager& characters = OvCharacterManager::getSingleton();
    std::vector<OvCharacter*> people;
    for (std::size_t i = 0; i < kKinds.size(); ++i) {
        OvCharacter* person = characters.createChar(static_cast<unsigned int>(i + 1), kKinds[i]);
        if (!person)
            continue;
        // People stand in a row 2 units apart, at x = 250, 252, 254, 256 and 258, each at the
        // terrain height of their own spot.
        const float x = kLookAt.x + static_cast<float>(i) * 2.0f;
        person->setPosition(Ogre::Vector3(x, scene->getTerrainHeight(x, kLookAt.z, false), kLookAt.z), true);
        person->setMotion(kWalkMotion, /*loop=*/true, false, false, false);
        person->moveTo(person->getPosition() + Ogre::Vector3(3.0f, 0.0f, 3.0f), false);
        people.push_back(person);
    }
    const auto allLoaded = [&] {
        // A person without an avatar counts as loaded, since waiting would not help, and an empty
        // list is loaded at once.
        return std::all_of(people.begin(), people.end(),
                           [](OvCharacter* person) { return !person->getAvatar() || person->getAvatar()->isLoaded(); });
    };
    // The limit keeps a damaged file that never finishes loading from hanging the run: after 300
    // passes, at least 0.3 seconds, the test goes on with what there is.
    for (int pass = 0; pass < kLoadPasses && !allLoaded(); ++pass) {
        OrvelEngine::OvAvatarLoader::getSingleton().update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // front and back need a non-empty list. With only one person made, both are the same one, who
    // then gets the coat, the staff and the wings.
    if (!people.empty()) {
        people.front()->addAppearanceId(kCoatAppearance, /*apply=*/false);
        people.front()->addEquip(kStaff, kHandPart, /*apply=*/true);
        people.back()->addEquip(kWings, OrvelEngine::kEquipPartWing, /*apply=*/true);
    }
    return people;
}

void BadInputWorld::castEffects(const std::vector<OvCharacter*>& people) {
    auto& effects = OrvelEngine::OvEffectExSystem::getSingleton();
    // With no people the effects are still cast, from kLookAt to kLookAt with null source and
    // target, so the effect files are used even when the character tables fail.
    OvCharacter* source = people.empty() ? nullptr : people.front();
    OvCharacter* target = people.empty() ? nullptr : people.back();
    const Ogre::Vector3 from = source ? source->getPosition() : kLookAt;
    const Ogre::Vector3 to = target ? target->getPosition() : kLookAt;
    // Even ids are cast attached and odd ones free, so 2, 4 and 6 take one path and 1, 3, 5 and 7
    // the other.
    for (unsigned int id = kFirstEffect; id <= kLastEffect; ++id)
        effects.CreateCharacterEffect(id, from, to, /*attached=*/id % 2 == 0, source, target, false, 10.0f, scene.get(),
                                      false);
    OrvelEngine::OvCameraShockManager::getSingleton().createShockInstance(kShock, to);
}

void BadInputWorld::clearPeopleAndEffects() {
    // Effects go before people because castEffects gave them pointers to the characters. The frame
    // afterwards runs the managers once with both gone.
    OrvelEngine::OvEffectExSystem::getSingleton().RemoveAll();
    OvCharacterManager::getSingleton().destroyAllChars();
    frames(1);
}

int BadInputWorld::playCutScene(int count, float step) {
    // The scene is dereferenced without a check, so openVillage must have succeeded first.
    OrvelEngine::OvScenarioController& controller = *scene->getScenarioController();
    controller.setCurrCamera(camera);
    OrvelEngine::OvScenarioController::loadScenarioFileListXml("ScenarioList.xml");
    std::vector<OvCharacter*> people = makePeople();
    controller.setMyPlayer(people.empty() ? nullptr : people.front());
    const OrvelEngine::String& file = OrvelEngine::OvScenarioController::getScenarioFileById(kCutScene);
    // Stays -1 unless the cut-scene starts, and then counts from 0: with the traveller present and
    // the elder missing, the result is 1.
    int tourActors = -1;
    if (!file.empty() && controller.enterScenarioMode(file, camera)) {
        tourActors = 0;
        for (unsigned int id : kTourActors)
            tourActors += controller.getCurrScenario()->getActor(id) ? 1 : 0;
    }
    // The loop also runs when the cut-scene did not start, so the controller is updated without a
    // scenario too.
    for (int played = 0; played < count; ++played) {
        controller.update(step);
        // Asked again at every step, because the current scenario can be null, for instance when
        // none was entered.
        if (OrvelEngine::OvScenario* playing = controller.getCurrScenario()) {
            // The results of these calls are dropped on purpose: calling through each stored
            // pointer makes one that no longer points to a live object show up here. Entries whose
            // object was not made are null and are passed over.
            for (const auto& [id, actor] : playing->getActorMap())
                if (actor.character)
                    actor.character->getPosition();
            for (const auto& [id, prop] : playing->getStagePropMap())
                if (prop.group)
                    prop.group->isVisible();
            for (const auto& [id, effect] : playing->getEfxMap())
                if (effect.effect)
                    effect.effect->GetEffectObj();
        }
        // The frame uses the default step of 1/30 second while the controller moves by step. At
        // the default 0.5, the cut-scene runs 15 times as fast as the world around it.
        frames(1);
    }
    controller.leaveScenarioMode();
    // The player is one of the people destroyed by the next call, so the controller must drop it
    // first.
    controller.setMyPlayer(nullptr);
    clearPeopleAndEffects();
    return tourActors;
}

void BadInputWorld::shapeWeatherScene() {
    // A scene reads its weather table when it is made, and its zones by its name.
    auto weatherScene = std::make_unique<OrvelEngine::OvScene>("weather_zones", "", &audio);
    Ogre::Camera* view = weatherScene->createCamera("weather", /*makeDefault=*/true);
    weatherScene->loadEnvironmentXMLFile("village_settings.xml");
    try {
        weatherScene->getLocalEnvironment()->importZoneFile(weatherScene.get());
    } catch (const Ogre::Exception&) {
        // A missing zone file is the caller's to handle: a damaged name may miss it.
    }
    // The effect system must work in the scene that the weathers belong to, so it is switched
    // before any weather is added.
    OrvelEngine::OvEffectExSystem::getSingleton().SetScene(weatherScene.get());
    for (const OrvelEngine::String& type : weatherScene->getWeatherSys()->getExistWeatherTypeList())
        weatherScene->getWeatherSys()->addWeather(type);
    // frames advances only the member scene, so this local scene's weather and environment are
    // updated by hand.
    weatherScene->getWeatherSys()->update(0.1f, Ogre::Vector3::ZERO, view->getDerivedPosition());
    weatherScene->getLocalEnvironment()->update(Ogre::Vector3::ZERO, 0.1f, nullptr);
    frames(kFramesAUse);
    // The weather scene is destroyed when this function returns, so the effect system is pointed
    // back at the member scene, or at null if no village is open.
    OrvelEngine::OvEffectExSystem::getSingleton().SetScene(scene.get());
}

void BadInputWorld::useObjectTables(OrvelEngine::DynamicObjectManager& props, OrvelEngine::ViewManager& views) {
    props.setScene(scene.get());
    // The chest is used only if the table loads and the creation succeeds; the combinations and
    // views below are tried either way.
    if (props.loadXMLFile("objects.xml") && props.createDynamicObject(kChest, 1, kLookAt, 0.4f)) {
        if (OrvelEngine::DynamicObject* chest = props.findGameObject(kChest)) {
            int x = 0, y = 0;
            // Aiming at the centre of the box, rather than at the chest's position, sends the ray
            // through its middle.
            screenPoint(*camera, chest->getAABB().getCenter(), x, y);
            props.pickGameObject(x, y, /*all=*/true);
        }
        if (OrvelEngine::DynamicObject* chest = props.pickGameObject(kLookAt, kPickDistance))
            chest->setCurrState(OrvelEngine::DynamicStateBi, false);
    }
    // The result is ignored, as a damaged file may fail to import; the frames below then draw
    // whatever was combined.
    scene->getCombinationMgr()->importCombinations(content.path().string(), "houses.cmb");
    if (views.loadXMLFile("views.xml"))
        views.getOptionValue("soft");
    frames(kFramesAUse);
    // The props manager belongs to the caller and may be used for another case, so it is emptied
    // here, after the frames have drawn its objects.
    props.destroyAllDynamicObjects();
}

} // namespace badinput
