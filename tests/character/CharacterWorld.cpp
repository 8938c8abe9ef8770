/*
 * Builds a running engine with a sloped terrain scene for the character tests, fed from XML and
 * model files that are written to a scratch directory at each set-up. The tables below refer to
 * each other by id and name, so a change in one usually needs a change in another. Once the
 * managers have read them and hold the scene, a test makes characters, waits for their looks,
 * advances time by hand and draws when it wants a picture. The managers are singletons, so
 * tear-down empties the character manager before the scene goes.
 */
#include "CharacterWorld.h"

#include "ModelFactory.h"
#include "SlopeScene.h"

#include <OrvelEngine/avatar/OgreAvatar.h>
#include <OrvelEngine/avatar/OvAvatar.h>
#include <OrvelEngine/avatar/OvAvatarAppearanceManager.h>
#include <OrvelEngine/avatar/OvAvatarLoader.h>
#include <OrvelEngine/character/OvCharacterMotionManager.h>
#include <OrvelEngine/shell/OvRenderDevice.h>

#include <rk/render/RkAvatar.h>
#include <rk/render/RkRender.h>
#include <rk/terrain/OvTerrainSceneManager.h>

#include <OgreCamera.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>

#include <chrono>
#include <thread>

namespace chartest {
namespace {

using namespace OrvelEngine;

// Record 1005 lists tag point 3 before tag point 2, yet the test of default equipment expects only
// part 2 to be worn, with 3001. The first default is thus the one with the lowest id, not the one
// that stands first in the file.
constexpr const char* kCharacters = R"(<?xml version="1.0" encoding="GB2312" ?>
<Characters>
    <Character Id="1001" AvatarName="guard" AppearanceID="1" BoundsRadius="0.6 1.8 0.6" Scale="1.5">
        <TagPoint Id="1" Type="weapon" Name="hand" />
        <TagPoint Id="4" Type="wing" Name="back" />
    </Character>
    <Character Id="1002" AvatarName="ghost" AppearanceID="-1" />
    <Character Id="1003" AvatarName="guard" AppearanceID="1" FaceToNever="1" />
    <Character Id="1004" AvatarName="guard" AppearanceID="1" BoundsRadius="1 1.8 2" FollowGround="1" />
    <Character Id="1005" AvatarName="guard" AppearanceID="1">
        <TagPoint Id="3" Type="shield" Name="arm" Default="3002" />
        <TagPoint Id="2" Type="weapon" Name="hand" Default="3001" />
    </Character>
</Characters>
)";

// Ids here are what AppearanceID, AppearanceId and Default refer to in the other tables. The
// upper-case extension of blade.GRP matters, as a test expects a trail from it all the same. Look
// 3002 has both a skin and a decoration, the mixture that is expected to give no trail.
constexpr const char* kAppearances = R"(<?xml version="1.0" encoding="GB2312" ?>
<AvatarAppearances>
    <Avatar Name="guard">
        <AppearanceGroup Name="all" SuitID="-1">
            <Appearance Id="1" Name="base">
                <Skins>
                    <Skin Channel="0" File="guard_body.mdl" />
                    <Skin Channel="1" File="guard_head.mdl" />
                </Skins>
            </Appearance>
            <Appearance Id="123" Name="wings">
                <Decorations>
                    <Decoration Channel="11" File="wings.mdl" Link="Spine" />
                </Decorations>
            </Appearance>
            <Appearance Id="3001" Name="blade">
                <Decorations>
                    <Decoration Channel="9" File="blade.GRP" Link="Hand" />
                </Decorations>
            </Appearance>
            <Appearance Id="3002" Name="mixed">
                <Skins>
                    <Skin Channel="2" File="cape.mesh" />
                </Skins>
                <Decorations>
                    <Decoration Channel="10" File="shield.grp" Link="Hand" />
                </Decorations>
            </Appearance>
            <Appearance Id="3003" Name="plain">
                <Decorations>
                    <Decoration Channel="12" File="quiver.grp" Link="Spine" />
                </Decorations>
            </Appearance>
        </AppearanceGroup>
    </Avatar>
</AvatarAppearances>
)";

