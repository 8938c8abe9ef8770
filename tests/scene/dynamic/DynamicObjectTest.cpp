#include "EffectFixture.h"
#include "EngineFixture.h"
#include "ModelFactory.h"

#include <OrvelEngine/effect/OvCharacterEffect.h>
#include <OrvelEngine/effect/OvEffectExSystem.h>

#include <OrvelEngine/scene/OvScene.h>
#include <OrvelEngine/scene/dynamic/DynamicObjectManager.h>
#include <OrvelEngine/scene/group/OvGroup.h>
#include <OrvelEngine/shell/OvRenderDevice.h>

#include <rk/render/COutlineMgr.h>
#include <rk/render/RkAvatar.h>
#include <rk/render/RkRender.h>

#include <OgreCamera.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreViewport.h>

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <utility>

using Ogre::Vector3;
using OrvelEngine::DynamicObject;
using OrvelEngine::DynamicObjectDesc;
using OrvelEngine::DynamicObjectManager;
using OrvelEngine::OvGroup;
namespace SceneObjType = OrvelEngine::SceneObjType;

namespace {

/// Objects on a scene of a started engine with the renderer; three models: a closed chest, an open one and a crate.
class DynamicObjectTest : public rktest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_TRUE(startEngine());
        rktest::makeMaterial("Test/Wood", Ogre::ColourValue(0.6f, 0.4f, 0.2f));
        const rktest::BoxSpec box{Vector3(0, 0.5f, 0), Vector3(0.5f, 0.5f, 0.5f), -1};
        for (const char* model : {"chest.mdl", "chest_open.mdl", "crate.mdl"})
            rktest::writeModel(content.path() / model, {box}, "Test/Wood", "");
        auto& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.addResourceLocation(content.path().string(), "FileSystem", Ogre::RGN_DEFAULT);
        scene = std::make_unique<OrvelEngine::OvScene>("props", "", nullptr);
        camera = scene->createCamera("eye", false);
        render = std::make_unique<RkRender>(scene->getSceneMgr(), camera);
        objects.setScene(scene.get());

        DynamicObjectDesc chest;
        chest.Id = 4;
        chest.Name = "chest";
        chest.Group = "chest.mdl";
        chest.NiGroup = "chest_open.mdl";
        chest.NiScale = 2.0f;
        chest.MinCorner = Vector3(-0.5f, 0, -0.5f);
        chest.MaxCorner = Vector3(0.5f, 1, 0.5f);
        objects._getDynamicObjectDescMap()[4] = chest;
        DynamicObjectDesc ghost;
        ghost.Id = 5;
        objects._getDynamicObjectDescMap()[5] = ghost;
    }
    void TearDown() override {
        objects.destroyAllDynamicObjects();
        if (auto* effects = OrvelEngine::OvEffectExSystem::getSingletonPtr())
            effects->SetScene(nullptr);
        scene.reset();
        render.reset();
        EngineFixture::TearDown();
    }
    int groups() { return scene->getNumObjs(SceneObjType::Group); }

    rktest::ScratchDir content;
    std::unique_ptr<OrvelEngine::OvScene> scene;
    Ogre::Camera* camera = nullptr;
    std::unique_ptr<RkRender> render;
    DynamicObjectManager objects;
};

TEST_F(DynamicObjectTest, AnObjectEntersStateTwoWithItsOwnGroupWhereItWasPlaced) {
    ASSERT_TRUE(objects.createDynamicObject(12, 4, Vector3(3, 0, 4), Ogre::Math::HALF_PI));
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
    EXPECT_TRUE((node->getOrientation() * Vector3::UNIT_Z).positionEquals(Vector3::UNIT_X, 1e-5f));
    // The box follows the node: turned, doubled and moved.
    const Ogre::AxisAlignedBox box = chest->getAABB();
    EXPECT_TRUE(box.getMinimum().positionEquals(Vector3(2, 0, 3), 1e-4f)) << box;
    EXPECT_TRUE(box.getMaximum().positionEquals(Vector3(4, 2, 5), 1e-4f)) << box;

    // The same state again changes nothing unless forced.
    OvGroup* before = chest->group;
    chest->setCurrState(OrvelEngine::DynamicStateNi, false);
    EXPECT_EQ(chest->group, before);
    chest->setCurrState(OrvelEngine::DynamicStateBi, false);
    EXPECT_EQ(chest->group->getFileName(), "chest.mdl");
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
    EXPECT_TRUE(objects.changeDynamicObjectGroup(2, 5, false));
    EXPECT_EQ(objects.findGameObject(2)->group, nullptr);
    EXPECT_EQ(groups(), 0);
    EXPECT_TRUE(objects.changeDynamicObjectGroup(99, 5, false));
    objects._getDynamicObjectDescMap().erase(4);
    objects._getDynamicObjectDescMap().erase(5);
    EXPECT_FALSE(objects.changeDynamicObjectGroup(2, 4, false));
    EXPECT_FALSE(objects.createDynamicObject(3, 4, Vector3::ZERO, 0));
}

