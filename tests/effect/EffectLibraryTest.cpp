// The effect library as the engine loads it: templates, life, pooling, ids, following, switches and limits.
#include "EffectFixture.h"

#include <OrvelEngine/scene/navigation/OvRouteMarker.h>
#include <OrvelEngine/scene/object/OvDecalShadow.h>
#include <rk/effects/OrvelEffect.h>
#include <rk/render/CManualObject.h>
#include <rk/render/CTexMgr.h>

#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <gtest/gtest.h>

#include <set>

using namespace OrvelEngine;
using OrvelEffect::IEffect;

namespace {

using EffectLibraryTest = effecttest::EffectFixture;

TEST_F(EffectLibraryTest, TemplatesThatCannotBeMadeGiveNull) {
    // Template names are matched by case: "Spark" gives null although "spark" is made by other
    // tests. Texture names, in the next test, ignore case.
    for (const char* name : {"missing", "broken", "Spark"})
        EXPECT_EQ(make(name), nullptr) << name;
    IEffect* twin = make("twin");
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->GetTemplateName(), "twin");
    EXPECT_TRUE(twin->IsAlive());
    EXPECT_FALSE(twin->IsAttackEffect());
    EXPECT_TRUE(make("flash")->IsAttackEffect());
}

TEST_F(EffectLibraryTest, ScriptMaterialsGiveTheIndexOfTheirEffectTextureOnceItIsAdded) {
    // Test/Mark is defined twice with different textures, so the index it later gives tells which
    // definition won. Test/Plain names no texture and therefore stays at -1 throughout.
    writeContent("marks.efxm", "# route and shadow marks\nmaterial Test/Mark mark.png\n\nmaterial Test/Plain\n"
                               "material Test/Mark other.png\n");
    writeContent("broken.efxm", "material Test/Early\nmaterial\nmaterial Test/Late\n");
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    // Ogre lists a folder's files when the location is added, so the folder is taken out and added
    // again to make the two files just written visible to the script loader.
    groups.removeResourceLocation(content.path().string(), "EffectTest");
    groups.addResourceLocation(content.path().string(), "FileSystem", "EffectTest");
    OrvelEffect::IEffectScriptLoader& scripts = *library().GetScriptLoader();
    struct Case {
        const char* name;
        int index;
    };
    // The name asked for comes back even for an unknown material, so a caller can tell that there
    // is no texture only by the index -1.
    const auto expect = [&](std::initializer_list<Case> cases) {
        for (const Case& c : cases) {
            const SMaterial material = scripts.GetMaterial(c.name);
            EXPECT_EQ(material.materialName, c.name);
            EXPECT_EQ(material.textureIndex, c.index) << c.name;
        }
    };
    expect({{"Test/Mark", -1}, {"Test/Plain", -1}, {"Test/Unknown", -1}});

    // Only the indices 7 and 8 matter here; the textures behind them are null.
    CTexture mark(Ogre::TexturePtr(), 7);
    CTexture other(Ogre::TexturePtr(), 8);
    // Registered as MARK.png, written mark.png in the script and asked for as mark.PNG below: all
    // three must meet in one entry.
    library().addEffectTexture("MARK.png", &mark);
    library().addEffectTexture("other.png", &other);
    EXPECT_EQ(library().GetEffectTexture("mark.PNG"), &mark);
    // The first definition of a name stands; lines before one that does not read count.
    expect({{"Test/Mark", 7}, {"Test/Plain", -1}, {"Test/Early", -1}});

    // Decal shadows and route marks draw with the script's material.
    OvDecalShadow* shadow = scene->createDecalShadow("blobs", "Test/Mark", "");
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->getManualObject()->getMaterial().textureIndex, 7);
    Ogre::SceneNode* node = scene->getRootNode()->createChildSceneNode();
    {
        // The inner block ends the marker's life before the textures are withdrawn below.
        OvRouteMarker marks(scene.get(), "Test/Mark", node, 1.0f);
        // Exactly one attached object is what makes index 0 and the cast on the next line valid,
        // hence the assertion that stops the test.
        ASSERT_EQ(node->numAttachedObjects(), 1u);
        EXPECT_EQ(static_cast<CManualObject*>(node->getAttachedObject(0))->getMaterial().textureIndex, 7);
    }
    // The library holds the addresses of two locals, so both names are set to null before those go
    // out of scope. The material stays defined and falls back to index -1.
    library().addEffectTexture("mark.png", nullptr);
    library().addEffectTexture("other.png", nullptr);
    expect({{"Test/Mark", -1}});
}

