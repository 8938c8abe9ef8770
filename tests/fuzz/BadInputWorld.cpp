#include "BadInputWorld.h"

#include <OrvelEngine/avatar/OvAvatarAppearanceManager.h>
#include <OrvelEngine/avatar/OvAvatarLoader.h>
#include <OrvelEngine/character/OvCharacterManager.h>
#include <OrvelEngine/character/OvCharacterMotionManager.h>
#include <OrvelEngine/effect/OvEffectExSystem.h>

#include <rk/render/CMeshMgr.h>
#include <rk/terrain/OvTerrainSceneManager.h>

#include <OgreCamera.h>
#include <OgreLight.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace badinput {

namespace {
namespace fs = std::filesystem;

constexpr int kVoices = 8;
constexpr int kMixRate = 22050;
/// A frame's step, in seconds.
constexpr float kFrameStep = 1.0f / 30.0f;
/// Where the village's crowd stands, in world units; the camera looks at it from behind and above.
const Ogre::Vector3 kLookAt(250.0f, 0.0f, 120.0f);
const Ogre::Vector3 kEyeOffset(0.0f, 10.0f, 18.0f);

int numberFromEnvironment(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

std::uint64_t seedFromEnvironment(std::uint64_t fallback) {
    const char* text = std::getenv("RK_BAD_INPUT_SEED");
    return text && *text ? std::strtoull(text, nullptr, 10) : fallback;
}

bool tracing() {
    const char* text = std::getenv("RK_BAD_INPUT_TRACE");
    return text && *text == '1';
}

/// The sample's tables and what its generator wrote, without its font.
void copyVillage(const fs::path& target) {
    const fs::path media = RK_VILLAGE_MEDIA_DIR;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(media)) {
        const fs::path relative = fs::relative(entry.path(), media);
        if (*relative.begin() == "fonts")
            continue;
        if (entry.is_directory())
            fs::create_directories(target / relative);
        else
            fs::copy_file(entry.path(), target / relative, fs::copy_options::overwrite_existing);
    }
}
} // namespace

void BadInputWorld::SetUp() {
    m_previousPresenter = rk::os::setMessagePresenter([this](const rk::os::Message&) { ++messages; });
    EngineFixture::SetUp();
    ASSERT_TRUE(startEngine());
    copyVillage(content.path());
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    groups.addResourceLocation(content.path().string(), "FileSystem", Ogre::RGN_DEFAULT);
    groups.addResourceLocation((content.path() / "generated").string(), "FileSystem", Ogre::RGN_DEFAULT);
    groups.initialiseResourceGroup(Ogre::RGN_DEFAULT);
    ASSERT_TRUE(audio.initializeOffline(kVoices, /*streamMusic=*/true, kMixRate));
}

void BadInputWorld::TearDown() {
    closeVillage();
    audio.finalize();
    EngineFixture::TearDown();
    rk::os::setMessagePresenter(m_previousPresenter);
}

int BadInputWorld::eachCase(const std::string& relative, Form form, const std::function<void(int)>& use) {
    const std::string original = content.read(relative);
    EXPECT_FALSE(original.empty()) << relative << " is not in the village's content";
    const int cases = numberFromEnvironment("RK_BAD_INPUT_CASES", kDefaultCases);
    const std::uint64_t runSeed = seedFromEnvironment(kDefaultSeed);
    for (int number = 0; number < cases; ++number) {
        const std::uint64_t seed = caseSeed(runSeed, relative, number);
        if (tracing())
            std::cerr << "bad input: " << relative << " case " << number << " of run " << runSeed << std::endl;
        Dice dice(seed);
        content.write(relative, mutate(original, form, dice));
        use(number);
    }
    content.write(relative, original);
    return cases;
}

void BadInputWorld::addFile(const std::string& relative, const std::string& bytes) {
    const std::string folder = content.write(relative, bytes).parent_path().string();
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    groups.removeResourceLocation(folder, Ogre::RGN_DEFAULT);
    groups.addResourceLocation(folder, "FileSystem", Ogre::RGN_DEFAULT);
    if (CMeshMgr* meshes = CMeshMgr::Instance())
        meshes->_refreshFileIndex();
}

void BadInputWorld::frames(int count) {
    auto& characters = OrvelEngine::OvCharacterManager::getSingleton();
    for (int frame = 0; frame < count; ++frame) {
        OrvelEngine::OvAvatarLoader::getSingleton().update();
        if (scene) {
            scene->advanceAnimationTime(kFrameStep);
            scene->advanceGroupAnimationTime(kFrameStep);
        }
        characters.updateFrame(kFrameStep);
        characters.checkEvent(kFrameStep);
        OrvelEngine::OvEffectExSystem::getSingleton().Update(kFrameStep);
        audio.update(kFrameStep);
        if (render)
            render->Update(kFrameStep);
        Ogre::Root::getSingleton().renderOneFrame();
    }
}

void BadInputWorld::openVillage() {
    scene = std::make_unique<OrvelEngine::OvScene>("bad input", Ogre::OvTerrainSceneManager::TYPE_NAME, &audio);
    scene->getSceneMgr()->setWorldGeometry("village.cfg");
    ASSERT_GT(scene->getTerrainGridSize(), 0.0f) << "the village's terrain did not load";
    camera = scene->createCamera("bad input", /*makeDefault=*/true);
    camera->setNearClipDistance(0.5f);
    camera->setFarClipDistance(500.0f);
    const float ground = scene->getTerrainHeight(kLookAt.x, kLookAt.z, /*exact=*/false);
    camera->setPosition(kLookAt + kEyeOffset + Ogre::Vector3(0.0f, ground, 0.0f));
    camera->lookAt(kLookAt + Ogre::Vector3(0.0f, ground, 0.0f));
    render = std::make_unique<RkRender>(scene->getSceneMgr(), camera);
    Ogre::SceneManager& manager = *scene->getSceneMgr();
    manager.setAmbientLight(Ogre::ColourValue(0.6f, 0.6f, 0.6f));
    Ogre::Light* sun = manager.createLight("bad input sun");
    sun->setType(Ogre::Light::LT_DIRECTIONAL);
    sun->setDirection(Ogre::Vector3(-0.4f, -1.0f, -0.5f).normalisedCopy());
    OrvelEngine::OvCharacterManager::getSingleton().setScene(scene.get());
    OrvelEngine::OvEffectExSystem::getSingleton().SetScene(scene.get());
}

void BadInputWorld::closeVillage() {
    if (auto* characters = OrvelEngine::OvCharacterManager::getSingletonPtr()) {
        characters->destroyAllChars();
        characters->setScene(nullptr);
    }
    if (auto* effects = OrvelEngine::OvEffectExSystem::getSingletonPtr()) {
        effects->RemoveAll();
        effects->SetScene(nullptr);
    }
    if (render)
        render->SetSceneManager(nullptr);
    scene.reset();
    render.reset();
    camera = nullptr;
}

bool BadInputWorld::loadCharacterTables() {
    auto& looks = OrvelEngine::OvAvatarAppearanceManager::getSingleton();
    auto& motions = OrvelEngine::OvCharacterMotionManager::getSingleton();
    auto& characters = OrvelEngine::OvCharacterManager::getSingleton();
    // Every table is read even when one before it fails, as each stands alone.
    bool loaded = looks.loadXMLFile("AvatarAppearances.xml");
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

} // namespace badinput
