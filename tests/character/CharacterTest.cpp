// A character as a whole: the avatar it owns and carries, its lifetime against its scene, and its equipment.
#include "CharacterWorld.h"

#include <OrvelEngine/avatar/OgreAvatar.h>
#include <OrvelEngine/avatar/OvAvatar.h>
#include <OrvelEngine/avatar/OvAvatarManager.h>

#include <rk/render/RkAvatar.h>

#include <OgreSceneNode.h>

namespace chartest {
namespace {

using namespace OrvelEngine;

using CharacterTest = CharacterWorld;

/// Key of a trail: channel × 10000 + tag index.
constexpr unsigned int trailKey(int channel, unsigned int tagIndex) {
    return static_cast<unsigned int>(channel) * OvCharacter::kSlashKeyChannelFactor + tagIndex;
}

TEST_F(CharacterTest, TheAvatarTakesItsPlaceOnTheMoveControlNodeUnderTheRoot) {
    OvAvatarAppearance look;
    OvAvatar* avatar = scene->createAvatar("standing", "guard.skl", look, "", true, -1, false);
    ASSERT_NE(avatar, nullptr);
    avatar->getSceneNode()->setPosition(3, 1, 2);
    avatar->getSceneNode()->setOrientation(Ogre::Quaternion(Ogre::Degree(30), Ogre::Vector3::UNIT_Y));
    auto* character = new OvCharacter(50, static_cast<int>(kGuard), avatar);
    manager().addCharToMangager(50, character);

    Ogre::SceneNode* control = character->getMoveControlNode();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->getParent(), scene->getRootNode());
    EXPECT_EQ(avatar->getSceneNode()->getParent(), control);
    EXPECT_EQ(avatar->getSceneNode()->getPosition(), Ogre::Vector3::ZERO);
    EXPECT_EQ(avatar->getOwner(), character);
    // It shows where it stood.
    EXPECT_TRUE(character->getPosition().positionEquals(Ogre::Vector3(3, 1, 2)));
    EXPECT_TRUE(avatar->getSceneNode()->_getDerivedOrientation().equals(
        Ogre::Quaternion(Ogre::Degree(30), Ogre::Vector3::UNIT_Y), Ogre::Degree(0.5f)));
    EXPECT_EQ(character->getAnimationName(), "standing_Animation");
    EXPECT_FLOAT_EQ(character->getScaleEnd(), 1.5f);

