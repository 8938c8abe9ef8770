// Everything that keeps an effect — scene-effect objects, groups, ripples — once the effect system has ended its
// effects and the pool has handed them to someone else.
#include "EffectFixture.h"

#include <OrvelEngine/effect/OvEffectHandle.h>
#include <OrvelEngine/effect/OvRiffle.h>
#include <OrvelEngine/scene/group/OvGroup.h>
#include <OrvelEngine/scene/group/OvGroupResource.h>
#include <OrvelEngine/scene/object/OvSceneEffectExObj.h>

#include <rk/effects/OrvelEffect.h>

#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <gtest/gtest.h>

using namespace OrvelEngine;
using OrvelEffect::IEffect;

namespace {

// Adds an id table to the fixture's content, because a ripple is given its effects as numeric ids,
// not as template names.
class EffectHolders : public effecttest::EffectFixture {
protected:
    void SetUp() override {
        EffectFixture::SetUp();
        // In Init(node, 1, 2) the first id is the effect shown while splashing and the second the
        // one shown standing. The capital in "Spark.efx2" is deliberate: the template is still
        // expected under the name "spark".
        writeContent("efx.xml", R"(<Efxs><Efx Id="1" File="Spark.efx2"/><Efx Id="2" File="ground.efx2"/></Efxs>)");
        auto& groups = Ogre::ResourceGroupManager::getSingleton();
        // Ogre indexes a location's files when it is added. efx.xml was written after that, so the
        // location is dropped and added again to get it indexed. The group name must match the one
        // the fixture uses.
        groups.removeResourceLocation(content.path().string(), "EffectTest");
        groups.addResourceLocation(content.path().string(), "FileSystem", "EffectTest");
        ASSERT_TRUE(effects().LoadXMLFile("efx.xml"));
    }
};

// Ends all effects at once, lets the pool give the same objects to new owners, then checks that
// the old holders neither see them nor end them.
TEST_F(EffectHolders, EndingEveryEffectLeavesNoHolderWithAnEffectThatIsNowSomeoneElses) {
    OvSceneEffectExObj* object =
        scene->createEffectEx("spark", nullptr, nullptr, false, false, false, false, nullptr, false);
    ASSERT_NE(object, nullptr);
    // Kept for its address, which is compared after the pool has reused the object; it is not
    // dereferenced once RemoveAll has run.
    IEffect* first = object->GetEffectObj();
    OvRiffle riffle;
    Ogre::SceneNode* wader = scene->getRootNode()->createChildSceneNode();
    riffle.Init(wader, 1, 2);
    riffle.SetSlpashing(true);
    ASSERT_NE(riffle.GetMoveEffect(), nullptr);

    effects().RemoveAll();
    EXPECT_EQ(object->GetEffectObj(), nullptr);
    EXPECT_EQ(riffle.GetMoveEffect(), nullptr);

    // The pool hands the same effects out again.
    IEffect* other = make("spark");
    IEffect* another = make("spark");
    // Two effects were ended, so two are made, and either may be the reused one: the order in
    // which the pool hands them out is not assumed. A holder with a bare pointer would now see a
    // live effect again.
    EXPECT_TRUE(other == first || another == first);
    EXPECT_EQ(object->GetEffectObj(), nullptr);
    EXPECT_EQ(riffle.GetMoveEffect(), nullptr);

    // Their holders let go without touching the new owners' effects.
    Ogre::Vector3 scale(2, 2, 2);
    riffle.Update(5.0f, scale);
    // If this switch starts a stand effect, Destroy has to end it, as the final count leaves room
    // for the two new effects alone.
    riffle.SetSlpashing(false);
    riffle.Destroy();
    scene->deleteEffectEx(object, true);
    EXPECT_TRUE(other->IsAlive() && another->IsAlive());
    EXPECT_EQ(effects().GetById(other->GetId()), other);
    EXPECT_EQ(effects().GetById(another->GetId()), another);
    EXPECT_EQ(effects().GetActiveSceneEffectCount(), 2);
}

// Covers two ways of losing effects without removing them one by one: binding another scene and
// loading the library again.
TEST_F(EffectHolders, AnotherSceneOrAReleasedLibraryEndsTheEffectsOfEveryHolder) {
    OvSceneEffectExObj* object =
        scene->createEffectEx("spark", nullptr, nullptr, false, false, false, false, nullptr, false);
    OvRiffle riffle;
    riffle.Init(scene->getRootNode(), 1, 2);
    riffle.SetSlpashing(true);
    const OvEffectHandle handle(object->GetEffectObj());

    auto next = std::make_unique<OvScene>("next", "", nullptr);
    effects().SetScene(next.get());
    EXPECT_EQ(handle.get(), nullptr);
    EXPECT_EQ(riffle.GetMoveEffect(), nullptr);
    EXPECT_EQ(effects().GetFreeEffectListTotalCount(), 0) << "effects of the old scene manager are freed";
    // The object outlives its effect and is still deleted through the scene that created it.
    scene->deleteEffectEx(object, true);

    // A library loaded again counts its ids afresh: a handle of the old one finds nothing.
    IEffect* onNext = make("spark");
    const OvEffectHandle old(onNext);
    ASSERT_TRUE(effects().Initial());
    effects().SetScene(next.get());
    IEffect* fresh = nullptr;
    // Makes effects until the id counter of the new library reaches the old id; with an old id of
    // 3 and ids counted from 1, that takes three rounds. A failed creation ends the loop too, and
    // the assertions below tell the cases apart.
    do
        fresh = make("spark");
    while (fresh && fresh->GetId() < old.id());
    ASSERT_NE(fresh, nullptr);
    ASSERT_EQ(fresh->GetId(), old.id()) << "the new library's effect of the old one's id";
    // Both handles carry the same id, yet the old one must stay empty: an id identifies an effect
    // only within one load of the library.
    EXPECT_EQ(old.get(), nullptr);
    EXPECT_EQ(OvEffectHandle(fresh).get(), fresh);
    // The ripple goes before the scene. Left to scope exit, the order would be the opposite, since
    // locals are destroyed in reverse order of declaration.
    riffle.Destroy();
    next.reset();
}

// Destroys the scene, and later releases the library, while effects are running, and checks that
// the ripple lets go both times.
TEST_F(EffectHolders, EffectsInFlightGoWithTheirSceneAndTheirLibrary) {
    OvSceneEffectExObj* object =
        scene->createEffectEx("spark", nullptr, nullptr, false, false, false, false, nullptr, false);
    ASSERT_NE(object, nullptr);
    Ogre::SceneNode* holder = scene->getRootNode()->createChildSceneNode();
    IEffect* bound = effects().Create("twin", holder, OrvelEffect::ET_CHARACTER, false, false, false, false, false);
    ASSERT_NE(bound, nullptr);
    OvRiffle riffle;
    riffle.Init(holder, 1, 2);
    riffle.SetSlpashing(true);
    advance(2);
    // The scene goes with its effects running; the effect system forgets it.
    scene.reset();
    EXPECT_EQ(effects().GetScene(), nullptr);
    EXPECT_EQ(riffle.GetMoveEffect(), nullptr);
    // Updating with no scene bound must get through without reaching for the effects that went
    // with it.
    advance(2);
    // The ripple was splashing, so this is a real change that would otherwise start the stand
    // effect. The null result therefore comes from the missing scene.
    riffle.SetSlpashing(false);
    EXPECT_EQ(riffle.GetStandEffect(), nullptr) << "no scene, no effect";

    scene = std::make_unique<OvScene>("again", "", nullptr);
    effects().SetScene(scene.get());
    // The node from the first Init was destroyed with its scene, so the ripple needs a new one
    // before it is used again.
    riffle.Init(scene->getRootNode(), 1, 2);
    riffle.SetSlpashing(true);
    ASSERT_NE(riffle.GetMoveEffect(), nullptr);
    effects().Release();
    EXPECT_EQ(riffle.GetMoveEffect(), nullptr);
    riffle.Destroy();
}

// Follows a ripple through its states: fresh, splashing, standing, disabled, enabled again, and
// set up with ids that are not in the table.
TEST_F(EffectHolders, ARippleSwapsItsEffectsWithTheSplashingAndLiesOnTheWater) {
    OvRiffle riffle;
    Ogre::SceneNode* wader = scene->getRootNode()->createChildSceneNode(Ogre::Vector3(4, 0, 6));
    riffle.Init(wader, 1, 2);
    // The stand effect follows the end of splashing, not the mere absence of it: this call shows
    // nothing, while the same call after splashing does.
    riffle.SetSlpashing(false);
    EXPECT_EQ(riffle.GetMoveEffect(), nullptr);
    EXPECT_EQ(riffle.GetStandEffect(), nullptr) << "a fresh ripple shows nothing";
    riffle.SetSlpashing(true);
    IEffect* move = riffle.GetMoveEffect();
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->GetTemplateName(), "spark") << "the file without its extension, lower-cased";
    Ogre::Vector3 scale(3, 3, 3);
    move->GetEffectNode()->SetPosition(Ogre::Vector3(1, 9, 2));
    riffle.Update(12.5f, scale);
    // Update puts the effect 0.1 above the height it is given, 12.5 + 0.1 = 12.6, replacing the 9
    // set above and leaving x alone.
    EXPECT_NEAR(move->GetEffectNode()->GetPosition().y, 12.6f, 1e-5f);
    EXPECT_EQ(move->GetEffectNode()->GetPosition().x, 1.0f);
    EXPECT_EQ(move->GetEffectNode()->GetScale(), Ogre::Vector3::UNIT_SCALE) << "only the stand effect takes the scale";

