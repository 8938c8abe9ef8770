// The live characters of the manager: making them, their per-frame passes and the render order.
#include "CharacterWorld.h"

#include <OrvelEngine/avatar/OvAvatar.h>

#include <OgreEntity.h>
#include <OgreMesh.h>
#include <OgreSceneNode.h>
#include <OgreSubMesh.h>

#include <rk/render/RkAvatar.h>
#include <rk/render/RkEntity.h>
#include <rk/render/RkRender.h>

#include <algorithm>
#include <array>
#include <vector>

namespace chartest {
namespace {

using namespace OrvelEngine;

using CharacterManagerTest = CharacterWorld;

/// A host's character that, on its frame, destroys another character and makes a new one.
class Meddler : public OvCharacter {
public:
    using OvCharacter::OvCharacter;

    static OvCharacter* make(unsigned int id, unsigned int descId, OvAvatar* avatar) {
        return new Meddler(id, static_cast<int>(descId), avatar);
    }

    void updateFrame(float dt) override {
        OvCharacter::updateFrame(dt);
        ++frames;
        OvCharacterManager& characters = OvCharacterManager::getSingleton();
        if (spawn != 0)
            characters.createChar(spawn, kGuard, &Meddler::make);
        spawn = 0;
        // The victim may be this character: nothing of it is touched afterwards.
        characters.destroyChar(victim);
    }

    unsigned int victim = 0;
    unsigned int spawn = 0;
    int frames = 0;
};

/// Tells of the characters it is given; destroys one of them on the way when asked.
class Notifier : public OvRenderEngineNotifier {
public:
    void notifyCharacter(OvCharacter* character) override {
        told.push_back(character->getObjID());
        if (destroyOnFirst != 0 && told.size() == 1)
            OvCharacterManager::getSingleton().destroyChar(destroyOnFirst);
    }
    void getLinkPointWorldPos(const String&, OvCharacter*, Ogre::Vector3& position) override {
        position = Ogre::Vector3::ZERO;
    }
    void setCharacterLightPos(const Ogre::Vector3&) override {}

