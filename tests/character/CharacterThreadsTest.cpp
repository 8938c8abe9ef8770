// Characters made and destroyed, with their scenes, while the avatar loader's worker reads their files.
#include "ModelFactory.h"
#include "TestSupport.h"

#include <OrvelEngine/avatar/OvAvatar.h>
#include <OrvelEngine/avatar/OvAvatarAppearanceManager.h>
#include <OrvelEngine/avatar/OvAvatarLoader.h>
#include <OrvelEngine/avatar/OvAvatarManager.h>
#include <OrvelEngine/character/OvCharacter.h>
#include <OrvelEngine/character/OvCharacterManager.h>
#include <OrvelEngine/character/OvCharacterMotionManager.h>
#include <OrvelEngine/scene/OvScene.h>

#include <rk/render/RkRender.h>

#include <OgreDefaultHardwareBufferManager.h>
#include <OgreMaterialManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace {

using namespace OrvelEngine;

// Has to equal the Id of the Character record that the constructor writes, as createChar looks the
// kind up there.
constexpr unsigned int kKind = 1;
// With four characters a round, the rounds use up ids 1 to 48, and the character made after them
// gets 49.
constexpr int kRounds = 12;
constexpr int kPerRound = 4;
/// How many loader passes the last character's files may take.
constexpr int kLoadPasses = 1000;

/// The managers and the renderer on an Ogre root without a render system: no window and no thread but the
/// loader's own.
class CharacterThreads : public ::testing::Test {
protected:
    CharacterThreads() {
        // Sets up Ogre's built-in materials, among them the BaseWhite that the model below names.
        Ogre::MaterialManager::getSingleton().initialise();
        rktest::writeRig(content.path() / "walker.skl", "walk", 1.0f);
        rktest::writeModel(content.path() / "walker_body.mdl", {{{0, 1, 0}, {0.4f, 0.8f, 0.3f}, rktest::kSpineBone}},
                           "BaseWhite", "walker.skl");
        content.write("Characters.xml", R"(<?xml version="1.0" encoding="GB2312" ?>
<Characters><Character Id="1" AvatarName="walker" AppearanceID="1" /></Characters>
)");
        content.write("AvatarAppearances.xml", R"(<?xml version="1.0" encoding="GB2312" ?>
<AvatarAppearances><Avatar Name="walker"><AppearanceGroup Name="all" SuitID="-1"><Appearance Id="1" Name="plain">
<Skins><Skin Channel="0" File="walker_body.mdl" /></Skins></Appearance></AppearanceGroup></Avatar></AvatarAppearances>
)");
        auto& groups = Ogre::ResourceGroupManager::getSingleton();
        // Makes the scratch directory a resource location, so that its files can be named without
        // a path from here on.
        groups.addResourceLocation(content.path().string(), "FileSystem", Ogre::RGN_DEFAULT);
        groups.initialiseResourceGroup(Ogre::RGN_DEFAULT);
        manager = root.root().createSceneManager();
        render = std::make_unique<RkRender>(manager, manager->createCamera("eye"));
        looks.loadXMLFile("AvatarAppearances.xml");
        characters.loadXMLFile("Characters.xml");
    }
    ~CharacterThreads() override {
        // The characters go first, while the managers they use still exist. The scene manager
        // belongs to the root and is held here as a plain pointer, so it is destroyed by hand:
        // after the renderer built on it, and before the root member goes.
        characters.destroyAllChars();
        characters.setScene(nullptr);
        loader.reset();
        avatars.reset();
        render.reset();
        root.root().destroySceneManager(manager);
    }

    // Members are built in this order, so the root stands first: what follows, and the constructor
    // body, relies on Ogre's singletons.
    rktest::OgreRootOnly root;
    // Keeps vertex and index buffers in system memory, since there is no render system to provide
    // them.
    Ogre::DefaultHardwareBufferManager buffers;
    rktest::ScratchDir content;
    Ogre::SceneManager* manager = nullptr;
    std::unique_ptr<RkRender> render;
    OvAvatarAppearanceManager looks;
    OvCharacterMotionManager motions;
    OvCharacterManager characters;
    std::unique_ptr<OvAvatarManager> avatars = std::make_unique<OvAvatarManager>();
    std::unique_ptr<OvAvatarLoader> loader = std::make_unique<OvAvatarLoader>();
};

TEST_F(CharacterThreads, CharactersAndScenesGoWhileTheirFilesAreRead) {
    unsigned int id = 0;
    for (int round = 0; round < kRounds; ++round) {
        auto busy = std::make_unique<OvScene>("busy", "", nullptr);
        characters.setScene(busy.get());
        // Ids are never reused. The first round has first = 1 and makes 1 to 4, the second has
        // first = 5 and makes 5 to 8.
        const unsigned int first = id + 1;
        for (int i = 0; i < kPerRound; ++i)
            ASSERT_NE(characters.createChar(++id, kKind), nullptr);
        // A single pass without waiting for isLoaded, so the destruction that follows can overlap
        // with the reading.
        loader->update();
        // One goes before its files arrive, the others outlive their scene.
        characters.destroyChar(first);
        characters.updateFrame(0.1f);
        // The manager lets go of the scene before it is destroyed, so that it keeps no pointer to
        // it.
        characters.setScene(nullptr);
        busy.reset();
        // Runs the loader once more with the scene gone, when files may arrive for avatars that no
        // longer exist.
        loader->update();
        for (unsigned int left = first + 1; left <= id; ++left) {
            OvCharacter* orphan = characters.findChar(left);
            ASSERT_NE(orphan, nullptr);
            EXPECT_EQ(orphan->getAvatar(), nullptr);
            orphan->updateFrame(0.1f);
        }
        characters.destroyAllChars();
    }

    // A new scene of that name dresses a new character as usual.
    auto fresh = std::make_unique<OvScene>("busy", "", nullptr);
    characters.setScene(fresh.get());
    OvCharacter* walker = characters.createChar(++id, kKind);
    ASSERT_NE(walker, nullptr);
    bool dressed = false;
    // Gives up after 1000 passes, which with 2 ms of sleep after each is at least two seconds.
    for (int pass = 0; pass < kLoadPasses && !dressed; ++pass) {
        loader->update();
        dressed = walker->getAvatar()->isLoaded();
        if (!dressed)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(dressed);
    // Here the character goes before its scene, the opposite of the order in the rounds.
    characters.destroyAllChars();
    characters.setScene(nullptr);
    fresh.reset();
    loader->update();
}

} // namespace
