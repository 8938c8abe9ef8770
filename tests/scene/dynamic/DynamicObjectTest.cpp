/*
 * Creates DynamicObjects from templates put straight into the manager's map and checks what each
 * state shows in the scene: group, place, box, animation, effects, sound and outline. A new object
 * enters state Ni at once, so creating one already runs the events from None to Ni, and a later
 * setCurrState replaces the group. Templates and their events must therefore be complete before
 * createDynamicObject is called. The other tests cover fading out after removal and picking by
 * distance or through the screen. Scene, renderer, audio and effect system are shared by all of
 * them and torn down in a fixed order.
 */
#include "EffectFixture.h"
#include "EngineFixture.h"
#include "MixFixture.h"
#include "ModelFactory.h"

#include <OrvelEngine/effect/OvCharacterEffect.h>
#include <OrvelEngine/effect/OvEffectExSystem.h>

#include <OrvelEngine/scene/OvScene.h>
#include <OrvelEngine/scene/dynamic/DynamicObjectManager.h>
#include <OrvelEngine/scene/group/OvGroup.h>
#include <OrvelEngine/scene/object/OvSceneEffectExObj.h>
#include <OrvelEngine/shell/OvRenderDevice.h>

#include <rk/render/COutlineMgr.h>
#include <rk/render/RkAvatar.h>
#include <rk/render/RkRender.h>

#include <OgreCamera.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreRenderTexture.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

using Ogre::Vector3;
using OrvelEngine::DynamicObject;
using OrvelEngine::DynamicObjectDesc;
using OrvelEngine::DynamicObjectManager;
using OrvelEngine::OvGroup;
namespace SceneObjType = OrvelEngine::SceneObjType;

namespace {

/// Objects on a scene of a started engine with the renderer and an offline audio device; four models: a closed
/// chest, an open one, a crate and a chest with a jointed lid.
class DynamicObjectTest : public rktest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_TRUE(startEngine());
        rktest::makeMaterial("Test/Wood", Ogre::ColourValue(0.6f, 0.4f, 0.2f));
        // A cube with edge 1 standing on the ground, from y = 0 to 1; the corners of template 4
        // below describe the same space.
        const rktest::BoxSpec box{Vector3(0, 0.5f, 0), Vector3(0.5f, 0.5f, 0.5f), -1};
        for (const char* model : {"chest.mdl", "chest_open.mdl", "crate.mdl"})
            rktest::writeModel(content.path() / model, {box}, "Test/Wood", "");
        // A chest with a lid that opens and shuts.
        rktest::writeRig(content.path() / "lid_open.skl", "lid_open", 1.0f);
        rktest::writeRig(content.path() / "lid_shut.skl", "lid_shut", 1.0f);
        rktest::writeModel(content.path() / "lid.mdl", {{Vector3(0, 0.5f, 0), Vector3(0.5f), 1}}, "Test/Wood",
                           "lid_open.skl");
        auto& groups = Ogre::ResourceGroupManager::getSingleton();
        // Added after the models and rigs are written, so that they are among the files Ogre lists
        // for the location.
        groups.addResourceLocation(content.path().string(), "FileSystem", Ogre::RGN_DEFAULT);
        ASSERT_TRUE(audio.initializeOffline(4, /*streamMusic=*/false, rktest::kMixRate));
        scene = std::make_unique<OrvelEngine::OvScene>("props", "", &audio);
        // Not made the default camera, so it has no viewport yet; tests that pick through the
        // screen attach one themselves.
        camera = scene->createCamera("eye", false);
        render = std::make_unique<RkRender>(scene->getSceneMgr(), camera);
        objects.setScene(scene.get());

