// Model, skeleton and texture files: names in any case, inner skeleton names, damaged files
// and loading from a second thread.

#include "ModelFactory.h"
#include "RenderWorld.h"

#include <rk/render/CMeshMgr.h>
#include <rk/render/CTexMgr.h>
#include <rk/render/RkAvatar.h>
#include <rk/render/RkEntity.h>
#include <rk/render/RkModelFile.h>

#include <OgreEntity.h>
#include <OgreLogManager.h>
#include <OgreMesh.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSkeleton.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using rktest::RenderWorld;

// Writes model, skeleton and texture files, loads them by name and checks what comes back, what
// the log says and whether a frame can still be drawn. CMeshMgr resolves names to files and hands
// out models and skeletons, which the tests put on an RkAvatar, while CTexMgr does the same work
// for textures. Failure shows as a null or empty result together with a log line. The threaded
// test splits the work in two: a second thread reads, and the host thread builds from the results
// after joining it.
class Loading : public ::testing::Test {
protected:
    RenderWorld& world = RenderWorld::get();
    CMeshMgr& meshes = *CMeshMgr::Instance();
    std::filesystem::path dir = world.content();
};

TEST_F(Loading, NamesInAnyCaseAndInnerSkeletonNamesResolve) {
    rktest::writeRig(dir / "Knight.SKL", "Wave", 1.0f);
    // Exported with the engine's own name in another case, and with a name that no file has.
    rktest::writeModel(dir / "KnightArm.Mesh", {{{0, 1, 0}, {0.2f, 0.2f, 0.2f}, rktest::kSpineBone}}, "BaseWhite",
                       "KNIGHT.skeleton");
    rktest::writeModel(dir / "KnightBody.MDL", {{{0, 1, 0}, {0.3f, 0.5f, 0.3f}, rktest::kSpineBone}}, "BaseWhite",
                       "Exported_Rig.skeleton");

    // The file on disk is KnightArm.Mesh, so both the case and the extension differ from the
    // request.
    RkModelFile* arm = meshes.LoadModelFile("knightarm.mdl", true);
    ASSERT_NE(arm, nullptr);
    ASSERT_TRUE(arm->getMesh());
    // The stored name "KNIGHT.skeleton" is replaced by the lower-case name of the skeleton file
    // that was found.
    EXPECT_EQ(arm->getMesh()->getSkeletonName(), "knight.skl");
    EXPECT_EQ(meshes.LoadModelFile("KNIGHTARM.MESH", true), arm) << "a file is read once";
    // The same pointer shows that folder, case and extension all drop out of the lookup, leaving
    // "knightarm" as what identifies the model.
    EXPECT_EQ(meshes.LoadModelFile("sub/KnightArm.grp", true), arm);

    RkModelFile* body = meshes.LoadModelFile("KnightBody.mdl", true);
    ASSERT_NE(body, nullptr);
    // A skeleton name that matches no file does not reject the model. The mesh is kept without a
    // skeleton, and the log names what was sought.
    EXPECT_FALSE(body->getMesh()->hasSkeleton());
    EXPECT_TRUE(world.logged("exported_rig"));

    // Worn over the knight's skeleton, the body is bound to it all the same.
    Ogre::SkeletonPtr rig = meshes.FindSkeletonPtr("knight.skeleton", true, false);
    ASSERT_TRUE(rig);
    RkAvatar avatar(rig, "knight", nullptr);
    avatar.setParentNode(world.scene().getRootSceneNode()->createChildSceneNode());
    avatar._addSkin(0, "KnightBody.mdl");
    avatar._addSkin(1, "knightarm.mesh");
    ASSERT_EQ(avatar.getSkinEntityMap().size(), 2u);
    EXPECT_EQ(avatar.getSkinEntityMap()[0]->getOgreEntity()->getSkeleton(),
              avatar.getSkinEntityMap()[1]->getOgreEntity()->getSkeleton());
}

