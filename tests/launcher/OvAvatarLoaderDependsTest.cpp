/*
 * Drives the engine's launcher front end from both sides: as the host, by placing characters and
 * running frames, and as the launcher, by reading requests and writing answers byte by byte. A
 * character with missing files takes its placeholder's kind, its file names go out in a request
 * with a handle, and an answer bearing that handle brings it back. Later tests cover scene levels,
 * progress figures and the end of all downloads. Each test gets a fresh FrontEndWorld, so handles
 * are expected to start at 1 and characters to start unloaded.
 */
#include "FrontEndWorld.h"
#include "PackageWriter.h"

#include <OrvelEngine/avatar/OvAvatar.h>
#include <OrvelEngine/launcher/AvatarLoaderSocket.h>
#include <OrvelEngine/launcher/OvMiniResDependceManager.h>

#include <rk/render/RkEntity.h>

#include <OgreEntity.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreResourceGroupManager.h>
#include <OgreSubEntity.h>
#include <OgreTechnique.h>

#include <gtest/gtest.h>

using namespace OrvelEngine;

namespace launchertest {
namespace {

// Compared whole with what the engine presents, so the punctuation counts too.
const char* const kDownloadFailed = "下载文件失败，请关闭客户端重启launcher!";
const char* const kLinkLost = "响应到一个事件,但是此时已经跟launcher断开连接了!";

using FrontEndTest = FrontEndWorld;
using Characters = std::vector<OvCharacter*>;

// Looks for a package by the exact path it was announced with, in the default group's list of
// locations.
bool registered(const std::string& path) {
    for (const auto& location : Ogre::ResourceGroupManager::getSingleton().getResourceLocationList(Ogre::RGN_DEFAULT))
        if (location.archive->getName() == path)
            return true;
    return false;
}

/// The name of the material a skin's first sub-entity draws with, without the renderer's copy suffix.
std::string materialOf(RkEntity* entity) {
    if (!entity)
        return "";
    const std::string name = entity->getOgreEntity()->getSubEntity(0)->getMaterialName();
    // With no '#' in the name, find() gives npos and the whole name is kept.
    return name.substr(0, name.find('#'));
}

OvAvatarAppearance hat() {
    OvAvatarAppearance appearance;
    appearance.addSkin({kHatChannel, kHeroHat});
    return appearance;
}

// The full round trip with one character: check, placeholder, request, answer, return. The
// position is compared both after the switch and after the return, because each of them replaces
// the avatar.
TEST_F(FrontEndTest, ACharacterStandsInUntilItsPackageArrivesAndComesBackDressedWhereItStood) {
    ASSERT_TRUE(connect());
    const OvAvatarAppearance extra = hat();
    const Ogre::Vector3 spot(2.0f, 0.0f, -1.0f);
    OvCharacter* hero = place(7, kHero, spot, &extra);
    ASSERT_TRUE(hero);

    // One frame is enough to switch, since the files were already found missing when the hero was
    // placed.
    hostFrame();
    EXPECT_EQ(switched, Characters{hero});
    EXPECT_EQ(hero->getDescId(), kPlaceholder);
    EXPECT_TRUE(hero->getAvatar()->getInMiniRes());
    EXPECT_TRUE(hero->getPosition().positionEquals(spot));

    const std::vector<Request> asked = requests(1);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].handle, 1u);
    EXPECT_EQ(asked[0].level, 4u);
    // Names come in sorted order, each followed by a comma, the last one included.
    EXPECT_EQ(asked[0].fileList, "hero_body.mdl,hero_hat.mdl,");

    answer(downloadResult(0, 1, package("hero.zip")));
    ASSERT_TRUE(framesUntil([&] { return restored(hero, kHero); }));
    EXPECT_EQ(switchedBack, Characters{hero});
    EXPECT_TRUE(hero->getPosition().positionEquals(spot));
    EXPECT_EQ(openedPackages[package("hero.zip")], "Ovz");
    // Dressed in the appearance it was checked with, both models and their material from the package.
    OvAvatarSkin worn;
    // The hat belongs to no installed appearance of the hero, so finding it shows that the look
    // passed at the check was kept through the switch.
    ASSERT_TRUE(hero->getAvatar()->getAppearance().findSkin(kHatChannel, worn));
    EXPECT_EQ(worn.File, kHeroHat);
    EXPECT_EQ(materialOf(skinEntity(hero, 0)), kPackageMaterial);
    EXPECT_EQ(materialOf(skinEntity(hero, kHatChannel)), kPackageMaterial);
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(kPackageMaterial);
    ASSERT_TRUE(material);
    material->load();
    // The texture unit exists only in the package's script, not in the bare material that SetUp
    // made and removed, so this shows where the definition came from.
    EXPECT_EQ(material->getTechnique(0)->getPass(0)->getTextureUnitState(0)->getTextureName(), "red.png");
    EXPECT_TRUE(depends().getPendingAvatars().empty());
    EXPECT_TRUE(messages.empty());
}