        DynamicObjectDesc chest;
        chest.Id = 4;
        chest.Name = "chest";
        chest.Group = "chest.mdl";
        // State Ni has a model and a scale of its own, which lets the tests see from the group
        // alone which state is shown.
        chest.NiGroup = "chest_open.mdl";
        chest.NiScale = 2.0f;
        chest.MinCorner = Vector3(-0.5f, 0, -0.5f);
        chest.MaxCorner = Vector3(0.5f, 1, 0.5f);
        objects._getDynamicObjectDescMap()[4] = chest;
        // Template 5 names no group at all, so objects made from it have a state but nothing in
        // the scene.
        DynamicObjectDesc ghost;
        ghost.Id = 5;
        objects._getDynamicObjectDescMap()[5] = ghost;
    }
    void TearDown() override {
        // The objects remove their groups from the scene, so they go first. The effect system then
        // lets go of the scene before the scene itself is destroyed, and the engine comes last.
        objects.destroyAllDynamicObjects();
        // gtest calls TearDown even when SetUp failed, so the effect system may not exist here.
        if (auto* effects = OrvelEngine::OvEffectExSystem::getSingletonPtr())
            effects->SetScene(nullptr);
        scene.reset();
        render.reset();
        EngineFixture::TearDown();
    }
    int groups() { return scene->getNumObjs(SceneObjType::Group); }
    /// The loudest sample of the next `seconds` of the mix.
    float loudest(double seconds) {
        // Two channels give two floats per frame, while renderMix is told the number of frames,
        // hence the division by 2. Each call moves the mix on, so tests also use it just to let
        // time pass.
        std::vector<float> mix(static_cast<std::size_t>(seconds * rktest::kMixRate) * 2);
        EXPECT_TRUE(audio.renderMix(mix.data(), static_cast<int>(mix.size() / 2)));
        float peak = 0.0f;
        for (float sample : mix)
            peak = std::max(peak, std::abs(sample));
        return peak;
    }
    /// Loads the effect descriptions: 7 is the looping spark, 8 the flash that ends by itself.
    OrvelEngine::OvEffectExSystem& loadEffects() {
        effectContent.write("efx.xml", R"(<Efxs><Efx Id="7" File="spark.efx2" Loop="1"/>)"
                                       R"(<Efx Id="8" File="flash.efx2" Loop="0"/></Efxs>)");
        effecttest::addEffectContent(effectContent, "DynamicObjectEffects");
        OrvelEngine::OvEffectExSystem& effects = OrvelEngine::OvEffectExSystem::getSingleton();
        // TearDown undoes this with a null scene, since the system is a singleton and outlives the
        // test's scene.
        effects.SetScene(scene.get());
        EXPECT_TRUE(effects.LoadXMLFile("efx.xml"));
        return effects;
    }

    // Declared before the scene, which holds a pointer to it, so the device is destroyed after the
    // scene.
    OrvelEngine::OvAudioDevice audio;
    rktest::ScratchDir effectContent;
    rktest::ScratchDir content;
    std::unique_ptr<OrvelEngine::OvScene> scene;
    Ogre::Camera* camera = nullptr;
    std::unique_ptr<RkRender> render;
    DynamicObjectManager objects;
};

TEST_F(DynamicObjectTest, AnObjectEntersStateTwoWithItsOwnGroupWhereItWasPlaced) {
    ASSERT_TRUE(objects.createDynamicObject(12, 4, Vector3(3, 0, 4), Ogre::Math::HALF_PI));
    // An id that is in use is refused, and the first object stays at (3, 0, 4) instead of moving
    // to the origin.
    EXPECT_FALSE(objects.createDynamicObject(12, 4, Vector3::ZERO, 0));
    DynamicObject* chest = objects.findGameObject(12);
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->currState, OrvelEngine::DynamicStateNi);
    ASSERT_NE(chest->group, nullptr);
    EXPECT_EQ(chest->group->getName(), "GameObjectName_12_1");
    EXPECT_EQ(chest->group->getFileName(), "chest_open.mdl");
    EXPECT_EQ(chest->group->getUserString(), DynamicObjectManager::kUserString);
    EXPECT_EQ(groups(), 1);
    const Ogre::SceneNode* node = chest->group->getSceneNode();
    EXPECT_EQ(node->getPosition(), Vector3(3, 0, 4));
    EXPECT_EQ(node->getScale(), Vector3(2.0f));
    // A quarter turn about y takes +z to +x.
    EXPECT_TRUE((node->getOrientation() * Vector3::UNIT_Z).positionEquals(Vector3::UNIT_X, 1e-5f));
    // The box follows the node: turned, doubled and moved.
    const Ogre::AxisAlignedBox box = chest->getAABB();
    // The template's box from (-0.5, 0, -0.5) to (0.5, 1, 0.5) is doubled to (-1, 0, -1) and (1,
    // 2, 1), then moved by (3, 0, 4). The quarter turn does not show, because the base is square.
    EXPECT_TRUE(box.getMinimum().positionEquals(Vector3(2, 0, 3), 1e-4f)) << box;
    EXPECT_TRUE(box.getMaximum().positionEquals(Vector3(4, 2, 5), 1e-4f)) << box;

    // The same state again changes nothing unless forced.
    OvGroup* before = chest->group;
    chest->setCurrState(OrvelEngine::DynamicStateNi, false);
    EXPECT_EQ(chest->group, before);
    chest->setCurrState(OrvelEngine::DynamicStateBi, false);
    // BiGroup is empty in this template, so the state shows the plain Group.
    EXPECT_EQ(chest->group->getFileName(), "chest.mdl");
    // The new group takes over the name of the old one, so the old one must have left the scene by
    // then; the count of one below confirms it.
    EXPECT_EQ(chest->group->getName(), "GameObjectName_12_1");
    EXPECT_EQ(chest->group->getSceneNode()->getPosition(), Vector3(3, 0, 4));
    EXPECT_EQ(groups(), 1);
}