TEST_F(Loading, MissingFilesAndUnfitSkinsLeaveALogLineAndNoPiece) {
    EXPECT_EQ(meshes.LoadModelFile("nowhere.mdl", true), nullptr);
    EXPECT_TRUE(world.logged("nowhere.mdl"));
    EXPECT_FALSE(meshes.FindSkeletonPtr("nowhere.skl", true, true));
    EXPECT_TRUE(world.logged("nowhere.skl"));

    rktest::writeRig(dir / "small.skl", "", 0);
    // The box hangs on bone 7, which the small rig does not have, so the skin must be refused
    // instead of being bound to a bone that is not there.
    rktest::writeModel(dir / "wide.mdl", {{{0, 1, 0}, {0.3f, 0.3f, 0.3f}, 7}}, "BaseWhite", "");
    Ogre::SkeletonPtr rig = meshes.FindSkeletonPtr("small.skl", true, false);
    ASSERT_TRUE(rig);
    RkAvatar avatar(rig, "unfit", nullptr);
    avatar.setParentNode(world.scene().getRootSceneNode()->createChildSceneNode());
    avatar._addSkin(0, "wide.mdl");
    avatar._addSkin(1, "nowhere.mdl");
    // Neither the unfit nor the missing file may leave an empty slot behind, since callers use the
    // entities in the map directly.
    EXPECT_TRUE(avatar.getSkinEntityMap().empty());
    EXPECT_TRUE(world.logged("does not fit"));
    // An avatar without pieces must still get through a frame.
    world.frame();
}

// Every kind of damage a copied or half-downloaded file shows: cut at many lengths, bytes
// overwritten at many places. Each must give either a usable model or a log line.
TEST_F(Loading, TruncatedAndCorruptFilesNeverReachTheFrame) {
    rktest::writeRig(dir / "fragile.skl", "Wave", 1.0f);
    rktest::writeModel(
        dir / "fragile.mdl",
        {{{0, 1, 0}, {0.3f, 0.3f, 0.3f}, rktest::kSpineBone}, {{0, 2, 0}, {0.1f, 0.1f, 0.1f}, rktest::kHandBone}},
        "BaseWhite", "fragile.skeleton");
    rktest::writeTexture(dir / "fragile.png", Ogre::ColourValue::Red);
    const auto model = rktest::readBytes(dir / "fragile.mdl");
    const auto rig = rktest::readBytes(dir / "fragile.skl");
    const auto image = rktest::readBytes(dir / "fragile.png");

    struct Damage {
        std::string extension;
        std::vector<unsigned char> bytes;
    };
    std::vector<Damage> cases;
    for (const auto* intact : {&model, &rig, &image}) {
        const std::string extension = intact == &model ? ".mdl" : intact == &rig ? ".skl" : ".png";
        // The step grows with the size, so each file gives at most 40 cuts: 1000 bytes give a step
        // of 26 and the lengths 0, 26 and so on up to 988. The added 1 keeps the step above zero
        // for files under 40 bytes, and the first cut is an empty file.
        for (size_t cut = 0; cut < intact->size(); cut += 1 + intact->size() / 40)
            cases.push_back({extension, {intact->begin(), intact->begin() + long(cut)}});
        // A fixed seed gives the same damage in every run, so a failing case can be repeated by
        // its number.
        unsigned seed = 12345;
        for (int i = 0; i < 60; ++i) {
            auto bytes = *intact;
            seed = seed * 1103515245u + 12345u;
            // The mask lies between 0x81 and 0xFF and is never zero, so this byte always changes.
            // With a top seed byte of 200 it is 0xFF - 200 % 127 = 182, or 0xB6.
            bytes[seed % bytes.size()] ^= static_cast<unsigned char>(0xFF - (seed >> 24) % 0x7F);
            bytes[(seed >> 8) % bytes.size()] = 0xFF;
            cases.push_back({extension, bytes});
        }
    }

    // The broken models are worn over this intact skeleton, so a failure there comes from the
    // model file.
    Ogre::SkeletonPtr sound = meshes.FindSkeletonPtr("fragile.skl", true, false);
    ASSERT_TRUE(sound);
    for (size_t i = 0; i < cases.size(); ++i) {
        // Files are read once per name, so each case needs a new one; a repeated name could return
        // an earlier result.
        const std::string name = "broken" + std::to_string(i) + cases[i].extension;
        rktest::writeBytes(dir / name, cases[i].bytes);
        // Empties the log first, so the lines found at the end belong to this case.
        world.takeLog();
        SCOPED_TRACE(name);
        bool usable = false;
        // A damaged model passes through every use: as a skin, as a decoration on a bone, animated
        // and drawn. It counts as usable if the skin was accepted.
        if (cases[i].extension == ".mdl") {
            RkAvatar avatar(sound, name, nullptr);
            avatar.setParentNode(world.scene().getRootSceneNode()->createChildSceneNode());
            avatar._addSkin(0, name);
            avatar._addDecoration(1, name, "Hand", false, true, false);
            avatar.transferAnimation("Wave", false, true, 0);
            avatar.advanceAnimationTime(0.3f, true);
            world.frame();
            usable = !avatar.getSkinEntityMap().empty();
        } else if (cases[i].extension == ".skl") {
            usable = static_cast<bool>(meshes.FindSkeletonPtr(name, true, false));
        } else {
            usable = !CTexMgr::Instance()->_loadTexture(name).empty();
        }
        if (!usable) {
            EXPECT_FALSE(world.takeLog().empty()) << "a file that is not used says why";
        }
    }
}