TEST_F(EffectLibraryTest, AnEffectEndsByItselfOrWhenDeactivatedAndIsPooledOnlyWhenRemoved) {
    IEffect* flash = make("flash");
    IEffect* spark = make("spark");
    advance(4); // 0.4 s: the flash still emits
    EXPECT_TRUE(flash->IsAlive());
    advance(2); // its life of 0.5 s is over; its particles die within the linger time
    advance(3);
    EXPECT_FALSE(flash->IsAlive());
    EXPECT_TRUE(spark->IsAlive());
    // After 0.9 s the spark is still alive, so here only switching it off ends it. The three steps
    // after that give its particles time to die.
    spark->SetActive(false);
    advance(3);
    EXPECT_FALSE(spark->IsAlive());
    // Ended effects stay until their holder removes them.
    EXPECT_EQ(library().GetActiveSceneEffectCount(), 2);
    EXPECT_EQ(library().GetFreeEffectListTotalCount(), 0);
    effects().Remove(spark, true);
    // Removal moves the effect from one count to the other: 2 live and 0 free become 1 and 1.
    EXPECT_EQ(library().GetActiveSceneEffectCount(), 1);
    EXPECT_EQ(library().GetFreeEffectListTotalCount(), 1);
    // Marked so, an ended effect frees itself.
    flash->SetSceneEffect(true);
    // The mark is acted on during an update, so one step runs before the counts are read. From
    // then on the flash pointer refers to a pooled effect.
    advance(1);
    EXPECT_EQ(library().GetActiveSceneEffectCount(), 0);
    EXPECT_EQ(library().GetFreeEffectListTotalCount(), 2);
}

TEST_F(EffectLibraryTest, APooledEffectComesBackWithANewIdThatNoHolderOfTheOldOneFinds) {
    IEffect* first = make("spark");
    const unsigned long firstId = first->GetId();
    // Moved away from the origin so that the reset of the position can be seen once the effect
    // comes back from the pool.
    first->GetEffectNode()->SetPosition(Ogre::Vector3(5, 5, 5));
    first->SetActive(false);
    effects().Remove(first, true);
    // The pointer is handed out again for the next spark, so it cannot tell the old effect from
    // the new one. The id can: it stops resolving as soon as the effect is removed.
    EXPECT_EQ(effects().GetById(firstId), nullptr);

    IEffect* second = make("spark");
    EXPECT_EQ(second, first) << "the pooled effect is used again";
    EXPECT_NE(second->GetId(), firstId);
    EXPECT_EQ(library().GetFreeEffectListTotalCount(), 0);
    // The effect was switched off before it went into the pool, so being alive here shows that
    // this state is reset too.
    EXPECT_TRUE(second->IsAlive());
    EXPECT_EQ(second->GetEffectNode()->GetPosition(), Ogre::Vector3::ZERO) << "it starts afresh";
    EXPECT_EQ(effects().GetById(second->GetId()), second);
    // The kind filter of the lookup.
    EXPECT_EQ(library().GetById(second->GetId(), OrvelEffect::ET_CHARACTER), nullptr);
    EXPECT_EQ(library().GetById(second->GetId(), OrvelEffect::ET_SCENE), second);

    std::set<unsigned long> ids{firstId, second->GetId()};
    for (int i = 0; i < 5; ++i) {
        IEffect* again = make("spark");
        // insert reports false for an id already in the set. The second spark stays live while the
        // loop makes and removes five more, which gives seven different ids together with the two
        // seeded above.
        EXPECT_TRUE(ids.insert(again->GetId()).second) << "ids are never reused";
        effects().Remove(again, true);
    }
}