TEST_F(DynamicObjectTest, AStateChangeStartsItsEventEffectAtTheBindNodeAsThatNodeStands) {
    rktest::ScratchDir effectContent;
    effectContent.write("efx.xml", R"(<Efxs><Efx Id="7" File="spark.efx2"/></Efxs>)");
    effecttest::addEffectContent(effectContent, "DynamicObjectEffects");
    OrvelEngine::OvEffectExSystem& effects = OrvelEngine::OvEffectExSystem::getSingleton();
    effects.SetScene(scene.get());
    ASSERT_TRUE(effects.LoadXMLFile("efx.xml"));
    // Into state 2 with the known effect at a node the group lacks (so at the group's own node); into state 0 with an
    // effect there is no description of.
    auto& chest = objects._getDynamicObjectDescMap()[4];
    chest.StateChangeEvent.push_back({OrvelEngine::DynamicStateNone, OrvelEngine::DynamicStateNi, 7, "lid", ""});
    chest.StateChangeEvent.push_back({OrvelEngine::DynamicStateNi, OrvelEngine::DynamicStateBi, 99, "Scene_Root", ""});

    const unsigned int effectId = OrvelEngine::OvEffectExSystem::_NextCharacterEffectId() + 1;
    ASSERT_TRUE(objects.createDynamicObject(3, 4, Vector3(3, 0, 4), Ogre::Math::HALF_PI));
    ASSERT_EQ(effects.GetCharacterEffectCount(), 1);
    const OrvelEngine::OvCharacterEffect* made = effects.GetCharacterEffect(effectId);
    ASSERT_NE(made, nullptr);
    ASSERT_NE(made->GetEffectObject(), nullptr);
    const OrvelEffect::IEffectNode* node = made->GetEffectObject()->GetEffectNode();
    EXPECT_TRUE(node->GetPosition().positionEquals(Vector3(3, 0, 4), 1e-4f)) << node->GetPosition();
    EXPECT_TRUE(node->GetScale().positionEquals(Vector3(2.0f), 1e-4f)) << "the state's scale, as the node has it";
    const Ogre::Quaternion facing = scene->getSceneMgr()->getSceneNode(node->GetName())->getOrientation();
    EXPECT_TRUE((facing * Vector3::UNIT_Z).positionEquals(Vector3::UNIT_X, 1e-4f)) << "turned as the group";

    objects.findGameObject(3)->setCurrState(OrvelEngine::DynamicStateBi, false);
    EXPECT_EQ(effects.GetCharacterEffectCount(), 1) << "no description, no effect";
}

TEST_F(DynamicObjectTest, ChangingTheTemplateKeepsThePlace) {
    DynamicObjectDesc crate;
    crate.Id = 6;
    crate.Group = "crate.mdl";
    objects._getDynamicObjectDescMap()[6] = crate;
    ASSERT_TRUE(objects.createDynamicObject(7, 4, Vector3(5, 0, 5), 1.0f));
    const Ogre::Quaternion turned = objects.findGameObject(7)->group->getSceneNode()->getOrientation();
    ASSERT_TRUE(objects.changeDynamicObjectGroup(7, 6, false));
    const DynamicObject& object = *objects.findGameObject(7);
    EXPECT_EQ(object.templateId, 6);
    ASSERT_NE(object.group, nullptr);
    EXPECT_EQ(object.group->getFileName(), "crate.mdl");
    EXPECT_EQ(object.group->getSceneNode()->getPosition(), Vector3(5, 0, 5));
    EXPECT_TRUE(object.group->getSceneNode()->getOrientation().equals(turned, Ogre::Radian(1e-4f)));
    EXPECT_EQ(groups(), 1);
}