// Follows the pending records of three characters. Two heroes lack the same body and share one
// request, while the guard's missing model pulls in its dependences as well.
TEST_F(FrontEndTest, ChecksRecordWhatIsMissingAndSharedNamesAreAskedForOnce) {
    ASSERT_TRUE(OvMiniResDependceManager::getSingleton().LoadFileMeshDepends(kDependenceList));
    ASSERT_TRUE(connect());
    OvCharacter* first = place(7, kHero, Ogre::Vector3::ZERO);
    OvCharacter* second = place(8, kHero, Ogre::Vector3::UNIT_X);
    OvCharacter* guard = place(9, kGuard, Ogre::Vector3::UNIT_Z);
    ASSERT_TRUE(first && second && guard);
    const int guardAvatar = guard->getAvatar()->getAvatarCountID();

    // What is present, or belongs to no avatar, records nothing; a material is judged by its dependencies only.
    EXPECT_TRUE(depends().CheckResource("stand_body.mdl", guardAvatar, {}));
    // An avatar id that no character has: the file is still reported as missing, but no record is
    // made for it.
    EXPECT_FALSE(depends().CheckResource("nowhere.mdl", guardAvatar + 1000, {}));
    EXPECT_TRUE(depends().CheckMaterial("Absent/Material", guardAvatar, {}));
    EXPECT_FALSE(depends().getPendingAvatars().count(guardAvatar + 1000));
    // The dependence list names the cape and the placeholder's body. The body is installed, so
    // only the cape joins the guard's own model.
    EXPECT_EQ(depends().getPendingAvatars().at(guardAvatar).missingNames,
              (std::set<String>{"guard_body.mdl", "guard_cape.png"}));

    hostFrame();
    EXPECT_EQ(switched, (Characters{first, second, guard}));
    const std::vector<Request> asked = requests(2);
    ASSERT_EQ(asked.size(), 2u);
    // No hat here, as these heroes were placed without an extra appearance. One request serves
    // both of them.
    EXPECT_EQ(asked[0].fileList, "hero_body.mdl,");
    EXPECT_EQ(asked[1].handle, 2u);
    EXPECT_EQ(asked[1].fileList, "guard_body.mdl,guard_cape.png,");

    // One answer brings back both characters that waited for its name.
    answer(downloadResult(0, 1, package("hero.zip")));
    ASSERT_TRUE(framesUntil([&] { return restored(first, kHero) && restored(second, kHero); }));
    // Answers are matched by handle, so handle 1 leaves the guard, which waits on handle 2, as it
    // was.
    EXPECT_EQ(guard->getDescId(), kPlaceholder);
    answer(downloadResult(0, 2, package("guard.zip")));
    ASSERT_TRUE(framesUntil([&] { return restored(guard, kGuard); }));
    EXPECT_EQ(switchedBack, (Characters{first, second, guard}));
    EXPECT_TRUE(messages.empty());
}