    riffle.SetSlpashing(false);
    EXPECT_EQ(riffle.GetMoveEffect(), nullptr);
    IEffect* stand = riffle.GetStandEffect();
    ASSERT_NE(stand, nullptr);
    riffle.Update(1.0f, scale);
    EXPECT_EQ(stand->GetEffectNode()->GetScale(), scale);

    riffle.SetEnable(false);
    EXPECT_EQ(riffle.GetStandEffect(), nullptr);
    riffle.SetSlpashing(true);
    EXPECT_EQ(riffle.GetMoveEffect(), nullptr) << "ignored while disabled";
    riffle.SetEnable(true);
    riffle.SetSlpashing(true);
    EXPECT_NE(riffle.GetMoveEffect(), nullptr);

    OvRiffle unknown;
    // Neither id is in efx.xml, so the ripple stays without effects, and Update has to cope with
    // that.
    unknown.Init(wader, 77, 78);
    unknown.SetSlpashing(true);
    EXPECT_EQ(unknown.GetMoveEffect(), nullptr);
    unknown.Update(3.0f, scale);
}

// Checks what the scene's list records for each created effect, then the difference between
// deleting by node, which ends the effects, and dropping the entries, which does not.
TEST_F(EffectHolders, TheEffectListRecordsAndDeletesByObjectNodeAndGroup) {
    Ogre::SceneNode* node = scene->getRootNode()->createChildSceneNode("holder");
    OvSceneEffectExObj* a = scene->createEffectEx("spark", node, nullptr, true, false, false, true, nullptr, false);
    OvSceneEffectExObj* b = scene->createEffectEx("spark", nullptr, nullptr, false, false, true, false, nullptr, false);
    OvSceneEffectExObj* c = scene->createEffectEx("spark", node, nullptr, false, false, false, false, nullptr, false);
    // A template that does not exist gives null and adds no entry, hence three entries after four
    // calls.
    EXPECT_EQ(scene->createEffectEx("missing", node, nullptr, false, false, false, false, nullptr, false), nullptr);
    ASSERT_EQ(scene->getEffectListEx().size(), 3u);
    const SSceneEffect& first = scene->getEffectListEx()[0];
    EXPECT_TRUE(first.hostFlag1 && first.hostFlag4 && !first.hostFlag3);
    // Created without a node, the second effect is recorded under the scene's root.
    EXPECT_EQ(scene->getEffectListEx()[1].node, scene->getRootNode());
    EXPECT_EQ(a->getName(), a->GetEffectObj()->GetEffectNode()->GetName());
    EXPECT_EQ(a->getObjType(), SceneObjType::SceneEffect);

    // Both a and c hang on this node and go together, objects and effects; b sits on the root and
    // stays.
    scene->deleteEffectEx(node, true);
    ASSERT_EQ(scene->getEffectListEx().size(), 1u);
    EXPECT_EQ(scene->getEffectListEx()[0].effectObj, b);
    EXPECT_EQ(effects().GetActiveSceneEffectCount(), 1);
    (void)c;

    // Dropping the entries leaves the objects and their effects to the caller.
    scene->deleteAllEffectEx();
    EXPECT_TRUE(b->GetEffectObj()->IsAlive());
    effects().Remove(b, true);
    EXPECT_EQ(effects().GetActiveSceneEffectCount(), 0);
}