TEST_F(DynamicObjectTest, WithoutAGroupOnlyTheStateChanges) {
    ASSERT_TRUE(objects.createDynamicObject(1, 5, Vector3::ZERO, 0));
    DynamicObject* ghost = objects.findGameObject(1);
    EXPECT_EQ(ghost->group, nullptr);
    ghost->setCurrState(OrvelEngine::DynamicStateAi, false);
    EXPECT_EQ(ghost->currState, OrvelEngine::DynamicStateAi);
    EXPECT_EQ(groups(), 0);

    // Changing a shown object to a template without a group leaves it showing nothing.
    ASSERT_TRUE(objects.createDynamicObject(2, 4, Vector3(1, 0, 1), 0));
    EXPECT_EQ(groups(), 1);
    // The change succeeds although there is nothing to show: the old group is removed and none
    // takes its place.
    EXPECT_TRUE(objects.changeDynamicObjectGroup(2, 5, false));
    EXPECT_EQ(objects.findGameObject(2)->group, nullptr);
    EXPECT_EQ(groups(), 0);
    // There is no object 99, yet the call returns true. It returns false further down, where the
    // object exists and its template does not.
    EXPECT_TRUE(objects.changeDynamicObjectGroup(99, 5, false));
    // With both templates erased there is no template 0 to fall back to either, so the lookups
    // below find nothing.
    objects._getDynamicObjectDescMap().erase(4);
    objects._getDynamicObjectDescMap().erase(5);
    EXPECT_FALSE(objects.changeDynamicObjectGroup(2, 4, false));
    EXPECT_FALSE(objects.createDynamicObject(3, 4, Vector3::ZERO, 0));
}

TEST_F(DynamicObjectTest, AStateChangeStartsItsEventEffectAtTheBindNodeAsThatNodeStands) {
    OrvelEngine::OvEffectExSystem& effects = loadEffects();
    // Into state 2 with the known effect at a node the group lacks (so at the group's own node); into state 0 with an
    // effect there is no description of.
    auto& chest = objects._getDynamicObjectDescMap()[4];
    chest.StateChangeEvent.push_back({OrvelEngine::DynamicStateNone, OrvelEngine::DynamicStateNi, 7, "lid", ""});
    chest.StateChangeEvent.push_back({OrvelEngine::DynamicStateNi, OrvelEngine::DynamicStateBi, 99, "Scene_Root", ""});

    // This call uses up an id, so the effect started by the next line gets the one after it.
    const unsigned int effectId = OrvelEngine::OvEffectExSystem::_NextCharacterEffectId() + 1;
    ASSERT_TRUE(objects.createDynamicObject(3, 4, Vector3(3, 0, 4), Ogre::Math::HALF_PI));
    // Only the event from None to Ni has run so far; the one from Ni to Bi waits for the state
    // change below.
    ASSERT_EQ(effects.GetCharacterEffectCount(), 1);
    const OrvelEngine::OvCharacterEffect* made = effects.GetCharacterEffect(effectId);
    ASSERT_NE(made, nullptr);
    ASSERT_NE(made->GetEffectObject(), nullptr);
    const OrvelEffect::IEffectNode* node = made->GetEffectObject()->GetEffectNode();
    // The event effect stands in the world on a node of its own, so it has to be given the group's
    // place, scale and turn.
    EXPECT_TRUE(node->GetPosition().positionEquals(Vector3(3, 0, 4), 1e-4f)) << node->GetPosition();
    EXPECT_TRUE(node->GetScale().positionEquals(Vector3(2.0f), 1e-4f)) << "the state's scale, as the node has it";
    const Ogre::Quaternion facing = scene->getSceneMgr()->getSceneNode(node->GetName())->getOrientation();
    EXPECT_TRUE((facing * Vector3::UNIT_Z).positionEquals(Vector3::UNIT_X, 1e-4f)) << "turned as the group";

    objects.findGameObject(3)->setCurrState(OrvelEngine::DynamicStateBi, false);
    // The count also shows that the looping effect from the first event goes on after the object
    // has left that state.
    EXPECT_EQ(effects.GetCharacterEffectCount(), 1) << "no description, no effect";
}