// Shows that a lost link costs nothing already delivered and that what was still open is asked for
// anew.
TEST_F(FrontEndTest, ALauncherKilledInTheMiddleOfADownloadIsAskedAgainOnceItIsBack) {
    const OvAvatarAppearance extra = hat();
    ASSERT_TRUE(connect());
    OvCharacter* hero = place(7, kHero, Ogre::Vector3(1, 0, 1), &extra);
    OvCharacter* guard = place(8, kGuard, Ogre::Vector3(-1, 0, 1));
    ASSERT_EQ(requests(2).size(), 2u);
    // Handle 2 is answered before handle 1, so answers need not follow the order of the requests.
    answer(downloadResult(0, 2, package("guard.zip")));
    ASSERT_TRUE(framesUntil([&] { return restored(guard, kGuard); }));

    // Killed with the hero's answer half written.
    const std::string heroAnswer = downloadResult(0, 1, package("hero.zip"));
    launcher->send(heroAnswer.substr(0, heroAnswer.size() / 2));
    // Destroying the peer closes both its client and its listener, so the engine cannot reconnect
    // until a new peer takes the same port.
    launcher.reset();
    ASSERT_TRUE(framesUntil([&] { return !depends().getLink().getConnectState(); }));
    EXPECT_EQ(countMessages(kLinkLost), 1u);
    EXPECT_EQ(hero->getDescId(), kPlaceholder);

    launcher = std::make_unique<LauncherPeer>(/*receiveBufferBytes=*/0, OvAvatarLoaderDepends::kLauncherPort);
    // Bytes left from the old connection would be glued to the front of the new stream and spoil
    // its first frame.
    received.clear();
    ASSERT_TRUE(connect());
    const std::vector<Request> again = requests(1);
    ASSERT_EQ(again.size(), 1u);
    // Handles go on counting over a reconnect: 1 and 2 were used before the link was lost. Only
    // the hero's names are sent, as the guard has its package.
    EXPECT_EQ(again[0].handle, 3u);
    EXPECT_EQ(again[0].fileList, "hero_body.mdl,hero_hat.mdl,");
    answer(downloadResult(0, 3, package("hero.zip")));
    ASSERT_TRUE(framesUntil([&] { return restored(hero, kHero); }));
    EXPECT_TRUE(restored(guard, kGuard));
    EXPECT_TRUE(depends().getPendingAvatars().empty());
    // The one message is the lost link, already counted above; the reconnect and the second answer
    // add none.
    EXPECT_EQ(messages.size(), 1u);
}

// Feeds the engine's frame reader in the smallest possible pieces, with frames it has to skip
// ahead of the real answer.
TEST_F(FrontEndTest, AnAnswerCutAtEveryByteAmidGarbageCountsOnlyWhenWhole) {
    ASSERT_TRUE(connect());
    OvCharacter* hero = place(7, kHero, Ogre::Vector3::ZERO);
    ASSERT_EQ(requests(1).size(), 1u);
    // As a body this is malformed: FF 01 reads as the key 255, 02 as its value, and 255 & 7 = 7 is
    // no wire type that decode() accepts.
    const std::string garbage = "\xff\x01\x02garbage";
    // In order: a type that the tests give no meaning, a result whose body cannot be read, a
    // progress frame without its total, and the answer that counts.
    const std::string stream = frame(200, garbage) + frame(kResultFrame, garbage) +
                               frame(kProgressFrame, Body().number(2, 1).bytes()) + // lacks its counts
                               downloadResult(0, 1, package("hero.zip"));
    // Stops one byte short of the end. The hero must still be the placeholder after each of these
    // bytes, so an answer acted on early fails with the position of the cut.
    for (std::size_t cut = 0; cut + 1 < stream.size(); ++cut) {
        launcher->send(stream.substr(cut, 1));
        hostFrame();
        ASSERT_EQ(hero->getDescId(), kPlaceholder) << "after byte " << cut;
    }
    launcher->send(stream.substr(stream.size() - 1));
    ASSERT_TRUE(framesUntil([&] { return restored(hero, kHero); }));
    // Skipped frames must not cost the connection either.
    EXPECT_TRUE(depends().getLink().getConnectState());
    EXPECT_TRUE(messages.empty());
}