    std::vector<unsigned int> told;
    unsigned int destroyOnFirst = 0;
};

std::vector<unsigned int> idsOf(const std::vector<OvCharacter*>& characters) {
    std::vector<unsigned int> ids;
    for (const OvCharacter* character : characters)
        ids.push_back(character->getObjID());
    return ids;
}

TEST_F(CharacterManagerTest, ACharacterIsMadeFromItsKindWithAnAvatarNamedAfterIt) {
    OvCharacter* guard = make(7, kGuard);
    EXPECT_EQ(guard->getAvatar()->getName(), "guard7");
    EXPECT_EQ(guard->getAvatar()->getOriginalName(), "guard");
    EXPECT_TRUE(modelOf(guard)->hasSkeleton());
    EXPECT_EQ(guard->getAvatar()->getAppearance().m_mapSkins.size(), 2u);
    EXPECT_EQ(manager().findChar(7), guard);

    OvCharacter* ghost = make(8, kGhost);
    EXPECT_TRUE(ghost->getAvatar()->getAppearance().m_mapSkins.empty());
    EXPECT_TRUE(ghost->getAvatar()->getOriginalName().empty());

    EXPECT_EQ(manager().createChar(9, 4242), nullptr);
    manager().setScene(nullptr);
    EXPECT_EQ(manager().createChar(9, kGuard), nullptr);
    EXPECT_EQ(manager().findChar(9), nullptr);
    EXPECT_EQ(manager().getCharMapSize(), 2);
}

TEST_F(CharacterManagerTest, TheSelectedEquipmentEffectIsTheLastOfACharacterWithAnAvatar) {
    make(7, kGuard);
    manager().loadSelectedEquipEffect(99);
    EXPECT_EQ(manager().getSelectedEquipEffectId(), -1);
    manager().loadSelectedEquipEffect(7);
    EXPECT_EQ(manager().getSelectedEquipEffectId(), 7);
    manager().destroyChar(7);
    manager().loadSelectedEquipEffect(7);
    EXPECT_EQ(manager().getSelectedEquipEffectId(), 7);
}

TEST_F(CharacterManagerTest, MakingAnIdTwiceLeavesTheFirstCharacterToItsCaller) {
    OvCharacter* first = make(7);
    OvCharacter* second = make(7);
    ASSERT_NE(first, second);
    EXPECT_EQ(manager().findChar(7), second);
    EXPECT_EQ(manager().getCharMapSize(), 1);
    // Releasing the first leaves the second registered; destroying the id then releases only the second.
    first->release();
    EXPECT_EQ(manager().findChar(7), second);
    manager().destroyChar(7);
    EXPECT_EQ(manager().getCharMapSize(), 0);

    manager().addCharToMangager(kNoCharacterId, make(8));
    EXPECT_EQ(manager().findChar(kNoCharacterId), nullptr);
}

TEST_F(CharacterManagerTest, CharactersMayBeMadeAndDestroyedFromInsideTheFramePasses) {
    auto* meddler = static_cast<Meddler*>(manager().createChar(1, kGuard, &Meddler::make));
    ASSERT_NE(meddler, nullptr);
    for (unsigned int id = 2; id <= 6; ++id)
        make(id);
    meddler->victim = 4;
    meddler->spawn = 20;
    manager().updateFrame(0.1f);
    EXPECT_EQ(manager().findChar(4), nullptr);
    ASSERT_NE(manager().findChar(20), nullptr);
    EXPECT_EQ(static_cast<Meddler*>(manager().findChar(20))->frames, 0);
    EXPECT_EQ(meddler->frames, 1);

    // The meddler destroys itself.
    meddler->victim = 1;
    manager().updateFrame(0.1f);
    EXPECT_EQ(manager().findChar(1), nullptr);
    EXPECT_EQ(static_cast<Meddler*>(manager().findChar(20))->frames, 1);
    manager().checkEvent(0.1f);
    EXPECT_EQ(manager().getCharMapSize(), 5);
}

TEST_F(CharacterManagerTest, AnAvatarSwapMovesTheCharacterOntoTheNewKindWhereItStood) {
    OvCharacter* guard = make(1, kGuard);
    guard->setPosition(Ogre::Vector3(5, ground(5, 6), 6), true);
    guard->moveTo(Ogre::Vector3(9, 0, 6), false);
    OvAvatar* old = guard->getAvatar();
    // Onto its own kind, or while the avatar stands in for missing files, nothing changes.
    manager().changeCharAvatar(1, kGuard, kWalkMotion, true);
    old->setInMiniRes(true);
    manager().changeCharAvatar(1, kClimber, kWalkMotion, true);
    EXPECT_EQ(guard->getAvatar(), old);
    old->setInMiniRes(false);

    manager().changeCharAvatar(1, kClimber, kWalkMotion, true);
    ASSERT_NE(guard->getAvatar(), old);
    EXPECT_EQ(guard->getAvatar()->getName(), "guard1_change_1004");
    EXPECT_EQ(guard->getDescId(), kClimber);
    EXPECT_TRUE(guard->getPosition().positionEquals(Ogre::Vector3(5, ground(5, 6), 6)));
    EXPECT_FALSE(guard->isArrived());
    EXPECT_EQ(guard->getMotionId(), static_cast<int>(kWalkMotion));
    // The guard's scale target was its kind's 1.5; the climber's is 1.
    EXPECT_FLOAT_EQ(guard->getScaleEnd(), 1.0f);
}

TEST_F(CharacterManagerTest, ASwappedAvatarDrawsAtTheCharactersScaleInTheSceneItWasMadeIn) {
    // Grown to 1.5 by hand, the statue swaps to a kind of the same scale target: nothing grows it back.
    OvCharacter* statue = make(1, kStatue);
    statue->setScale(1.5f);
    manager().changeCharAvatar(1, kClimber, kWalkMotion, true);
    ASSERT_NE(statue->getAvatar(), nullptr);
    EXPECT_FLOAT_EQ(statue->getScale(), 1.5f);
    EXPECT_TRUE(statue->getAvatar()->getSceneNode()->_getDerivedScale().positionEquals(Ogre::Vector3(1.5f)));

    // After a change of map the next swap makes its avatar in the new scene; the character goes with it.
    auto other = std::make_unique<OvScene>("other", "", nullptr);
    Ogre::Camera* otherCamera = other->createCamera("other", /*makeDefault=*/true);
    auto otherRender = std::make_unique<RkRender>(other->getSceneMgr(), otherCamera);
    manager().setScene(other.get());
    statue->setPosition(Ogre::Vector3(4, 0, 3), true);
    manager().changeCharAvatar(1, kGuard, kWalkMotion, true);
    OvAvatar* moved = statue->getAvatar();
    ASSERT_NE(moved, nullptr);
    ASSERT_EQ(moved->getScene(), other.get());
    Ogre::SceneNode* control = statue->getMoveControlNode();
    EXPECT_EQ(moved->getSceneNode()->getParent(), control);
    EXPECT_EQ(control->getParent(), other->getRootNode());
    EXPECT_EQ(control->getCreator(), other->getSceneMgr());
    const Ogre::Vector3 stood = statue->getPosition();
    EXPECT_FLOAT_EQ(stood.x, 4.0f);
    EXPECT_TRUE(moved->getSceneNode()->_getDerivedPosition().positionEquals(stood));
    // The first scene can go: nothing of the character hangs in it.
    scene.reset();
    statue->setPosition(Ogre::Vector3(2, 0, 2), true);
    EXPECT_TRUE(moved->getSceneNode()->_getDerivedPosition().positionEquals(statue->getPosition()));
    EXPECT_FLOAT_EQ(statue->getPosition().x, 2.0f);
    manager().destroyAllChars();
    manager().setScene(nullptr);
    other.reset();
    otherRender.reset();
}

TEST_F(CharacterManagerTest, NearPlayerSlotsFillThenTakeTheNearerFromTheFarthestHolder) {
    using Slots = std::array<int, OvCharacterManager::kNearPlayerSlots>;
    std::vector<OvCharacter*> characters{nullptr};
    for (unsigned int id = 1; id <= 6; ++id) {
        characters.push_back(make(id));
        characters.back()->setRenderDistanceKey(static_cast<float>(id * id));
    }
    for (unsigned int id = 1; id <= 4; ++id)
        EXPECT_TRUE(manager()._tryUpdateNearPlayer(characters[id])) << id;
    EXPECT_EQ(manager().getNearPlayers(), (Slots{1, 2, 3, 4}));
    EXPECT_EQ(manager().getLastNearPlayer(), 4);
    EXPECT_FALSE(manager()._tryUpdateNearPlayer(characters[2])) << "already held";
    EXPECT_EQ(manager().getLastNearPlayer(), 4);

    // Full: one farther than every holder is refused; a nearer one takes the farthest holder's slot.
    EXPECT_FALSE(manager()._tryUpdateNearPlayer(characters[5]));
    EXPECT_EQ(manager().getLastNearPlayer(), -1);
    EXPECT_EQ(manager().getEvictedNearPlayer(), -1);
    characters[6]->setRenderDistanceKey(0.5f);
    EXPECT_TRUE(manager()._tryUpdateNearPlayer(characters[6]));
    EXPECT_EQ(manager().getNearPlayers(), (Slots{1, 2, 3, 6}));
    EXPECT_EQ(manager().getLastNearPlayer(), 6);
    EXPECT_EQ(manager().getEvictedNearPlayer(), 4);

    // The slot of a character gone is taken before any distance is compared.
    manager().destroyChar(2);
    EXPECT_TRUE(manager()._tryUpdateNearPlayer(characters[5]));
    EXPECT_EQ(manager().getNearPlayers(), (Slots{1, 5, 3, 6}));

    // Holders gone, or whose avatars carry no effects (none of these do), are let go.
    manager().destroyChar(1);
    manager()._clearUnreferencedPlayerID();
    EXPECT_EQ(manager().getNearPlayers(), (Slots{-1, -1, -1, -1}));
}

class RenderOrderTest : public CharacterWorld {
protected:
    void SetUp() override {
        CharacterWorld::SetUp();
        render->SetRolePosition(Ogre::Vector3(0, 0, 0));
    }