TEST_F(DynamicObjectTest, ChangingTheTemplateKeepsThePlace) {
    DynamicObjectDesc crate;
    crate.Id = 6;
    crate.Group = "crate.mdl";
    objects._getDynamicObjectDescMap()[6] = crate;
    ASSERT_TRUE(objects.createDynamicObject(7, 4, Vector3(5, 0, 5), 1.0f));
    // Copied before the change, because the group and its node are replaced by it.
    const Ogre::Quaternion turned = objects.findGameObject(7)->group->getSceneNode()->getOrientation();
    ASSERT_TRUE(objects.changeDynamicObjectGroup(7, 6, false));
    const DynamicObject& object = *objects.findGameObject(7);
    EXPECT_EQ(object.templateId, 6);
    ASSERT_NE(object.group, nullptr);
    EXPECT_EQ(object.group->getFileName(), "crate.mdl");
    // The new template knows nothing of the place; position and turn are carried over from the
    // object.
    EXPECT_EQ(object.group->getSceneNode()->getPosition(), Vector3(5, 0, 5));
    EXPECT_TRUE(object.group->getSceneNode()->getOrientation().equals(turned, Ogre::Radian(1e-4f)));
    EXPECT_EQ(groups(), 1);
}

TEST_F(DynamicObjectTest, OutlinesOnlyInStateZeroUnlessForcedAndNeverOutliveTheGroup) {
    ASSERT_TRUE(objects.createDynamicObject(1, 4, Vector3::ZERO, 0));
    DynamicObject& chest = *objects.findGameObject(1);
    ASSERT_NE(chest.group->getRkAvatar(), nullptr);
    // The object is in state Ni, where an unforced request is ignored.
    chest.setHighlight(true, false);
    EXPECT_FALSE(chest.highlighted);
    // Highlighting all objects gets through in state Ni as well, which puts an outline on the
    // model for the next step.
    objects.setHightLightAll(true);
    // The id is kept from before the state change, as the model it belongs to disappears with the
    // old group.
    const int model = chest.group->getRkAvatar()->GetID();
    EXPECT_TRUE(COutlineMgr::Instance()->IsOutlined(model));
    chest.setCurrState(OrvelEngine::DynamicStateBi, false);
    EXPECT_FALSE(COutlineMgr::Instance()->IsOutlined(model));
    // State Bi accepts the outline without force, now on the model of the new group.
    chest.setHighlight(true, false);
    EXPECT_TRUE(COutlineMgr::Instance()->IsOutlined(chest.group->getRkAvatar()->GetID()));
    chest.setHighlight(false, false);
    EXPECT_FALSE(COutlineMgr::Instance()->IsOutlined(chest.group->getRkAvatar()->GetID()));
}

TEST_F(DynamicObjectTest, ARemovedObjectFadesForASecond) {
    ASSERT_TRUE(objects.createDynamicObject(1, 4, Vector3::ZERO, 0));
    ASSERT_TRUE(objects.createDynamicObject(2, 4, Vector3(4, 0, 0), 0));
    objects.destroyDynamicObject(1);
    // The object leaves the map at once and moves to the fading list, but its group stays in the
    // scene.
    EXPECT_EQ(objects.get_m_objectMap_size(), 1);
    EXPECT_EQ(objects.get_m_currFadeInGameObjList_size(), 1);
    objects.updateFadeInDeletedObjs(0.5f);
    objects.updateFadeInDeletedObjs(0.5f);
    // After 0.5 + 0.5 the time is exactly one second and the group is still there. It goes only
    // when the second is exceeded, which the extra 0.01 does.
    EXPECT_EQ(groups(), 2);
    objects.updateFadeInDeletedObjs(0.01f);
    EXPECT_EQ(groups(), 1);
    EXPECT_EQ(objects.get_m_currFadeInGameObjList_size(), 0);

    // With fading switched off the group is removed within the destroy call itself.
    objects.setFadeInDeleteObjs(false);
    objects.destroyDynamicObject(2);
    EXPECT_EQ(groups(), 0);
}