TEST_F(EffectLibraryTest, RemovingANullOrForeignEffectDoesNothing) {
    IEffect* spark = make("spark");
    // Remove is overloaded for effects and ids, among others; the cast picks the effect overload.
    effects().Remove(static_cast<IEffect*>(nullptr), true);
    library().RemoveEffect(nullptr);
    effects().Remove(spark, true);
    effects().Remove(spark, true); // already pooled: not live any more
    // The count must stay at 1: an effect listed twice in the pool could be handed out to two
    // holders at once.
    EXPECT_EQ(library().GetFreeEffectListTotalCount(), 1);
    // Only the equality of the two results is checked, so an unknown id gives the same answer
    // whichever it is.
    EXPECT_EQ(effects().Remove(12345u, true), effects().Remove(12346u, true));
}

TEST_F(EffectLibraryTest, AnEffectHangsUnderItsBindNodeAndFollowsALinkBone) {
    Ogre::SceneNode* holder = scene->getRootNode()->createChildSceneNode(Ogre::Vector3(10, 0, 0));
    IEffect* spark = effects().Create("spark", holder, OrvelEffect::ET_SCENE, false, false, false, false, false);
    spark->GetEffectNode()->SetPosition(Ogre::Vector3(0, 2, 0));
    EXPECT_EQ(spark->GetEffectNode()->GetWorldPosition(), Ogre::Vector3(10, 2, 0));
    // No step runs between this move and the read below, so the world position has to take in the
    // parent's move by itself: (20, 0, 0) plus the local (0, 2, 0).
    holder->setPosition(20, 0, 0);
    EXPECT_EQ(spark->GetEffectNode()->GetWorldPosition(), Ogre::Vector3(20, 2, 0)) << "up to date with its parent";

    struct Hand : OrvelEffect::IEffectBoneSource {
        // Writes the position whatever the bone and leaves rotation and scale as passed in; the
        // result says whether the bone exists.
        bool GetBoneWorldTransform(const OrvelEffect::String& bone, Ogre::Vector3& position, Ogre::Quaternion&,
                                   Ogre::Vector3&) override {
            position = at;
            return bone == "hand";
        }
        Ogre::Vector3 at{1, 2, 3};
    } hand;
    spark->SetLinkBone(&hand, "hand", false, false);
    advance(1);
    // The bone's place replaces the whole position. Added to the holder and the local offset it
    // would be (21, 4, 3).
    EXPECT_EQ(spark->GetEffectNode()->GetWorldPosition(), Ogre::Vector3(1, 2, 3));
    hand.at = Ogre::Vector3(4, 5, 6);
    advance(1);
    EXPECT_EQ(spark->GetEffectNode()->GetWorldPosition(), Ogre::Vector3(4, 5, 6));
    // A null source ends the following. The effect stays where the bone last put it, neither
    // moving on with the hand to the origin nor going back to the holder.
    spark->SetLinkBone(nullptr, "", false, false);
    hand.at = Ogre::Vector3::ZERO;
    advance(1);
    EXPECT_EQ(spark->GetEffectNode()->GetWorldPosition(), Ogre::Vector3(4, 5, 6));

    // A bind node that its owner destroys leaves the effect out of the graph, not dangling.
    scene->getSceneMgr()->destroySceneNode(holder);
    advance(1);
    effects().Remove(spark, true);
}