TEST_F(FrontEndTest, EveryPackageOfAPassIsRegisteredAndOneThatCannotBeOpenedCountsAsFailed) {
    // The contents are no real image. Only the names in the archive are looked up, so nothing
    // tries to decode them.
    writePackage(downloads.path() / "map2.zip", {{"map2_ground.png", "not read"}});
    writePackage(downloads.path() / "map3.zip", {{"map3_ground.png", "not read"}});
    ASSERT_TRUE(connect());
    OvCharacter* hero = place(7, kHero, Ogre::Vector3::ZERO);
    OvCharacter* guard = place(8, kGuard, Ogre::Vector3::UNIT_X);
    // Both requests have to be out before the answers, which refer to handles 1 and 2.
    ASSERT_EQ(requests(2).size(), 2u);

    // Two notices and two answers before one pass of the front end.
    answer(resourcesNotice(0, 2, package("map2.zip")) + resourcesNotice(0, 3, package("map3.zip")) +
           downloadResult(0, 1, package("hero.zip")) + downloadResult(0, 2, package("lost.zip")));
    ASSERT_TRUE(framesUntil([&] { return restored(hero, kHero); }));
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    EXPECT_TRUE(registered(package("map2.zip")) && registered(package("map3.zip")));
    EXPECT_TRUE(groups.resourceExists(Ogre::RGN_DEFAULT, "map2_ground.png"));
    EXPECT_TRUE(groups.resourceExists(Ogre::RGN_DEFAULT, "map3_ground.png"));
    // Packages from notices are opened as "Ovp", those from download results as "Ovz". The
    // factories of SetUp noted the type for each path.
    EXPECT_EQ(openedPackages[package("map2.zip")], "Ovp");
    EXPECT_EQ(openedPackages[package("map3.zip")], "Ovp");
    EXPECT_EQ(openedPackages[package("hero.zip")], "Ovz");
    // lost.zip was never written, so opening it fails although its answer carried the same code as
    // the good one.
    EXPECT_FALSE(registered(package("lost.zip")));
    EXPECT_EQ(countMessages(kDownloadFailed), 1u);
    // The guard's names stay waiting; the host may still bring it back at once.
    EXPECT_EQ(guard->getDescId(), kPlaceholder);
    // A failed package does not release its names, which is why the guard stays on the placeholder
    // instead of coming back without a body.
    EXPECT_EQ(depends().getPendingAvatars().at(guard->getAvatar()->getAvatarCountID()).waitingNames,
              std::set<String>{kGuardBody});
    EXPECT_TRUE(depends().changeBackToClientAvatar(guard, 0));
    // Only the kind and the flag are checked, not restored(), since the guard's model is still
    // missing.
    EXPECT_EQ(guard->getDescId(), kGuard);
    EXPECT_FALSE(guard->getAvatar()->getInMiniRes());
}

// Switches through the host's direct call instead of a host frame, then checks that names added
// later join the same record without changing the saved look.
TEST_F(FrontEndTest, TheHostSwitchesACharacterAtOnceAndItKeepsTheLookItWasCheckedWith) {
    const OvAvatarAppearance extra = hat();
    OvCharacter* hero = place(7, kHero, Ogre::Vector3::UNIT_Z, &extra);
    const int checked = hero->getAvatar()->getAvatarCountID();
    depends().changeToMiniAvatar(hero);
    EXPECT_EQ(hero->getDescId(), kPlaceholder);
    // Switching gives the character a new avatar with a new count id. The pending record is found
    // under that new id, so the old one is no use for lookups afterwards.
    const int placeholder = hero->getAvatar()->getAvatarCountID();
    ASSERT_NE(placeholder, checked);
    EXPECT_TRUE(depends().getPendingAvatars().at(placeholder).switched);

    // A later check on the placeholder adds its names but keeps the look to come back in.
    EXPECT_FALSE(depends().CheckResource("hero_cape.png", placeholder, OvAvatarAppearance()));
    EXPECT_EQ(depends().getPendingAvatars().at(placeholder).missingNames.count("hero_cape.png"), 1u);
    hostFrame();
    EXPECT_TRUE(switched.empty()); // nothing is left to switch
    ASSERT_TRUE(connect());
    const std::vector<Request> asked = requests(1);
    ASSERT_EQ(asked.size(), 1u);
    // Names from before and after the switch go out together, sorted, so the cape lands between
    // body and hat.
    EXPECT_EQ(asked[0].fileList, "hero_body.mdl,hero_cape.png,hero_hat.mdl,");
    // hero.zip holds no cape. The answer releases the names listed under its handle, whether or
    // not the package contains each of them.
    answer(downloadResult(0, asked[0].handle, package("hero.zip")));
    ASSERT_TRUE(framesUntil([&] { return restored(hero, kHero); }));
    // Had the empty appearance of the second check replaced the saved one, there would be no
    // entity on the hat's channel and this would compare an empty name.
    EXPECT_EQ(materialOf(skinEntity(hero, kHatChannel)), kPackageMaterial);
    EXPECT_TRUE(depends().getPendingAvatars().empty());
}