TEST_F(DynamicObjectTest, CornersGivenTheWrongWayRoundStillMakeABoxThatTheScreenRayHits) {
    DynamicObjectDesc crate = objects._getDynamicObjectDescMap()[4];
    crate.Id = 6;
    // The swap reverses all three axes and the next two lines put x right again, leaving corners
    // (-0.5, 1, 0.5) and (0.5, 0, -0.5).
    std::swap(crate.MinCorner, crate.MaxCorner);
    crate.MinCorner.x = -0.5f; // one axis the right way round, two the wrong way
    crate.MaxCorner.x = 0.5f;
    objects._getDynamicObjectDescMap()[6] = crate;
    ASSERT_TRUE(objects.createDynamicObject(1, 6, Vector3(0, 0, -10), 0));
    const Ogre::AxisAlignedBox box = objects.findGameObject(1)->getAABB();
    ASSERT_TRUE(box.isFinite());
    // Each axis is sorted by itself, then doubled and moved to z = -10, so z runs from -11 to -9.
    EXPECT_TRUE(box.getMinimum().positionEquals(Vector3(-1, 0, -11), 1e-4f)) << box;
    EXPECT_TRUE(box.getMaximum().positionEquals(Vector3(1, 2, -9), 1e-4f)) << box;

    // Gives the camera its viewport, from which the pixel size is read below and without which a
    // pixel cannot be turned into a ray.
    host->getRenderDevice()->getViewport()->setCamera(camera);
    camera->setPosition(0, 1, 0);
    camera->lookAt(0, 1, -10);
    const Ogre::Viewport* view = camera->getViewport();
    // The middle pixel sends the ray straight ahead at y = 1, halfway up the box, which is 2 high.
    const int x = view->getActualWidth() / 2, y = view->getActualHeight() / 2;
    EXPECT_EQ(objects.pickGameObject(x, y, false), objects.findGameObject(1));

    // A host that moves a corner out of the world gets no box, and nothing to pick.
    objects.findGameObject(1)->boxMax.y = std::numeric_limits<float>::infinity();
    EXPECT_TRUE(objects.findGameObject(1)->getAABB().isNull());
    // Even when every object is asked for, one without a box cannot be hit.
    EXPECT_EQ(objects.pickGameObject(x, y, true), nullptr);
}

TEST_F(DynamicObjectTest, PickingByDistanceTakesOnlyPickableInteractiveObjects) {
    ASSERT_TRUE(objects.createDynamicObject(1, 4, Vector3(0, 0, 0), 0));
    ASSERT_TRUE(objects.createDynamicObject(2, 4, Vector3(3, 0, 0), 0));
    // Object 2 is 0.5 away and object 1 is 2.5 away, so the radius of 1 reaches only object 2.
    EXPECT_EQ(objects.pickGameObject(Vector3(2.5f, 0, 0), 1.0f), objects.findGameObject(2));
    objects.findGameObject(2)->canInteract = false;
    EXPECT_EQ(objects.pickGameObject(Vector3(2.5f, 0, 0), 1.0f), nullptr);
    // The radius of 3 now takes in object 1, and the nearer object 2 is passed over because it is
    // not interactive.
    EXPECT_EQ(objects.pickGameObject(Vector3(2.5f, 0, 0), 3.0f), objects.findGameObject(1));
    objects.findGameObject(1)->setCanPicked(false);
    EXPECT_EQ(objects.pickGameObject(Vector3(2.5f, 0, 0), 3.0f), nullptr);
    // The search by template pays no heed to either flag and returns both objects.
    EXPECT_EQ(objects.findGameObjectArrayByTemplate(4).size(), 2u);
}

} // namespace