TEST_F(DynamicObjectTest, OutlinesOnlyInStateZeroUnlessForcedAndNeverOutliveTheGroup) {
    ASSERT_TRUE(objects.createDynamicObject(1, 4, Vector3::ZERO, 0));
    DynamicObject& chest = *objects.findGameObject(1);
    ASSERT_NE(chest.group->getRkAvatar(), nullptr);
    chest.setHighlight(true, false);
    EXPECT_FALSE(chest.highlighted);
    objects.setHightLightAll(true);
    const int model = chest.group->getRkAvatar()->GetID();
    EXPECT_TRUE(COutlineMgr::Instance()->IsOutlined(model));
    chest.setCurrState(OrvelEngine::DynamicStateBi, false);
    EXPECT_FALSE(COutlineMgr::Instance()->IsOutlined(model));
    chest.setHighlight(true, false);
    EXPECT_TRUE(COutlineMgr::Instance()->IsOutlined(chest.group->getRkAvatar()->GetID()));
    chest.setHighlight(false, false);
    EXPECT_FALSE(COutlineMgr::Instance()->IsOutlined(chest.group->getRkAvatar()->GetID()));
}

TEST_F(DynamicObjectTest, ARemovedObjectFadesForASecond) {
    ASSERT_TRUE(objects.createDynamicObject(1, 4, Vector3::ZERO, 0));
    ASSERT_TRUE(objects.createDynamicObject(2, 4, Vector3(4, 0, 0), 0));
    objects.destroyDynamicObject(1);
    EXPECT_EQ(objects.get_m_objectMap_size(), 1);
    EXPECT_EQ(objects.get_m_currFadeInGameObjList_size(), 1);
    objects.updateFadeInDeletedObjs(0.5f);
    objects.updateFadeInDeletedObjs(0.5f);
    EXPECT_EQ(groups(), 2);
    objects.updateFadeInDeletedObjs(0.01f);
    EXPECT_EQ(groups(), 1);
    EXPECT_EQ(objects.get_m_currFadeInGameObjList_size(), 0);

    objects.setFadeInDeleteObjs(false);
    objects.destroyDynamicObject(2);
    EXPECT_EQ(groups(), 0);
}

TEST_F(DynamicObjectTest, CornersGivenTheWrongWayRoundStillMakeABoxThatTheScreenRayHits) {
    DynamicObjectDesc crate = objects._getDynamicObjectDescMap()[4];
    crate.Id = 6;
    std::swap(crate.MinCorner, crate.MaxCorner);
    crate.MinCorner.x = -0.5f; // one axis the right way round, two the wrong way
    crate.MaxCorner.x = 0.5f;
    objects._getDynamicObjectDescMap()[6] = crate;
    ASSERT_TRUE(objects.createDynamicObject(1, 6, Vector3(0, 0, -10), 0));
    const Ogre::AxisAlignedBox box = objects.findGameObject(1)->getAABB();
    ASSERT_TRUE(box.isFinite());
    EXPECT_TRUE(box.getMinimum().positionEquals(Vector3(-1, 0, -11), 1e-4f)) << box;
    EXPECT_TRUE(box.getMaximum().positionEquals(Vector3(1, 2, -9), 1e-4f)) << box;

    host->getRenderDevice()->getViewport()->setCamera(camera);
    camera->setPosition(0, 1, 0);
    camera->lookAt(0, 1, -10);
    const Ogre::Viewport* view = camera->getViewport();
    const int x = view->getActualWidth() / 2, y = view->getActualHeight() / 2;
    EXPECT_EQ(objects.pickGameObject(x, y, false), objects.findGameObject(1));

    // A host that moves a corner out of the world gets no box, and nothing to pick.
    objects.findGameObject(1)->boxMax.y = std::numeric_limits<float>::infinity();
    EXPECT_TRUE(objects.findGameObject(1)->getAABB().isNull());
    EXPECT_EQ(objects.pickGameObject(x, y, true), nullptr);
}

TEST_F(DynamicObjectTest, PickingByDistanceTakesOnlyPickableInteractiveObjects) {
    ASSERT_TRUE(objects.createDynamicObject(1, 4, Vector3(0, 0, 0), 0));
    ASSERT_TRUE(objects.createDynamicObject(2, 4, Vector3(3, 0, 0), 0));
    EXPECT_EQ(objects.pickGameObject(Vector3(2.5f, 0, 0), 1.0f), objects.findGameObject(2));
    objects.findGameObject(2)->canInteract = false;
    EXPECT_EQ(objects.pickGameObject(Vector3(2.5f, 0, 0), 1.0f), nullptr);
    EXPECT_EQ(objects.pickGameObject(Vector3(2.5f, 0, 0), 3.0f), objects.findGameObject(1));
    objects.findGameObject(1)->setCanPicked(false);
    EXPECT_EQ(objects.pickGameObject(Vector3(2.5f, 0, 0), 3.0f), nullptr);
    EXPECT_EQ(objects.findGameObjectArrayByTemplate(4).size(), 2u);
}

} // namespace
