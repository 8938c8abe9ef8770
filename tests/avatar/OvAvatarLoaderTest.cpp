// The avatar loader: its worker's life, its queues and the commands of scenes that go.
#include "AvatarFixture.h"
#include "ModelFactory.h"

#include <OrvelEngine/avatar/OgreAvatar.h>
#include <OrvelEngine/avatar/OvAvatarAppearanceManager.h>
#include <OrvelEngine/avatar/OvAvatarLoader.h>
#include <OrvelEngine/avatar/OvAvatarManager.h>
#include <OrvelEngine/character/OvCharacterManager.h>
#include <OrvelEngine/character/OvCharacterMotionManager.h>
#include <OrvelEngine/effect/OvEffectExSystem.h>

#include <rk/render/CMeshMgr.h>
#include <rk/render/CTexMgr.h>
#include <rk/render/RkAvatar.h>
#include <rk/render/RkRender.h>

#include <OgreDefaultHardwareBufferManager.h>
#include <OgreMaterialManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>

#include <chrono>
#include <thread>

using namespace OrvelEngine;

namespace {

using avatartest::AvatarFixture;
using avatartest::finishLoads;

class AvatarLoader : public AvatarFixture {
protected:
    static OvAvatarLoader& loader() { return OvAvatarLoader::getSingleton(); }
    static bool hasSkin(OvAvatar* avatar, int channel) {
        auto& skins = avatar->getOgreAvatar()->getRkAvatar()->getSkinEntityMap();
        return skins.count(channel) != 0 && skins.at(channel) != nullptr;
    }
    /// Host steps without the worker: nothing it has not handed over yet can arrive.
    static void updateTimes(int times) {
        for (int i = 0; i < times; ++i)
            loader().update();
    }
};

TEST_F(AvatarLoader, AnAppearanceWithoutFilesIsAppliedAtOnce) {
    OvAvatar* bare = placeHero("bare", OvAvatarAppearance(), {0, 0, 0});
    EXPECT_TRUE(bare->isLoaded());
    EXPECT_EQ(loader().getLoadingQueueSize(), 0u);
}

TEST_F(AvatarLoader, AFailingFileLeavesOnlyItselfOut) {
    OvAvatarAppearance broken = skin(0, avatartest::kMissing);
    broken.addSkin({1, avatartest::kFist});
    content.write("damaged.mdl", "not a model");
    broken.addSkin({2, "damaged.mdl"});
    OvAvatar* first = placeHero("first", broken, {0, 0, 0});
    OvAvatar* second = placeHero("second", dressed(), {1, 0, 0});
    ASSERT_TRUE(finishLoads([&] { return first->isLoaded() && second->isLoaded(); }));
    EXPECT_FALSE(hasSkin(first, 0));
    EXPECT_TRUE(hasSkin(first, 1));
    EXPECT_FALSE(hasSkin(first, 2));
    EXPECT_TRUE(hasSkin(second, 0) && hasSkin(second, 1));
}

TEST_F(AvatarLoader, StartOnARunningLoaderStartsNoSecondWorkerAndAStopInTimeIsNeverAKill) {
    loader().start();
    loader().start();
    EXPECT_TRUE(loader().isRunning());
    ASSERT_TRUE(loader().stop(OvAvatarLoader::kWaitForever));
    EXPECT_FALSE(loader().isRunning());

    // Requests wait while no worker runs, and are served once one starts.
    OvAvatar* waiting = placeHero("waiting", dressed(), {0, 0, 0});
    updateTimes(3);
    EXPECT_FALSE(waiting->isLoaded());
    EXPECT_EQ(loader().getLoadingQueueSize(), 1u);
    loader().start();
    ASSERT_TRUE(finishLoads([&] { return waiting->isLoaded(); }));

    // A stop that runs out of time leaves the worker to end after its pass; the next start waits for it.
    loader().stop(0);
    loader().start();
    EXPECT_TRUE(loader().isRunning());
    OvAvatar* later = placeHero("later", dressed(), {1, 0, 0});
    ASSERT_TRUE(finishLoads([&] { return later->isLoaded(); }));
}

TEST_F(AvatarLoader, ATextureIsQueuedOnceAndADeletedAvatarIsNotFinished) {
    ASSERT_TRUE(loader().stop(OvAvatarLoader::kWaitForever));
    loader().loadTextureResource("green.png", true);
    loader().loadTextureResource("green.png", true);
    loader().loadTextureResource("white.png", false);
    EXPECT_EQ(loader().getLoadingQueueSize(), 2u);

    OvAvatar* gone = placeHero("gone", dressed(), {0, 0, 0});
    ASSERT_TRUE(scene->deleteObj(gone));
    OvAvatar* stays = placeHero("stays", dressed(), {1, 0, 0});
    loader().start();
    ASSERT_TRUE(finishLoads([&] { return stays->isLoaded(); }));
    EXPECT_EQ(loader().getLoadingQueueSize(), 0u);
    EXPECT_EQ(loader().getLoadedQueueSize(), 0u);
}

TEST_F(AvatarLoader, ATextureForEffectsIsHandedToTheEffectLibraryUnderItsName) {
    OrvelEffect::IEffectManager* library = OvEffectExSystem::getSingleton().GetEffectManager();
    ASSERT_NE(library, nullptr);
    // Served in order: once the second is finished, so is the first.
    loader().loadTextureResource("white.png", false);
    loader().loadTextureResource("green.png", true);
    ASSERT_TRUE(finishLoads([library] { return library->GetEffectTexture("green.png") != nullptr; }));
    CTexture* green = library->GetEffectTexture("green.png");
    EXPECT_EQ(CTexMgr::Instance()->GetEffectTex(green->GetIndex()), green);
    EXPECT_EQ(library->GetEffectTexture("white.png"), nullptr);
    library->addEffectTexture("green.png", nullptr);
}

TEST_F(AvatarLoader, ATextureWaitingForTheHostIsNotLoadedAgain) {
    const auto loadedWithoutHost = [](std::size_t commands) {
        // Waits for the worker alone: the host's step is not taken.
        for (int i = 0; i < 1000 && loader().getLoadedQueueSize() < commands; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return loader().getLoadedQueueSize() == commands;
    };
    loader().loadTextureResource("green.png", true);
    ASSERT_TRUE(loadedWithoutHost(1));
    // The same file again, then another: the worker serves them in order, so once the other one waits, the
    // repeated one has been passed over.
    loader().loadTextureResource("green.png", true);
    loader().loadTextureResource("white.png", true);
    ASSERT_TRUE(loadedWithoutHost(2));
    EXPECT_EQ(loader().getLoadingQueueSize(), 0u);
    loader().update();
    EXPECT_EQ(loader().getLoadedQueueSize(), 0u);
    EXPECT_TRUE(CTexMgr::Instance()->UpdateEffectDefaultTex("green.png", nullptr, false)) << "made by the host step";
}

TEST_F(AvatarLoader, WhatTheWorkerReadThroughAGoneRendererIsNotHandedToTheNext) {
    const auto loadedWithoutHost = [] {
        for (int i = 0; i < 1000 && loader().getLoadedQueueSize() == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return loader().getLoadedQueueSize() == 1;
    };
    loader().loadTextureResource("green.png", true);
    ASSERT_TRUE(loadedWithoutHost());
    render.reset();
    render = std::make_unique<RkRender>(scene->getSceneMgr(), camera);
    loader().update();
    EXPECT_EQ(CTexMgr::Instance()->GetEffectTex(0), nullptr) << "made from what went with the first renderer";

    loader().loadTextureResource("green.png", true);
    ASSERT_TRUE(loadedWithoutHost());
    loader().update();
    EXPECT_NE(CTexMgr::Instance()->GetEffectTex(0), nullptr);
}

/// Characters of kind 1001 wear the rig's body and fist.
constexpr const char* kCharacters = R"(<?xml version="1.0" encoding="GB2312" ?>
<Characters>
    <Character Id="1001" AvatarName="rig" AppearanceID="1" />
</Characters>
)";
constexpr const char* kAppearances = R"(<?xml version="1.0" encoding="GB2312" ?>
<AvatarAppearances>
    <Avatar Name="rig">
        <AppearanceGroup Name="all" SuitID="-1">
            <Appearance Id="1" Name="base">
                <Skins>
                    <Skin Channel="0" File="body.mdl" />
                    <Skin Channel="1" File="fist.mdl" />
                </Skins>
            </Appearance>
        </AppearanceGroup>
    </Avatar>
</AvatarAppearances>
)";

/// The loader with the renderer on an Ogre root without a render system: no window and no thread but the
/// loader's own. Skins are bound to the rig "rig.skl".
class AvatarLoaderThreads : public ::testing::Test {
protected:
    AvatarLoaderThreads() {
        Ogre::MaterialManager::getSingleton().initialise();
        const auto& dir = content.path();
        rktest::writeRig(dir / "rig.skl", "wave", 1.0f);
        for (const char* file : {"body.mdl", "fist.mdl"})
            rktest::writeModel(dir / file, {{{0, 1, 0}, {0.4f, 0.8f, 0.3f}, rktest::kSpineBone}}, "BaseWhite",
                               "rig.skl");
        content.write("Characters.xml", kCharacters);
        content.write("AvatarAppearances.xml", kAppearances);
        auto& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.addResourceLocation(dir.string(), "FileSystem", Ogre::RGN_DEFAULT);
        groups.initialiseResourceGroup(Ogre::RGN_DEFAULT);
        EXPECT_TRUE(appearances.loadXMLFile("AvatarAppearances.xml"));
        EXPECT_TRUE(characters.loadXMLFile("Characters.xml"));
        manager = root.root().createSceneManager();
        render = std::make_unique<RkRender>(manager, manager->createCamera("eye"));
        avatars = std::make_unique<OvAvatarManager>();
        loader = std::make_unique<OvAvatarLoader>();
    }
    ~AvatarLoaderThreads() override {
        characters.destroyAllChars();
        characters.setScene(nullptr);
        loader.reset();
        avatars.reset();
        render.reset();
        // Its camera's buffers go before the buffer manager.
        root.root().destroySceneManager(manager);
    }

