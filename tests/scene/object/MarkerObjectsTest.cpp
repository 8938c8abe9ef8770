/*
 * Checks scene objects built with a null scene by looking at what they do to a bare Ogre node. A
 * table of makers runs the same flag and ownership checks over five kinds; the effect object is
 * tested apart because it neither marks nor removes its node. The remaining tests cover what
 * logic, light and instance objects do with transforms, boxes and stored values. The graph is
 * created before the object in each test, so it outlives the object and the node can still be
 * removed from it.
 */
#include "SceneGraph.h"

#include <OrvelEngine/scene/object/OvEnvSound.h>
#include <OrvelEngine/scene/object/OvExtraLightObj.h>
#include <OrvelEngine/scene/object/OvInstance.h>
#include <OrvelEngine/scene/object/OvLogicObj.h>
#include <OrvelEngine/scene/object/OvSceneEffectExObj.h>
#include <OrvelEngine/scene/object/OvTimerObj.h>

#include <OgreEntity.h>
#include <OgreMeshManager.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace OrvelEngine;
using Ogre::Quaternion;
using Ogre::Vector3;

namespace {

using Maker = std::function<std::unique_ptr<OvSceneObj>(Ogre::SceneNode*)>;

// One row of the shared test: a label for failure messages, the type the object must report, and a
// function that builds it on a given node.
struct Kind {
    const char* name;
    int type;
    Maker make;
};

// Objects that remove their node when destroyed. A kind belongs here only if it also passes the
// box flag on to that node, since the test checks both.
const Kind kNodeOwningKinds[] = {
    {"timer", SceneObjType::Timer,
     [](Ogre::SceneNode* n) { return std::make_unique<OvTimerObj>(nullptr, n, "o", ""); }},
    {"logic", SceneObjType::Logic,
     [](Ogre::SceneNode* n) { return std::make_unique<OvLogicObj>(nullptr, n, "o", ""); }},
    {"sound", SceneObjType::EnvSound,
     [](Ogre::SceneNode* n) { return std::make_unique<OvEnvSound>(nullptr, nullptr, n, "o", "none.wav"); }},
    {"light", SceneObjType::ExtraLight,
     [](Ogre::SceneNode* n) { return std::make_unique<OvExtraLightObj>(nullptr, n, "o", ""); }},
    {"instance", SceneObjType::Instance,
     [](Ogre::SceneNode* n) { return std::make_unique<OvInstance>(nullptr, n, "o"); }},
};

TEST(MarkerObjects, NodeShowsItsBoxExactlyWhileTheBoxFlagIsSetAndGoesWithTheObject) {
    for (const Kind& kind : kNodeOwningKinds) {
        SCOPED_TRACE(kind.name);
        // A fresh graph for each kind lets all of them use the node name "o" without clashing.
        objecttest::SceneGraph graph;
        Ogre::SceneNode* node = graph.node("o");
        std::unique_ptr<OvSceneObj> object = kind.make(node);
        EXPECT_EQ(object->getObjType(), kind.type);

        object->setShowBoundingBox(true);
        EXPECT_TRUE(node->getShowBoundingBox());
        // Setting unrelated flags must leave the box flag, and so the node's box, as it was.
        object->setCollidable(true);
        object->setFlag(SceneObjFlag::PauseAnimation);
        EXPECT_TRUE(node->getShowBoundingBox());
        // resetFlag replaces the whole set, so 0 also drops the box flag; setFlag and clearFlag
        // touch only the bits they are given.
        object->resetFlag(0);
        EXPECT_FALSE(node->getShowBoundingBox());
        object->setFlag(SceneObjFlag::ShowBoundingBox | SceneObjFlag::CastShadow);
        EXPECT_TRUE(node->getShowBoundingBox());
        object->clearFlag(SceneObjFlag::ShowBoundingBox);
        EXPECT_FALSE(node->getShowBoundingBox());

        object.reset();
        EXPECT_FALSE(graph.manager->hasSceneNode("o"));
    }
}

TEST(MarkerObjects, EffectObjectLeavesTheNodeOfWhoeverStartedTheEffect) {
    objecttest::SceneGraph graph;
    Ogre::SceneNode* node = graph.node("effect");
    auto object = std::make_unique<OvSceneEffectExObj>(nullptr, node, "effect");
    EXPECT_EQ(object->getObjType(), SceneObjType::SceneEffect);
    EXPECT_EQ(object->GetEffectObj(), nullptr);
    // The flag stays off the node here, because the node is not the object's to change or remove.
    object->setShowBoundingBox(true);
    EXPECT_FALSE(node->getShowBoundingBox());
    object.reset();
    EXPECT_TRUE(graph.manager->hasSceneNode("effect"));
}

TEST(LogicObj, PickBoxFollowsTheNodeAndTheNodeStaysUnturned) {
    objecttest::SceneGraph graph;
    Ogre::SceneNode* node = graph.node("logic");
    OvLogicObj logic(nullptr, node, "logic", "");
    // Before any update the pick box is a finite box of no size at the origin, which is not the
    // same as a null box.
    EXPECT_EQ(logic.getPickAABB(), Ogre::AxisAlignedBox(Vector3::ZERO, Vector3::ZERO));
    logic.setLogicTypeName("door");
    logic.setLogicParameterString("to=2");
    logic.setPickAABB(Ogre::AxisAlignedBox(Vector3(-1, 0, -1), Vector3(1, 2, 1)));
    EXPECT_EQ(logic.getLogicTypeName(), "door");
    EXPECT_EQ(logic.getLogicParameterString(), "to=2");

    // A node with nothing attached has a null world box, and the pick box follows it.
    node->setOrientation(Quaternion(Ogre::Degree(30), Vector3::UNIT_Y));
    // Advancing does two things: it sets the turned node back to identity and replaces the pick
    // box set by hand above with the node's world box.
    logic.advanceAnimationTime(0.1f, true);
    EXPECT_EQ(node->getOrientation(), Quaternion::IDENTITY);
    EXPECT_TRUE(logic.getPickAABB().isNull());

    // A 4 x 4 plane lying flat around the origin gives the node real bounds, with a half size of 2
    // along x.
    Ogre::MeshManager::getSingleton().createPlane("floor", Ogre::RGN_DEFAULT, Ogre::Plane(Vector3::UNIT_Y, 0), 4, 4, 1,
                                                  1,
                                                  /*normals=*/true, 1, 1.0f, 1.0f, Vector3::UNIT_Z);
    node->attachObject(graph.manager->createEntity("floor"));
    node->setPosition(10, 0, 0);
    logic.updateWorldBoundingBox();
    // Ogre pads a mesh's bounds a little.
    EXPECT_TRUE(logic.getPickAABB().getCenter().positionEquals(Vector3(10, 0, 0)));
    EXPECT_NEAR(logic.getPickAABB().getHalfSize().x, 2.0f, 0.1f);
}

TEST(ExtraLightObj, AdvanceUndoesTheHostsTurnAndScaleAndSettersChangeNothing) {
    objecttest::SceneGraph graph;
    Ogre::SceneNode* node = graph.node("light");
    OvExtraLightObj light(nullptr, node, "light", "");
    node->setPosition(1, 2, 3);
    node->setOrientation(Quaternion(Ogre::Degree(45), Vector3::UNIT_X));
    node->setScale(2, 3, 4);
    // Turn and scale go back to identity, while the position is kept: only the place of a light is
    // left to its host.
    light.advanceAnimationTime(0.1f, true);
    EXPECT_EQ(node->getOrientation(), Quaternion::IDENTITY);
    EXPECT_EQ(node->getScale(), Vector3::UNIT_SCALE);
    EXPECT_EQ(node->getPosition(), Vector3(1, 2, 3));

    // Moving the root shows that the parent's offset still counts: 10 + 1 = 11 on x.
    graph.manager->getRootSceneNode()->setPosition(10, 0, 0);
    light.updateWorldBoundingBox();
    EXPECT_EQ(node->_getDerivedPosition(), Vector3(11, 2, 3));

    // The setters are accepted without effect, so the getters go on returning white, 0 and 1.
    light.setColor(Ogre::ColourValue::Red);
    light.setIlluminateDist(50.0f);
    light.setShininess(7.0f);
    EXPECT_EQ(light.getColor(), Ogre::ColourValue::White);
    EXPECT_EQ(light.getIlluminateDist(), 0.0f);
    EXPECT_EQ(light.getShininess(), 1.0f);
}

TEST(Instance, KeepsPlacementsAsGivenWithinItsBounds) {
    objecttest::SceneGraph graph;
    Ogre::SceneNode* parent = graph.node("parent");
    // The parent's offset and scale must not leak into the placements, which are read back below
    // exactly as they were added.
    parent->setPosition(100, 0, 0);
    parent->setScale(3, 3, 3);
    OvInstance instance(nullptr, parent->createChildSceneNode("instance"), "instance");
    const Quaternion turn(Ogre::Degree(90), Vector3::UNIT_Y);
    instance.addEntity(Vector3(1, 0, 0), Quaternion::IDENTITY, Vector3(1, 1, 1));
    instance.addEntity(Vector3(2, 0, 0), Quaternion::IDENTITY, Vector3(1, 1, 1));
    instance.addEntity(Vector3(3, 4, 5), turn, Vector3(0.5f, 2, 1));
    instance.setFileName("tree.mdl");
    instance.build();
    instance.setVisible(false);

    ASSERT_EQ(instance.getNumInstancedEntities(), 3u);
    const OvInstance::InstacedEntity& third = instance.getInstancedEntity(2);
    EXPECT_EQ(third.position, Vector3(3, 4, 5));
    EXPECT_EQ(third.orientation, turn);
    EXPECT_EQ(third.scale, Vector3(0.5f, 2, 1));
    EXPECT_EQ(instance.getFileName(), "tree.mdl");
    EXPECT_FALSE(instance.getShadowReceive());

    // Valid indices are 0 to 2, so 3 is the first one outside, and ~0u is what -1 becomes as an
    // unsigned index. Each yields an identity placement instead of a read past the end.
    for (const unsigned int outside : {3u, 4u, ~0u}) {
        const OvInstance::InstacedEntity& none = instance.getInstancedEntity(outside);
        EXPECT_EQ(none.position, Vector3::ZERO) << outside;
        EXPECT_EQ(none.orientation, Quaternion::IDENTITY) << outside;
        EXPECT_EQ(none.scale, Vector3::UNIT_SCALE) << outside;
    }
}

} // namespace