/// Whether the effect's particle systems would be drawn.
bool drawn(Ogre::SceneManager& manager, IEffect* effect) {
    // The effect node is found again in the scene manager by its name. The effect needs at least
    // one particle system, attached to the first child of that node.
    Ogre::SceneNode* node = manager.getSceneNode(effect->GetEffectNode()->GetName());
    auto* child = static_cast<Ogre::SceneNode*>(node->getChild(0));
    // getVisible reads the object's own flag, so no frame has to be rendered.
    return child->getAttachedObject(0)->getVisible();
}

TEST_F(EffectLibraryTest, SwitchesShowAndHideByKind) {
    Ogre::SceneManager& manager = *scene->getSceneMgr();
    IEffect* sceneEffect = make("spark", OrvelEffect::ET_SCENE);
    IEffect* skill = make("spark", OrvelEffect::ET_CHARACTER);
    EXPECT_TRUE(drawn(manager, sceneEffect) && drawn(manager, skill));
    effects().SetSceneEnable(false);
    EXPECT_FALSE(drawn(manager, sceneEffect));
    EXPECT_TRUE(drawn(manager, skill));
    EXPECT_FALSE(drawn(manager, make("spark", OrvelEffect::ET_SCENE))) << "new scene effects start hidden too";
    effects().SetSceneEnable(true);
    // Both kinds are switched on at this point, so the reflection pass alone hides them.
    effects().OnBeginReflection();
    EXPECT_FALSE(drawn(manager, sceneEffect) || drawn(manager, skill));
    effects().OnEndReflection();
    // The skill's own switch goes off before the common one goes off and on. If the common switch
    // simply set every effect visible, the skill would wrongly reappear.
    skill->GetEffectNode()->SetVisible(false);
    effects().SetVisible(false);
    effects().SetVisible(true);
    EXPECT_TRUE(drawn(manager, sceneEffect));
    EXPECT_FALSE(drawn(manager, skill)) << "its own switch stays";
    effects().SetCharacterEffectVisible(true);
}

TEST_F(EffectLibraryTest, LimitsRefuseSkillEffectsThatAreNotThePlayers) {
    effects().SetSkillEffectMaxNum(2);
    EXPECT_NE(make("spark", OrvelEffect::ET_CHARACTER), nullptr);
    EXPECT_NE(make("spark", OrvelEffect::ET_CHARACTER), nullptr);
    EXPECT_EQ(make("spark", OrvelEffect::ET_CHARACTER), nullptr);
    EXPECT_NE(effects().Create("spark", nullptr, OrvelEffect::ET_CHARACTER, false, /*sourceIsPlayer=*/true, false,
                               false, false),
              nullptr);
    EXPECT_NE(make("spark", OrvelEffect::ET_SCENE), nullptr) << "other kinds are not counted";
    // Two skills plus the player's, which passes the limit but is counted all the same. The
    // refused skill and the scene effect are not in the number.
    EXPECT_EQ(effects().GetActiveCharacterEffectCount(), 3);
    // -1 lifts the limit. With three skills live, the character effect made further down would
    // otherwise be refused.
    effects().SetSkillEffectMaxNum(-1);

    // Creations in one interval.
    effects().ForConsoleTest_SetTotalCreateNum(1);
    // The step opens a new interval, so the creations above do not use up the allowance of one.
    // The second creation then fails until another step has run.
    advance(1);
    EXPECT_NE(make("spark"), nullptr);
    EXPECT_EQ(make("spark"), nullptr);
    advance(1);
    EXPECT_NE(make("spark"), nullptr);
    effects().ForConsoleTest_SetTotalCreateNum(-1);
    // Zero is a real limit, unlike -1: even the first equip effect is refused, while character
    // effects are untouched.
    effects().ForConsoleTest_SetEquipCreateNum(0);
    EXPECT_EQ(make("spark", OrvelEffect::ET_EQUIP), nullptr);
    EXPECT_NE(make("spark", OrvelEffect::ET_CHARACTER), nullptr);

    // This stops creation itself, whereas SetSceneEnable above still gave out a new effect, only
    // hidden.
    effects().Enable(false);
    EXPECT_EQ(make("spark"), nullptr);
    effects().Enable(true);
    EXPECT_NE(make("spark"), nullptr);
}