// Covers two moments of destruction: the hero after its request went out, the guard before it was
// even switched.
TEST_F(FrontEndTest, ACharacterDestroyedWhileItWaitsLeavesNothingBehind) {
    ASSERT_TRUE(connect());
    place(7, kHero, Ogre::Vector3::ZERO);
    hostFrame();
    ASSERT_EQ(requests(1).size(), 1u);
    place(8, kGuard, Ogre::Vector3::UNIT_X); // destroyed before it is switched
    characters().destroyChar(7);
    characters().destroyChar(8);
    hostFrame();
    EXPECT_TRUE(depends().getPendingAvatars().empty());
    // The answer finds nobody waiting. Its package is still registered, and no destroyed character
    // may turn up in `switchedBack`.
    answer(downloadResult(0, 1, package("hero.zip")));
    ASSERT_TRUE(framesUntil([&] { return registered(package("hero.zip")); }));
    EXPECT_TRUE(switchedBack.empty());
    EXPECT_EQ(depends().getRequestedNames(), std::set<String>{kHeroBody}); // the guard's names were never asked for
}

// The names make about 128 KB: 3000 pieces of 34 + 4 + 1 fixed characters, comma included, plus
// 10890 digits, come to 127890 bytes, and the body adds 14.
TEST_F(FrontEndTest, ListsTooLongForOneFrameGoAsSeveralRequests) {
    ASSERT_TRUE(connect());
    OvCharacter* hero = place(7, kHero, Ogre::Vector3::ZERO);
    const int avatar = hero->getAvatar()->getAvatarCountID();
    // The body is already on record from place(). The set keeps it once, so `names` is exactly
    // what has to be asked for.
    std::set<String> names{kHeroBody};
    for (int i = 0; i < 3000; ++i)
        names.insert("pieces/a_rather_long_name_of_part_" + std::to_string(i) + ".png");
    for (const String& name : names)
        depends().CheckResource(name, avatar, hero->getAvatar()->getAppearance());

    std::vector<Request> asked;
    std::set<String> carried;
    // Polls with requests(0), one frame at a time, because the number of requests is not known
    // beforehand.
    framesUntil([&] {
        for (const Request& request : requests(0)) {
            // The 16 bytes leave room for what surrounds the list: 8 of header, 2 each for a
            // one-byte handle and level, and up to 4 for the list's key and length.
            EXPECT_LE(request.fileList.size() + 16, AvatarLoaderSocket::kMaxSentFrameBytes);
            for (const String& name : Ogre::StringUtil::split(request.fileList, ","))
                EXPECT_TRUE(carried.insert(name).second) << name << " asked for twice";
            asked.push_back(request);
        }
        return carried.size() >= names.size();
    });
    EXPECT_GT(asked.size(), 1u);
    EXPECT_EQ(carried, names);
    // Names are sorted, and "hero_body.mdl" comes before "pieces/...", so the body can only stand
    // at the very front of a list. That request gets the package.
    for (const Request& request : asked)
        answer(downloadResult(0, request.handle, request.fileList.find(kHeroBody) == 0 ? package("hero.zip") : ""));
    ASSERT_TRUE(framesUntil([&] { return restored(hero, kHero); }));
    EXPECT_TRUE(messages.empty());
}

// Levels are compared as plain numbers. A notice of 9 covers the scenes that need RDT_Third and 9,
// but not the one that needs 12.
TEST_F(FrontEndTest, ANoticeOfALevelBeyondTheNamedOnesCountsAsItsNumber) {
    std::map<int, int> levels{{7, RDT_Third}, {8, 9}, {9, 12}};
    depends().initSceneInfo(levels);
    ASSERT_TRUE(connect());
    answer(resourcesNotice(0, 9, ""));
    unsigned int level = 0;
    ASSERT_TRUE(framesUntil([&] { return depends().getSceneState(8, level); }));
    EXPECT_TRUE(depends().getSceneState(7, level));
    EXPECT_FALSE(depends().getSceneState(9, level));
    // The level a scene needs is written out even when the answer is false.
    EXPECT_EQ(level, 12u);
    // The host may name such a level too.
    depends().setSceneResDone(ResourceDataType{12});
    EXPECT_TRUE(depends().getSceneState(9, level));
    // Neither 9 nor 12 may pass for the end of all downloads, although both are above the level
    // that announces it.
    EXPECT_FALSE(depends().getReourceLodingIsOver());
}