// Builds a group from a resource with three entries, of which two start, and checks that the
// group's list and the scene's list stay in step through both kinds of deletion.
TEST_F(EffectHolders, AGroupStartsItsResourcesEffectsAndTakesThemAlongWhenItGoes) {
    Ogre::SharedPtr<OvGroupResource> resource(new OvGroupResource("torch.grp"));
    resource->addEffect("spark.efx2", "", "", false, 1.5f, 0.25f);
    resource->addEffect("spark.efx", "", "", false, 1.0f, 0.0f); // not an "efx2" file: not started
    // The extension is matched without regard to case, and the template is found as "twin".
    resource->addEffect("twin.EFX2", "", "", true, 1.0f, 0.0f);
    OvGroup* group = scene->createGroupFromResource(resource, "torch", "", /*resetAnimation=*/true);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->getEffectListEx().size(), 2u);
    ASSERT_EQ(scene->getEffectListEx().size(), 2u);
    EXPECT_FLOAT_EQ(scene->getEffectListEx()[0].scaleBias, 1.5f);
    EXPECT_FLOAT_EQ(scene->getEffectListEx()[0].depthBias, 0.25f);
    EXPECT_EQ(group->getEffectListEx()[1]->GetEffectObj()->GetTemplateName(), "twin");

    // Deleting one effect of the group leaves the group's list without it.
    scene->deleteEffectEx(group->getEffectListEx()[0], true);
    ASSERT_EQ(group->getEffectListEx().size(), 1u);
    scene->setAllEffectVisible(false);
    group->setVisible(true);

    // Deleting the group also ends its remaining effect and clears that entry from the scene's
    // list; the group pointer is dead afterwards.
    EXPECT_TRUE(scene->deleteObj(group));
    EXPECT_TRUE(scene->getEffectListEx().empty());
    EXPECT_EQ(effects().GetActiveSceneEffectCount(), 0);
}