// The first TagPoints block of 3001 names two link points and gives a trail from hilt to tip. The
// second names one and gives none. With the blade on channel 9 and tag index 0, the trail's key is
// 9 × 10000 + 0 = 90000.
constexpr const char* kEquipments = R"(<?xml version="1.0" encoding="GB2312" ?>
<Equipments>
    <Equipment1 AvatarName="guard" AppearanceId="3001" WeaponType="1" Name="blade">
        <TagPoints SlashId="1" SlashType="0">
            <TagPoint Id="0" Name="hilt" />
            <TagPoint Id="1" Name="tip" />
        </TagPoints>
        <TagPoints SlashId="1" SlashType="0">
            <TagPoint Id="0" Name="pommel" />
        </TagPoints>
    </Equipment1>
    <Equipment1 AvatarName="guard" AppearanceId="3002" WeaponType="2" Name="mixed">
        <TagPoints SlashId="1" SlashType="0">
            <TagPoint Id="0" Name="rim" />
            <TagPoint Id="1" Name="boss" />
        </TagPoints>
    </Equipment1>
    <Equipment1 AvatarName="guard" AppearanceId="3003" WeaponType="3" Name="plain" />
</Equipments>
)";

// The Id is the one that each SlashId in the equipment table names.
constexpr const char* kSlashes = R"(<?xml version="1.0" encoding="GB2312" ?>
<Slashes>
    <Slash Id="1" Strips="1" Texture="" R="255" G="255" B="255" BlendMode="1" />
</Slashes>
)";

// All three motions play the same animation, whose name and file must match the rig that SetUp
// writes.
constexpr const char* kMotions = R"(<?xml version="1.0" encoding="GB2312" ?>
<AvatarMotions Version="1">
    <Avatar Name="guard">
        <Motion Id="1" Name="walk">
            <Animations>
                <Animation Name="walk" File="guard.skl" />
            </Animations>
        </Motion>
        <Motion Id="2" Name="appear">
            <Animations>
                <Animation Name="walk" File="guard.skl" />
            </Animations>
        </Motion>
        <Motion Id="3" Name="wave">
            <Animations>
                <Animation Name="walk" File="guard.skl" Priority="1" />
            </Animations>
        </Motion>
    </Avatar>
</AvatarMotions>
)";

// Events hang on a character id, not on an avatar name, so the other records that use the guard
// avatar have none listed here.
constexpr const char* kMotionEvents = R"(<?xml version="1.0" encoding="GB2312" ?>
<AvatarMotionEvent Version="1">
    <Event CharId="1001">
        <Motion Id="1">
            <Events>
                <Event ID="1" Type="13" ActionFrame="6" RndSoundFile="step.wav" />
            </Events>
        </Motion>
        <Motion Id="2">
            <Events>
                <Event ID="1" Type="7" ActionFrame="3" InitAlpha="0" EndFrame="9" />
                <Event ID="2" Type="14" ActionFrame="0" EquipType="1" Channel="0" Visible="0" />
            </Events>
        </Motion>
    </Event>
</AvatarMotionEvent>
)";

/// How many loader passes a look may take before the test gives up on it.
constexpr int kLoadPasses = 500;

} // namespace

// Takes the height from the slope scene's own helper, so that tests compare against one source.
float ground(float x, float z) {
    return objecttest::SlopeScene::ground(x, z);
}