// Walks through a whole session: scene levels before any notice, progress queries and replies,
// then the notice that everything is present and the shutdown of the link.
TEST_F(FrontEndTest, SceneLevelsProgressAndTheEndOfAllDownloads) {
    std::map<int, int> levels{{7, RDT_Base}, {8, RDT_Third}};
    depends().initSceneInfo(levels);
    unsigned int level = 42;
    EXPECT_FALSE(depends().getSceneState(8, level));
    EXPECT_EQ(level, 3u);
    EXPECT_TRUE(depends().getSceneState(7, level));
    EXPECT_EQ(level, 1u);
    // A marker value: scene 9 is not in the map, so it counts as ready and `level` must be left
    // untouched.
    level = 42;
    EXPECT_TRUE(depends().getSceneState(9, level));
    EXPECT_EQ(level, 42u);

    ASSERT_TRUE(connect());
    OvCharacter* hero = place(7, kHero, Ogre::Vector3::ZERO);
    ASSERT_EQ(requests(1).size(), 1u);
    depends().sendDownLoadProgress(2);
    struct Reply {
        std::uint32_t done, all;
        float progress;
    };
    // 1 of 4 gives 0.25. A total of 0 must give 0 rather than a division by zero, and 6 of 5, more
    // than all, gives 0 as well.
    for (const Reply reply : {Reply{1, 4, 0.25f}, Reply{5, 0, 0.0f}, Reply{6, 5, 0.0f}}) {
        answer(frame(kProgressFrame, Body().number(1, 0).number(2, reply.done).number(3, reply.all).bytes()));
        // The reply may take several frames to arrive, so the raw counts are awaited before the
        // fraction is read; otherwise an older reply could be measured.
        ASSERT_TRUE(framesUntil([&] {
            unsigned int done = 0, all = 0;
            depends().getLink().getCurrDownLoadProgress(done, all);
            return done == reply.done && all == reply.all;
        }));
        EXPECT_FLOAT_EQ(depends().getDownLoadProgress(), reply.progress) << reply.done << "/" << reply.all;
    }
    answer(resourcesNotice(0, 3, ""));
    ASSERT_TRUE(framesUntil([&] { return depends().getSceneState(8, level); }));
    EXPECT_FALSE(depends().getReourceLodingIsOver());

    // Level 4: every package is present. The launcher hears that the engine needs nothing more.
    answer(resourcesNotice(0, RDT_All, package("hero.zip")));
    ASSERT_TRUE(framesUntil([&] { return depends().getReourceLodingIsOver(); }));
    requests(0);
    // The requests themselves are not wanted here. Calling requests(0) is what sorts the other
    // frames into `otherFrames`.
    framesUntil([&] {
        requests(0);
        return std::any_of(otherFrames.begin(), otherFrames.end(),
                           [](const ReadFrame& f) { return f.type == kOverFrame; });
    });
    ASSERT_GE(otherFrames.size(), 2u);
    EXPECT_EQ(otherFrames[0].type, kQueryFrame);
    // The query carries the argument of sendDownLoadProgress(2) as its field 1.
    EXPECT_EQ(otherFrames[0].body, Body().number(1, 2).bytes());
    EXPECT_EQ(otherFrames.back().type, kOverFrame);
    depends().sendDownLoadProgress(3); // nothing is asked once all is done

    // The hero's own request was never answered. The end of all downloads brings it back in its
    // place.
    depends().updateIfOver();
    // The kind is back at once, but the avatar may still be loading, so the full condition is
    // awaited on the next line.
    EXPECT_TRUE(restored(hero, kHero) || hero->getDescId() == kHero);
    ASSERT_TRUE(framesUntil([&] { return restored(hero, kHero); }));
    EXPECT_TRUE(depends().getPendingAvatars().empty());
    EXPECT_FALSE(depends().getLink().getConnectState());
    // The close is seen only once the stream is drained, which the polling above has done up to
    // the final frame.
    EXPECT_TRUE(framesUntil([&] { return launcher->clientClosed(); }));
    // Still the single query from before the end, so the second call with 3 sent nothing.
    EXPECT_EQ(
        std::count_if(otherFrames.begin(), otherFrames.end(), [](const ReadFrame& f) { return f.type == kQueryFrame; }),
        1);
}

} // namespace
} // namespace launchertest