// The loader thread reads files while the host adds locations and logs; only the host
// thread builds.
TEST(LoadingThreads, LoaderThreadReadsWhileHostChangesLocationsAndLogs) {
    RenderWorld& world = RenderWorld::get();
    constexpr int kFiles = 12;
    rktest::writeRig(world.content() / "crowd.skl", "Wave", 1.0f);
    for (int i = 0; i < kFiles; ++i) {
        rktest::writeModel(world.content() / ("Crowd" + std::to_string(i) + ".mdl"),
                           {{{0, 1, 0}, {0.3f, 0.3f, 0.3f}, rktest::kSpineBone}}, "BaseWhite", "Crowd.skeleton");
        rktest::writeTexture(world.content() / ("crowd" + std::to_string(i) + ".png"), Ogre::ColourValue::Blue);
    }
    // The index is brought up to date before the second thread starts, with all the files already
    // written.
    CMeshMgr::Instance()->_refreshFileIndex();

    // While the loader runs, it alone touches this map and the vector below. The host reads them
    // after join, so they need no lock.
    CMeshMgr::ModelFileMap loaded;
    std::atomic<bool> done{false};
    std::vector<bool> texturesRead(kFiles, false);
    std::thread loader([&] {
        for (int i = 0; i < kFiles; ++i) {
            const std::string name = "crowd" + std::to_string(i);
            // The result is stored under a lower-case key although the file is asked for with
            // ".MDL". A null result is stored too and is caught by the check on each entry.
            loaded[name + ".mdl"] = CMeshMgr::Instance()->LoadModelFile(name + ".MDL", false);
            bool read = false;
            CTexMgr::Instance()->LoadEffectTex(name + ".png", read);
            texturesRead[size_t(i)] = read;
        }
        // Set after the last file, as this is what ends the host's loop.
        done = true;
    });
    int round = 0;
    std::vector<rktest::ScratchDir> extra(4);
    // The host keeps changing locations and logging as long as the loader reads. Each round takes
    // the next of four folders, so round 5 uses folder 1, and removes it again before going on.
    while (!done) {
        const std::string location = extra[size_t(round % 4)].path().string();
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.addResourceLocation(location, "FileSystem", "Threads");
        Ogre::LogManager::getSingleton().logMessage("host frame " + std::to_string(round));
        CMeshMgr::Instance()->_FlushDestroyEntity();
        groups.removeResourceLocation(location, "Threads");
        ++round;
    }
    // Joined before the first ASSERT, because an early return that destroys a running std::thread
    // would end the program.
    loader.join();

    ASSERT_EQ(loaded.size(), size_t(kFiles));
    // The meshes are built here, on the host thread, from what the loader has read; the checks on
    // getMesh depend on this call.
    EXPECT_TRUE(CMeshMgr::Instance()->_createModelCTextures(loaded));
    for (const auto& [name, file] : loaded) {
        ASSERT_NE(file, nullptr) << name;
        EXPECT_TRUE(file->getMesh()) << name;
        EXPECT_EQ(file->getMesh()->getSkeletonName(), "crowd.skl");
    }
    for (int i = 0; i < kFiles; ++i)
        EXPECT_TRUE(texturesRead[size_t(i)]);
    bool loadedFlag = false;
    RkTextureFile* texture = CTexMgr::Instance()->LoadEffectTex("crowd0.png", loadedFlag);
    // Loading and making a texture are two steps: the first gives the file's data and a flag, the
    // second turns them into a texture whose index finds it again.
    CTexture* made = CTexMgr::Instance()->UpdateEffectDefaultTex("crowd0.png", texture, loadedFlag);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(CTexMgr::Instance()->GetEffectTex(made->GetIndex()), made);
}

} // namespace