// A failed ASSERT leaves this method at once. The test body is then skipped but TearDown still
// runs, so TearDown has to cope with a fixture that is only partly built.
void CharacterWorld::SetUp() {
    EngineFixture::SetUp();
    ASSERT_TRUE(startEngine());
    rktest::makeMaterial("Test/Guard", Ogre::ColourValue(0.8f, 0.4f, 0.2f));
    rktest::writeRig(content.path() / "guard.skl", "walk", kWalkSeconds);
    rktest::writeModel(content.path() / "guard_body.mdl",
                       {{Ogre::Vector3(0, 0.9f, 0), Ogre::Vector3(0.3f, 0.9f, 0.2f), rktest::kRootBone}}, "Test/Guard",
                       "guard.skl");
    rktest::writeModel(content.path() / "guard_head.mdl",
                       {{Ogre::Vector3(0, 2.0f, 0), Ogre::Vector3(0.2f, 0.2f, 0.2f), rktest::kSpineBone}}, "Test/Guard",
                       "guard.skl");
    content.write("Characters.xml", kCharacters);
    content.write("AvatarAppearances.xml", kAppearances);
    content.write("Equipments.xml", kEquipments);
    content.write("Slashes.xml", kSlashes);
    content.write("AvatarMotions.xml", kMotions);
    content.write("AvatarMotionEvent.xml", kMotionEvents);
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    groups.addResourceLocation(content.path().string(), "FileSystem", Ogre::RGN_DEFAULT);
    groups.initialiseResourceGroup(Ogre::RGN_DEFAULT);
    objecttest::writeSlopeTerrain(content);

    // Each load is asserted, so a mistake in one of the tables stops the test here and not later
    // as a puzzling failure.
    ASSERT_TRUE(OvAvatarAppearanceManager::getSingleton().loadXMLFile("AvatarAppearances.xml"));
    ASSERT_TRUE(OvCharacterMotionManager::getSingleton().loadXMLFile("AvatarMotions.xml"));
    ASSERT_TRUE(OvCharacterMotionManager::getSingleton().loadXMLFile_Event("AvatarMotionEvent.xml"));
    ASSERT_TRUE(manager().loadXMLFile("Characters.xml"));
    ASSERT_TRUE(manager().loadXMLFile_Weapon("Equipments.xml"));
    ASSERT_TRUE(manager().loadXMLFile_Slash("Slashes.xml"));

    scene = makeScene();
    scene->getSceneMgr()->setWorldGeometry("slope.cfg");
    camera = scene->createCamera("main", /*makeDefault=*/true);
    camera->setPosition(8, 12, 24);
    // Comes after setPosition because lookAt works out the direction from where the camera stands
    // at that moment.
    camera->lookAt(8, 4, 8);
    // Needs both the scene's manager and the camera, so it can only be built after them.
    render = std::make_unique<RkRender>(scene->getSceneMgr(), camera);
    manager().setScene(scene.get());
}

// The type name selects the terrain scene manager, into which SetUp loads slope.cfg. The caller
// owns the scene.
std::unique_ptr<OvScene> CharacterWorld::makeScene() {
    return std::make_unique<OvScene>("characters", Ogre::OvTerrainSceneManager::TYPE_NAME, nullptr);
}

void CharacterWorld::TearDown() {
    // The pointer is null if the engine did not get as far as creating the manager. The characters
    // go while their scene is still there, and the manager drops its scene pointer before the
    // scene is destroyed.
    if (OvCharacterManager* characters = OvCharacterManager::getSingletonPtr()) {
        characters->destroyAllChars();
        characters->setScene(nullptr);
    }
    // Does nothing if the test has already reset the scene itself.
    scene.reset();
    render.reset();
    EngineFixture::TearDown();
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failure
// the caller may therefore get null, or a character whose look is not loaded. A kGhost is returned
// without any waiting.
OvCharacter* CharacterWorld::make(unsigned int id, unsigned int kind) {
    OvCharacter* character = manager().createChar(id, kind);
    EXPECT_NE(character, nullptr) << id;
    if (character && kind != kGhost) {
        EXPECT_TRUE(waitLoaded(character->getAvatar())) << id;
    }
    return character;
}

// Drives the loader from the test's own thread and asks after each pass. A null avatar gives false
// at once. Otherwise it gives up after 500 passes with 2 ms of sleep each, so after at least one
// second.
bool CharacterWorld::waitLoaded(OvAvatar* avatar) {
    for (int pass = 0; avatar && pass < kLoadPasses; ++pass) {
        OvAvatarLoader::getSingleton().update();
        if (avatar->isLoaded())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

// Gives null as soon as any link of the chain is absent: the character, its avatar or the avatar's
// Ogre side. Callers that dereference the result need a character with a model.
RkAvatar* CharacterWorld::modelOf(OvCharacter* character) {
    OvAvatar* avatar = character ? character->getAvatar() : nullptr;
    return avatar && avatar->getOgreAvatar() ? avatar->getOgreAvatar()->getRkAvatar() : nullptr;
}

// The same time goes to all three calls. The scene's animation clock moves first, then the
// characters, and events are checked last, against the state the frame has reached. Nothing is
// drawn.
void CharacterWorld::step(float seconds) {
    scene->advanceAnimationTime(seconds);
    manager().updateFrame(seconds);
    manager().checkEvent(seconds);
}

// Renders through Ogre's root without calling step, so a test that wants movement in the picture
// has to step first.
void CharacterWorld::draw() {
    Ogre::Root::getSingleton().renderOneFrame();
}

} // namespace chartest