    static OvAvatarAppearance dressed() {
        OvAvatarAppearance appearance;
        appearance.addSkin({0, "body.mdl"});
        appearance.addSkin({1, "fist.mdl"});
        return appearance;
    }
    rktest::OgreRootOnly root;
    Ogre::DefaultHardwareBufferManager buffers;
    rktest::ScratchDir content;
    OvAvatarAppearanceManager appearances;
    OvCharacterMotionManager motions;
    OvCharacterManager characters;
    Ogre::SceneManager* manager = nullptr;
    std::unique_ptr<RkRender> render;
    std::unique_ptr<OvAvatarManager> avatars;
    std::unique_ptr<OvAvatarLoader> loader;
};

TEST_F(AvatarLoaderThreads, AvatarsRequestedWhileCharactersAndScenesAreDestroyed) {
    // Scenes of one name come and go, with characters and avatars of their own, while the worker reads their
    // avatars' files.
    for (int round = 0; round < 12; ++round) {
        auto busy = std::make_unique<OvScene>("busy", "", nullptr);
        characters.setScene(busy.get());
        for (unsigned int id = 1; id <= 3; ++id)
            EXPECT_TRUE(characters.createChar(id, 1001));
        for (int i = 0; i < 4; ++i)
            busy->createAvatar("a" + std::to_string(i), "rig", dressed(), "", false, 0, true);
        loader->update();
        characters.destroyChar(2);
        if (round % 3 == 0)
            busy->deleteObj(busy->findObj(SceneObjType::Avatar, "a0"));
        if (round % 4 == 1)
            loader->loadTextureResource("absent.png", false);
        // Every other round the characters outlive their scene.
        if (round % 2 == 0)
            characters.destroyAllChars();
        busy.reset();
        characters.destroyAllChars();
        characters.setScene(nullptr);
        loader->update();
    }

    // A new scene of that name with an avatar of a name asked for before: no stale command reaches it.
    auto fresh = std::make_unique<OvScene>("busy", "", nullptr);
    OvAvatar* unasked = fresh->createAvatar("a1", "rig", dressed(), "", false, 0, false);
    OvAvatar* marker = fresh->createAvatar("marker", "rig", dressed(), "", false, 0, true);
    // The worker serves commands in order, so every earlier one has been finished or dropped by now.
    ASSERT_TRUE(finishLoads([&] { return marker->isLoaded(); }));
    EXPECT_FALSE(unasked->isLoaded());
    EXPECT_TRUE(marker->getOgreAvatar()->getRkAvatar()->getSkinEntityMap().count(1));
    EXPECT_EQ(loader->getLoadingQueueSize(), 0u);
    fresh.reset();
    loader->update();
    EXPECT_EQ(loader->getLoadedQueueSize(), 0u);
}

TEST_F(AvatarLoaderThreads, TheRendererGoesWhileTheWorkerReadsTexturesAndItsAvatarsOutliveIt) {
    constexpr int kTextures = 64;
    const std::string bytes(64 * 1024, 'x');
    for (int i = 0; i < kTextures; ++i)
        content.write("t" + std::to_string(i) + ".png", bytes);
    CMeshMgr::Instance()->_refreshFileIndex();
    auto world = std::make_unique<OvScene>("world", "", nullptr);
    OvAvatar* worn = world->createAvatar("worn", "rig", dressed(), "", false, 0, true);
    OvAvatar* bare = world->createAvatar("bare", "rig", OvAvatarAppearance(), "", false, 0, true);
    ASSERT_TRUE(finishLoads([&] { return worn->isLoaded(); }));

    // The host's teardown order, the renderer before the loader, while the worker is amid its files.
    ASSERT_TRUE(loader->stop(OvAvatarLoader::kWaitForever));
    for (int i = 0; i < kTextures; ++i)
        loader->loadTextureResource(("t" + std::to_string(i) + ".png").c_str(), false);
    loader->start();
    while (loader->getLoadingQueueSize() == std::size_t(kTextures))
        std::this_thread::yield();
    render.reset();
    for (int i = 0; i < 2000 && loader->getLoadedQueueSize() < std::size_t(kTextures); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(loader->getLoadedQueueSize(), std::size_t(kTextures));
    loader->update();
    EXPECT_EQ(loader->getLoadedQueueSize(), 0u);

    // Its avatars build nothing more, and go with their scene.
    bare->updateAppearance();
    worn->updateAppearance();
    EXPECT_FALSE(bare->isLoaded());
    loader->update();
    world.reset();
}

} // namespace