namespace {

TEST_F(DynamicObjectTest, AStateShowsItsOwnEffectOnItsGroupAndAForcedStateStartsOver) {
    OrvelEngine::OvEffectExSystem& effects = loadEffects();
    auto& chest = objects._getDynamicObjectDescMap()[4];
    chest.NiEfxId = 8;
    chest.NiEfxScale = 0.5f;
    chest.NiEfxPos = Vector3(0, 1.5f, 0);
    // An event from Ni to Ni can only run when the object is forced into the state it already has.
    chest.StateChangeEvent.push_back({OrvelEngine::DynamicStateNi, OrvelEngine::DynamicStateNi, 7, "", ""});
    ASSERT_TRUE(objects.createDynamicObject(12, 4, Vector3(3, 0, 4), 0));
    DynamicObject& object = *objects.findGameObject(12);
    ASSERT_NE(object.group, nullptr);
    ASSERT_EQ(object.group->getEffectListEx().size(), 1u);
    const OrvelEngine::OvSceneEffectExObj* own = object.group->getEffectListEx().front();
    ASSERT_NE(own->GetEffectObj(), nullptr);
    const OrvelEffect::IEffectNode* node = own->GetEffectObj()->GetEffectNode();
    // The state's own effect hangs below the group, so its node shows the template's local values:
    // neither the scale of 2 nor the place (3, 0, 4) is worked in, unlike with an event effect.
    EXPECT_TRUE(node->GetScale().positionEquals(Vector3(0.5f), 1e-5f)) << node->GetScale();
    EXPECT_TRUE(node->GetPosition().positionEquals(Vector3(0, 1.5f, 0), 1e-5f)) << node->GetPosition();
    // Recorded in the scene for the group, with the flags a state's effect is made with.
    const auto& list = scene->getEffectListEx();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].group, object.group);
    EXPECT_EQ(list[0].node, object.group->getSceneNode());
    EXPECT_TRUE(list[0].hostFlag1);
    EXPECT_TRUE(list[0].hostFlag3);
    EXPECT_FALSE(list[0].hostFlag4);
    EXPECT_EQ(effects.GetCharacterEffectCount(), 0) << "no event from 3 to 2";

    // Forced into the state it has, the object gets a new group of the same name, the state's effect again, and the
    // events from 2 to 2.
    OvGroup* before = object.group;
    // Without force the same state is a no-op: the group stays and the event from Ni to Ni does
    // not run.
    object.setCurrState(OrvelEngine::DynamicStateNi, false);
    EXPECT_EQ(object.group, before);
    EXPECT_EQ(effects.GetCharacterEffectCount(), 0);
    object.setCurrState(OrvelEngine::DynamicStateNi, true);
    ASSERT_NE(object.group, nullptr);
    EXPECT_EQ(object.group->getName(), "GameObjectName_12_1");
    // One effect and not two, because the first went with the old group and the new group received
    // its own.
    EXPECT_EQ(object.group->getEffectListEx().size(), 1u);
    EXPECT_EQ(effects.GetCharacterEffectCount(), 1);
    EXPECT_EQ(groups(), 1);
}

TEST_F(DynamicObjectTest, StateTwoWithoutAnAnimationOfItsOwnPlaysStateZerosWithItsOwnLoop) {
    auto& chest = objects._getDynamicObjectDescMap()[4];
    chest.Group = "lid.mdl";
    // Without a model of its own state Ni falls back to Group, here the one with the jointed lid,
    // which an animation can move.
    chest.NiGroup.clear();
    chest.BiAniFile = "lid_open.skl";
    chest.BiAniLoop = false;
    chest.NiAniLoop = true;
    ASSERT_TRUE(objects.createDynamicObject(1, 4, Vector3::ZERO, 0));
    const RkAvatar* model = objects.findGameObject(1)->group->getRkAvatar();
    ASSERT_NE(model, nullptr);
    // The name is that of the animation inside the file, not the file name lid_open.skl.
    EXPECT_EQ(model->getAnimationName(), "lid_open");
    // The animation is borrowed from state Bi, but the loop flag is not: BiAniLoop is false and
    // NiAniLoop true.
    EXPECT_TRUE(model->getAnimationLoop());

    // With one of its own, state 2 plays that.
    chest.NiAniFile = "lid_shut.skl";
    ASSERT_TRUE(objects.createDynamicObject(2, 4, Vector3(3, 0, 0), 0));
    EXPECT_EQ(objects.findGameObject(2)->group->getRkAvatar()->getAnimationName(), "lid_shut");
}