TEST_F(EffectLibraryTest, TheLevelOfDetailDrawsOnlyTheNearestSkillEffects) {
    Ogre::SceneManager& manager = *scene->getSceneMgr();
    std::vector<IEffect*> skills;
    for (int i = 0; i < 4; ++i) {
        skills.push_back(make("spark", OrvelEffect::ET_CHARACTER));
        skills.back()->GetEffectNode()->SetPosition(Ogre::Vector3(static_cast<float>(10 * i), 0, 0));
    }
    IEffect* important =
        effects().Create("spark", nullptr, OrvelEffect::ET_CHARACTER, false, false, false, /*f4=*/true, false);
    important->GetEffectNode()->SetPosition(Ogre::Vector3(100, 0, 0));
    effects().SetCharLodNum(2);
    // The skills stand at x = 0, 10, 20 and 30, so their distances are 12, 2, 8 and 18 and the two
    // nearest are numbers 1 and 2. The important one is 88 away, is drawn anyway and takes neither
    // of the two places.
    effects().SetMainPlayerPos(Ogre::Vector3(12, 0, 0));
    advance(1);
    EXPECT_TRUE(drawn(manager, skills[1]) && drawn(manager, skills[2]));
    EXPECT_FALSE(drawn(manager, skills[0]) || drawn(manager, skills[3]));
    EXPECT_TRUE(drawn(manager, important));
    // Zero means no limit here, unlike the creation limits, where it refuses everything. The
    // change shows after the next step.
    effects().SetCharLodNum(0);
    advance(1);
    EXPECT_TRUE(drawn(manager, skills[0]) && drawn(manager, skills[3]));
}

TEST_F(EffectLibraryTest, TheFrameLimitAdvancesInStepsOfAThirtiethAtLeast) {
    // A ground effect serves as the detector: a step that runs pulls its height from 5 down to
    // 0.1, so a height of 5 means that no step has run.
    IEffect* ground = make("ground");
    effects().SetLFrameLimit(true);
    ground->GetEffectNode()->SetPosition(Ogre::Vector3(0, 5, 0));
    advance(3, 0.01f);
    EXPECT_EQ(ground->GetEffectNode()->GetWorldPosition().y, 5.0f) << "0.03 s is not a step yet";
    // The short frames add up: 0.03 s is below 1/30 s, the fourth brings 0.04 s and the step runs.
    advance(1, 0.01f);
    EXPECT_NEAR(ground->GetEffectNode()->GetWorldPosition().y, 0.1f, 1e-5f);
    effects().SetLFrameLimit(false);
    // Lifted again, because without the limit a single frame of 0.01 s must be enough to bring it
    // down.
    ground->GetEffectNode()->SetPosition(Ogre::Vector3(0, 5, 0));
    advance(1, 0.01f);
    EXPECT_NEAR(ground->GetEffectNode()->GetWorldPosition().y, 0.1f, 1e-5f);
}

TEST_F(EffectLibraryTest, GroundEffectsLieOnTheGroundPlusTheOffset) {
    IEffect* ground = make("ground");
    ground->GetEffectNode()->SetPosition(Ogre::Vector3(3, 7, 4));
    advance(1);
    // A scene without terrain has the ground at 0; the engine's getter adds 0.1.
    EXPECT_NEAR(ground->GetEffectNode()->GetWorldPosition().y, 0.1f, 1e-5f);
    // Only the height is replaced, 7 by 0.1; x is compared exactly because it must not be touched.
    EXPECT_EQ(ground->GetEffectNode()->GetWorldPosition().x, 3.0f);
}

} // namespace