    /// A character `distance` units along +x from the player.
    OvCharacter* at(unsigned int id, float distance, eCharType type = CharTypeDefault) {
        OvCharacter* character = make(id);
        character->setPosition(Ogre::Vector3(distance, 0, 0), true);
        character->setCharType(type);
        return character;
    }
};

TEST_F(RenderOrderTest, TheRenderListIsNearestFirstWithinThePetAndShadowBudgets) {
    at(1, 4.0f, CharTypePet);
    at(2, 1.0f, CharTypePet);
    at(3, 3.0f, CharTypePet);
    at(4, 2.0f);
    OvCharacter* kept = at(5, 9.0f);
    modelOf(kept)->SetAlwaysKeep(true);
    OvCharacter* hidden = at(6, 0.5f);
    hidden->setVisible(false);
    manager().SetPetLodNum(2);
    manager().SetShadowLodNum(2);
    manager().sortAvatarByPos();

    EXPECT_EQ(idsOf(manager().getRenderList()), (std::vector<unsigned int>{2, 4, 3, 5}));
    EXPECT_TRUE(modelOf(manager().findChar(3))->IsPetShown());
    EXPECT_FALSE(modelOf(manager().findChar(1))->IsPetShown());
    EXPECT_TRUE(modelOf(manager().findChar(2))->IsCastShadow());
    EXPECT_TRUE(modelOf(manager().findChar(4))->IsCastShadow());
    EXPECT_FALSE(modelOf(manager().findChar(3))->IsCastShadow());
    EXPECT_TRUE(modelOf(kept)->IsCastShadow());
    EXPECT_FLOAT_EQ(manager().findChar(3)->getRenderDistanceKey(), 9.0f);

    // A destroyed character leaves the list at once.
    manager().destroyChar(4);
    EXPECT_EQ(idsOf(manager().getRenderList()), (std::vector<unsigned int>{2, 3, 5}));

    // One whose avatar its scene deleted is not listed (its place in the pet budget goes to pet 1); one whose
    // avatar was swapped is, with the new model's flags.
    scene->deleteObj(manager().findChar(2)->getAvatar());
    manager().changeCharAvatar(3, kClimber, kWalkMotion, true);
    manager().SetShadowLodNum(0);
    manager().sortAvatarByPos();
    EXPECT_EQ(idsOf(manager().getRenderList()), (std::vector<unsigned int>{3, 1, 5}));
    EXPECT_FALSE(modelOf(manager().findChar(3))->IsCastShadow());
}

TEST_F(RenderOrderTest, PastTwentyAvatarsThatAllowItTheFartherDrawAtLowDetail) {
    // The first guard loads the meshes with one detail level, so it allows no low detail; the guards made after the
    // meshes are given a second level allow it.
    OvCharacter* first = at(100, 0.5f);
    std::vector<Ogre::MeshPtr> meshes;
    for (const auto& [channel, entity] : modelOf(first)->getSkinEntityMap())
        meshes.push_back(entity->getOgreEntity()->getMesh());
    ASSERT_FALSE(meshes.empty());
    for (const Ogre::MeshPtr& mesh : meshes)
        mesh->_setLodInfo(2);
    for (unsigned int id = 1; id <= 22; ++id)
        at(id, static_cast<float>(id));
    ASSERT_FALSE(modelOf(first)->IsLodAllowed());
    ASSERT_TRUE(modelOf(manager().findChar(1))->IsLodAllowed());
    modelOf(manager().findChar(21))->SetUseLod(true);
    manager().sortAvatarByPos();
    for (unsigned int id = 1; id <= 22; ++id)
        EXPECT_EQ(modelOf(manager().findChar(id))->IsUseLod(), id > 20) << id;
    EXPECT_FALSE(modelOf(first)->IsUseLod());
    EXPECT_EQ(manager().getRenderList().size(), 23u);

    // Nearer than all of them, the first guard does not push the twentieth out of full detail.
    first->setPosition(Ogre::Vector3(0.1f, 0, 0), true);
    manager().sortAvatarByPos();
    EXPECT_FALSE(modelOf(manager().findChar(20))->IsUseLod());
    manager().destroyAllChars();
    for (const Ogre::MeshPtr& mesh : meshes)
        mesh->_setLodInfo(1);
}

TEST_F(RenderOrderTest, TheNotifierHearsOfTheListedCharactersButNotOfOnesDestroyedOnTheWay) {
    at(1, 1.0f);
    at(2, 2.0f);
    at(3, 3.0f);
    manager().sortAvatarByPos();
    manager().notifySortBasaltEngine();

    Notifier notifier;
    notifier.destroyOnFirst = 2;
    manager().renderEngineNotifier = &notifier;
    manager().notifySortBasaltEngine();
    manager().renderEngineNotifier = nullptr;
    EXPECT_EQ(notifier.told, (std::vector<unsigned int>{1, 3}));
}

TEST_F(RenderOrderTest, TheDistanceOrderPutsCharactersBeforeOthersAndNeedsThePlayer) {
    OvCharacter* near = at(1, 1.0f);
    OvCharacter* far = at(2, 5.0f);
    EXPECT_TRUE(OvCharacterManager::avatarCompareFun(near, far));
    EXPECT_FALSE(OvCharacterManager::avatarCompareFun(far, near));
    EXPECT_FLOAT_EQ(far->getRenderDistanceKey(), 25.0f);
    EXPECT_TRUE(OvCharacterManager::avatarCompareFun(far, nullptr));
    EXPECT_FALSE(OvCharacterManager::avatarCompareFun(nullptr, far));
    EXPECT_FALSE(OvCharacterManager::avatarCompareFun(nullptr, nullptr));
    render->ClearRolePosition();
    EXPECT_FALSE(OvCharacterManager::avatarCompareFun(near, far));
    EXPECT_FALSE(OvCharacterManager::avatarCompareFun(far, near));
}

} // namespace
} // namespace chartest