TEST_F(DynamicObjectTest, AStateChangeSoundPlaysOnceWhereTheObjectStandsAndIsHeardWithinThirtyUnits) {
    const std::string knock = rktest::writeTone(content, "knock.wav", 0.3);
    // Effect id 0 means that the event has no effect, so this one only plays the sound.
    objects._getDynamicObjectDescMap()[4].StateChangeEvent.push_back(
        {OrvelEngine::DynamicStateNone, OrvelEngine::DynamicStateNi, 0, "", knock});
    audio.setListenerPosition(Vector3::ZERO);
    ASSERT_TRUE(objects.createDynamicObject(1, 4, Vector3(2, 0, 0), 0));
    EXPECT_GT(loudest(0.1), rktest::kHeard);
    // It does not loop.
    loudest(0.5);
    EXPECT_LT(loudest(0.1), rktest::kSilent);

    // Placed where it stands: 35 units off it is out of hearing, 20 units off it is not.
    ASSERT_TRUE(objects.createDynamicObject(2, 4, Vector3(35, 0, 0), 0));
    EXPECT_LT(loudest(0.1), rktest::kSilent);
    // Lets the sound of the object at 35 units run out, so that what follows can only come from
    // object 3.
    loudest(0.5);
    ASSERT_TRUE(objects.createDynamicObject(3, 4, Vector3(0, 0, 20), 0));
    // At 20 units the sound is weaker than near the listener, so it is merely required not to be
    // silent.
    EXPECT_GT(loudest(0.1), rktest::kSilent);
}

TEST_F(DynamicObjectTest, PickingThroughTheScreenTakesTheNearestInteractiveBoxUnlessAllAreAsked) {
    // The camera looks down the z axis at two chests in a row; the nearer one stands at z = 4.
    Ogre::TexturePtr target = Ogre::TextureManager::getSingleton().createManual(
        "pick-view", Ogre::RGN_DEFAULT, Ogre::TEX_TYPE_2D, 100, 100, 0, Ogre::PF_BYTE_RGBA, Ogre::TU_RENDERTARGET);
    Ogre::RenderTarget* view = target->getBuffer()->getRenderTarget();
    // The texture serves only for its viewport and pixel size, so it need not be redrawn with the
    // frames.
    view->setAutoUpdated(false);
    view->addViewport(camera);
    // Matches the square target of 100 by 100 pixels.
    camera->setAspectRatio(1.0f);
    // The ray through the middle runs along -z at y = 1. The boxes are doubled, so object 2 fills
    // z from 3 to 5 and object 1 from -1 to 1, while object 3 at x = 8 lies beside the ray.
    camera->setPosition(0, 1, 12);
    camera->lookAt(0, 1, 0);
    ASSERT_TRUE(objects.createDynamicObject(1, 4, Vector3(0, 0, 0), 0));
    ASSERT_TRUE(objects.createDynamicObject(2, 4, Vector3(0, 0, 4), 0));
    ASSERT_TRUE(objects.createDynamicObject(3, 4, Vector3(8, 0, 0), 0));
    const int middle = 50;
    EXPECT_EQ(objects.pickGameObject(middle, middle, false), objects.findGameObject(2));
    const int corner = 1;
    // The ray through the top left corner passes all three boxes, so even asking for all finds
    // nothing.
    EXPECT_EQ(objects.pickGameObject(corner, corner, true), nullptr);

    objects.findGameObject(2)->canInteract = false;
    // An object that is not interactive does not block the ray either; the chest behind it is
    // found.
    EXPECT_EQ(objects.pickGameObject(middle, middle, false), objects.findGameObject(1));
    // Asking for all brings back the nearer chest in spite of its flag.
    EXPECT_EQ(objects.pickGameObject(middle, middle, true), objects.findGameObject(2));
    objects.findGameObject(1)->setCanPicked(false);
    EXPECT_EQ(objects.pickGameObject(middle, middle, false), nullptr);
    EXPECT_EQ(objects.pickGameObject(middle, middle, true), objects.findGameObject(2));

    // Detaches the camera's viewport before the texture that carries the render target is removed.
    view->removeAllViewports();
    Ogre::TextureManager::getSingleton().remove(target);
}

} // namespace