    // Moved, the avatar's node is where the character is without waiting for a frame.
    character->setPosition(Ogre::Vector3(6, ground(6, 7), 7), /*stop=*/true);
    EXPECT_TRUE(avatar->getSceneNode()->_getDerivedPosition().positionEquals(Ogre::Vector3(6, ground(6, 7), 7)));
}

TEST_F(CharacterTest, TheCharacterOwnsItsAvatarAndOutlivesItsScene) {
    OvCharacter* released = make(1);
    OvCharacter* survivor = make(2);
    const int releasedAvatar = released->getAvatar()->getAvatarCountID();
    const int survivorAvatar = survivor->getAvatar()->getAvatarCountID();
    manager().destroyChar(1);
    EXPECT_FALSE(OvAvatarManager::getSingleton().avatarIsAlive(releasedAvatar));
    EXPECT_EQ(manager().findChar(1), nullptr);

    survivor->setPosition(Ogre::Vector3(4, ground(4, 4), 4), true);
    scene.reset();
    EXPECT_FALSE(OvAvatarManager::getSingleton().avatarIsAlive(survivorAvatar));
    EXPECT_EQ(survivor->getAvatar(), nullptr);
    // Without its avatar the character still runs its frame and leaves the avatar alone.
    survivor->moveTo(Ogre::Vector3(8, 0, 4), false);
    survivor->updateFrame(0.1f);
    survivor->setVisible(false);
    EXPECT_TRUE(survivor->setMotion(kWalkMotion, false, false, false, false));
    EXPECT_EQ(survivor->getMotionId(), -1);
    manager().destroyChar(2);
    EXPECT_EQ(manager().getCharMapSize(), 0);
}

TEST_F(CharacterTest, EquipmentIsWornOncePerPartWithTheTrailsOfItsDecorations) {
    OvCharacter* guard = make(1);
    guard->addEquip(kBlade, 1, false);
    // The decoration's extension counts whatever its case; the record naming a single link point makes no trail.
    ASSERT_EQ(guard->getSlashes().size(), 1u);
    const OvSlashInstance& trail = guard->getSlashes().at(trailKey(kBladeChannel, 0));
    EXPECT_EQ(trail.slashId, kBladeSlash);
    EXPECT_EQ(trail.linkName1, "hilt");
    EXPECT_EQ(trail.linkName2, "tip");
    EXPECT_EQ(trail.channel, static_cast<unsigned int>(kBladeChannel));
    EXPECT_EQ(trail.equipId, kBlade);
    EXPECT_EQ(trail.skinTrail, 0u);
    EXPECT_EQ(guard->getAvatar()->getAppearance().m_mapDecorations.count(kBladeChannel), 1u);

    // The same id on the same part does nothing, even applied; so refreshEquip makes no trails again.
    guard->destroySlash(trailKey(kBladeChannel, 0));
    guard->addEquip(kBlade, 1, true);
    EXPECT_TRUE(guard->getSlashes().empty());
    guard->refreshEquip();
    EXPECT_TRUE(guard->getSlashes().empty());
    guard->refreshSlash();
    EXPECT_EQ(guard->getSlashes().size(), 1u);

    // A look of both skins and decorations has no trails; an id without equipment descriptor is ignored.
    guard->addEquip(kMixed, 3, false);
    guard->addEquip(4242, 5, false);
    EXPECT_EQ(guard->getSlashes().size(), 1u);
    EXPECT_EQ(guard->_getMapEquip(), (OvCharacter::EquipMap{{1, kBlade}, {3, kMixed}}));

    // The wing part takes its id as the appearance id, without trails.
    guard->addEquip(kWings, kEquipPartWing, false);
    EXPECT_EQ(guard->getAvatar()->getAppearance().m_mapDecorations.count(11), 1u);
    EXPECT_EQ(guard->getSlashes().size(), 1u);

    guard->removeEquip(1, false);
    EXPECT_TRUE(guard->getSlashes().empty());
    EXPECT_EQ(guard->getAvatar()->getAppearance().m_mapDecorations.count(kBladeChannel), 0u);
    guard->removeAllEquips(false);
    EXPECT_TRUE(guard->_getMapEquip().empty());
}

TEST_F(CharacterTest, OnlyTheFirstDefaultEquipmentIsPutOnAndANewAvatarKeepsTheRest) {
    OvCharacter* knight = make(1, kKnight);
    knight->addDefaultEquip();
    EXPECT_EQ(knight->_getMapEquip(), (OvCharacter::EquipMap{{2, kBlade}}));

    knight->_setMapEquip({{7, kPlain}});
    OvAvatar* old = knight->getAvatar();
    OvAvatarAppearance look;
    OvAvatar* fresh = scene->createAvatar("knight_new", "guard.skl", look, "", true, -1, true);
    ASSERT_NE(fresh, nullptr);
    knight->changeAvatar(static_cast<int>(kKnight), fresh);
    scene->deleteObj(old);
    EXPECT_EQ(knight->getAvatar(), fresh);
    EXPECT_EQ(fresh->getOwner(), knight);
    EXPECT_EQ(fresh->getSceneNode()->getParent(), knight->getMoveControlNode());
    EXPECT_EQ(knight->_getMapEquip(), (OvCharacter::EquipMap{{2, kBlade}, {7, kPlain}}));

    // Without a new avatar the character lets go of the one it had, which is the caller's from then on.
    knight->changeAvatar(static_cast<int>(kKnight), nullptr);
    EXPECT_EQ(knight->getAvatar(), nullptr);
    EXPECT_EQ(knight->_getMapEquip(), (OvCharacter::EquipMap{{2, kBlade}, {7, kPlain}}));
    scene->deleteObj(fresh);

    knight->destroyAvatar();
    EXPECT_EQ(knight->getAvatar(), nullptr);
    EXPECT_TRUE(knight->_getMapEquip().empty());
    EXPECT_TRUE(knight->getSlashes().empty());
}

TEST_F(CharacterTest, PlayerTypesMarkTheModelAndTheFinalLookIsTheCurrentOne) {
    OvCharacter* guard = make(1);
    guard->setCharType(CharTypeOtherPlayer);
    EXPECT_TRUE(modelOf(guard)->IsPlayer());
    guard->setCharType(CharTypePet);
    EXPECT_FALSE(modelOf(guard)->IsPlayer());

    guard->addAppearanceId(static_cast<int>(kWings), false);
    OvAvatarAppearance out;
    OvCharacterDesc untouched;
    OvCharacterDesc* desc = &untouched;
    Ogre::ColourValue colour = Ogre::ColourValue::Red;
    guard->getFinalAppearance(out, desc, colour);
    EXPECT_EQ(out.m_mapSkins.size(), 2u);
    EXPECT_EQ(out.m_mapDecorations.count(11), 1u);
    EXPECT_EQ(desc, &untouched);
    EXPECT_EQ(colour, Ogre::ColourValue::Red);

    guard->removeAppearanceId(static_cast<int>(kWings), false);
    EXPECT_EQ(guard->getAvatar()->getAppearance().m_mapDecorations.count(11), 0u);
}

} // namespace
} // namespace chartest