// Feeds two hand-built scene file records to the scene and looks up the groups made from them.
TEST_F(EffectHolders, SceneFileEffectsBecomeHiddenGroupsNamedAfterTheirPath) {
    SceneMod::EffectEntry entries[2] = {};
    for (SceneMod::EffectEntry& entry : entries) {
        std::snprintf(entry.path, sizeof(entry.path), "spark.efx2");
        // The entries start zeroed, so without this the groups would be given a scale of 0.
        entry.scale[0] = entry.scale[1] = entry.scale[2] = 2.0f;
    }
    entries[1].position[0] = 5.0f;
    entries[1].rotation[1] = Ogre::Math::HALF_PI;
    SceneMod record;
    // The record refers to the local array, which therefore has to live through the call below.
    record.effectEntries = entries;
    record.effectCount = 2;
    scene->createSceneEffectEx(&record);
    // The name is the entry's path, a dash and its index, which keeps two entries of the same file
    // apart.
    auto* first = static_cast<OvGroup*>(scene->findObj(SceneObjType::Group, "spark.efx2-0"));
    auto* second = static_cast<OvGroup*>(scene->findObj(SceneObjType::Group, "spark.efx2-1"));
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(second->GetHideInGame());
    ASSERT_EQ(second->getEffectListEx().size(), 1u);
    EXPECT_EQ(second->getSceneNode()->getPosition(), Ogre::Vector3(5, 0, 0));
    EXPECT_EQ(second->getSceneNode()->getScale(), Ogre::Vector3(2, 2, 2));
    // Rotation is in radians: a quarter turn about Y carries +Z (0, 0, 1) to +X (1, 0, 0), so x
    // comes out as 1.
    const Ogre::Vector3 turned = second->getSceneNode()->getOrientation() * Ogre::Vector3::UNIT_Z;
    EXPECT_NEAR(turned.x, 1.0f, 1e-5f);
    EXPECT_EQ(effects().GetActiveSceneEffectCount(), 2);
}

} // namespace
