/*
 * Makes scene objects through the scene's create calls and through a loaded record, then looks
 * them up again by kind and name. The two ways meet in the same lookup: each object is filed under
 * its kind, and its scene node is either one of its own or one that was already there. The rest
 * covers input that is refused, repeated or out of range. `scene` comes from the base fixture.
 */
#include "SceneFixture.h"

#include <OrvelEngine/scene/object/OvDecalFan.h>
#include <OrvelEngine/scene/object/OvDecalPlane.h>
#include <OrvelEngine/scene/object/OvExtraLightObj.h>
#include <OrvelEngine/scene/object/OvLine.h>
#include <OrvelEngine/scene/object/OvLogicObj.h>
#include <OrvelEngine/scene/object/OvTimerObj.h>
#include <OrvelEngine/scene/object/OvWireBox.h>

#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <cstring>
#include <limits>

namespace {

using OrvelEngine::SceneMod;
namespace Kind = OrvelEngine::SceneObjType;

class SceneFactoryTest : public scenetest::SceneOnRoot {};

TEST_F(SceneFactoryTest, EachKindLandsInItsMapOnItsNode) {
    Ogre::SceneNode* yard = scene->getRootNode()->createChildSceneNode("yard");
    struct Case {
        OrvelEngine::OvSceneObj* object;
        int kind;
        Ogre::SceneNode* parent; // of the object's node; null: the object lies on `yard` itself
    };
    // "nowhere" names no node, so the box falls back to the root. The decals get no node of their
    // own and lie on the one named, while the timer, the logic marker and the light hang below the
    // root although they are given "yard" too.
    const Case cases[] = {
        {scene->createLine("line", "yard", true), Kind::Line, yard},
        {scene->createWireBox("box", "nowhere"), Kind::Line, scene->getRootNode()},
        {scene->createDecalPlane("plane", "yard"), Kind::DecalPlane, nullptr},
        {scene->createDecalFan("fan", "yard"), Kind::DecalFan, nullptr},
        {scene->createTimerObj("timer", "yard"), Kind::Timer, scene->getRootNode()},
        {scene->createLogicObj("logic", "yard"), Kind::Logic, scene->getRootNode()},
        {scene->createExtraLightObj("light", "yard"), Kind::ExtraLight, scene->getRootNode()},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.object, nullptr);
        EXPECT_EQ(c.object->getObjType(), c.kind) << c.object->getName();
        EXPECT_EQ(scene->findObj(c.kind, c.object->getName()), c.object);
        EXPECT_EQ(c.object->getScene(), scene.get());
        Ogre::SceneNode* node = c.object->getSceneNode();
        if (c.parent) {
            EXPECT_EQ(node->getName(), c.object->getName());
            EXPECT_EQ(node->getParentSceneNode(), c.parent) << c.object->getName();
        } else {
            EXPECT_EQ(node, yard) << c.object->getName();
        }
    }
    // The wire box is filed as a line, so "line" and "box" count together.
    EXPECT_EQ(scene->getNumObjs(Kind::Line), 2);
}

TEST_F(SceneFactoryTest, ASoundNeedsAnAudioDevice) {
    // A refused sound must leave nothing behind: neither a node that would block the name later
    // nor an entry in the lookup.
    EXPECT_EQ(scene->createEnvSound("brook", "brook.wav", ""), nullptr);
    EXPECT_FALSE(scene->getSceneMgr()->hasSceneNode("brook"));
    EXPECT_EQ(scene->getNumObjs(Kind::EnvSound), 0);
}

TEST_F(SceneFactoryTest, ASecondDecalOfOneNameDisplacesTheFirst) {
    OrvelEngine::OvDecalPlane* first = scene->createDecalPlane("mark", "");
    // The repeat works because a decal makes no node named after itself, so there is no node name
    // to clash. The lookup holds one object per name and now gives the second.
    OrvelEngine::OvDecalPlane* second = scene->createDecalPlane("mark", "");
    EXPECT_NE(first, second);
    EXPECT_EQ(scene->findObj(Kind::DecalPlane, "mark"), second);
    EXPECT_EQ(first->getName(), "mark"); // still alive, and freed with the scene

    // A kind on a child node of its own name cannot be made twice: the node name is taken.
    OrvelEngine::OvSceneObj* timer = scene->createTimerObj("timer", "");
    EXPECT_THROW(scene->createTimerObj("timer", ""), Ogre::Exception);
    // The failed call must not disturb the lookup: the first timer is still the one found.
    EXPECT_EQ(scene->findObj(Kind::Timer, "timer"), timer);
}

TEST_F(SceneFactoryTest, LogicMarkersImportWithTheirTextsWithinBounds) {
    SceneMod::LogicEntry entries[2] = {};
    // The fields run: position, scale, the two box corners, type name, parameter.
    entries[0] = {{1, 2, 3}, {2, 2, 2}, {-1, -1, -1}, {1, 1, 1}, "spawn", "wolf"};
    // Texts that fill their field with no NUL, followed at once by other bytes.
    entries[1].scale[0] = entries[1].scale[1] = entries[1].scale[2] = 1.0f;
    // Read as a NUL-terminated string, the type name would run on past its field. The checks at
    // the end expect exactly kTextSize characters from each field.
    std::memset(entries[1].typeName, 'T', SceneMod::kTextSize);
    std::memset(entries[1].parameter, 'P', SceneMod::kTextSize);
    SceneMod record;
    record.logicEntries = entries;
    record.logicCount = 2;

    scene->_loadLogicObjs(&record);
    // A null record adds nothing and clears nothing: the count stays at 2.
    scene->_loadLogicObjs(nullptr);
    ASSERT_EQ(scene->getNumObjs(Kind::Logic), 2);
    // Markers carry no name in the record; theirs is "LogicObj-" and their index in it.
    auto* spawn = static_cast<OrvelEngine::OvLogicObj*>(scene->findObj(Kind::Logic, "LogicObj-0"));
    auto* full = static_cast<OrvelEngine::OvLogicObj*>(scene->findObj(Kind::Logic, "LogicObj-1"));
    ASSERT_TRUE(spawn && full);
    EXPECT_EQ(spawn->getLogicTypeName(), "spawn");
    EXPECT_EQ(spawn->getLogicParameterString(), "wolf");
    EXPECT_EQ(spawn->getSceneNode()->getPosition(), Ogre::Vector3(1, 2, 3));
    EXPECT_EQ(spawn->getSceneNode()->getScale(), Ogre::Vector3(2, 2, 2));
    EXPECT_EQ(spawn->getPickAABB(), Ogre::AxisAlignedBox(-1, -1, -1, 1, 1, 1));
    EXPECT_EQ(full->getLogicTypeName(), std::string(SceneMod::kTextSize, 'T'));
    EXPECT_EQ(full->getLogicParameterString(), std::string(SceneMod::kTextSize, 'P'));
}

TEST_F(SceneFactoryTest, LogicMarkersOutsideTheWorldKeepTheirNodeAndBoxesComeInOrder) {
    const float inf = std::numeric_limits<float>::infinity();
    SceneMod::LogicEntry entries[2] = {};
    // One infinite coordinate drops the whole position, so the good 2 and 3 go as well and the
    // node stays at the origin. The zero scale becomes 1, and the swapped corners are put in
    // order.
    entries[0] = {{inf, 2, 3}, {0, 0, 0}, {1, 1, 1}, {-1, -1, -1}, "spawn", ""};
    // The scale is replaced as a whole, its good 2 included, because of its negative or vanishing
    // parts. 3e38 is still a finite float, so a test for infinity alone would let this corner
    // through; the box falls back to the empty one at the origin, while the valid position is
    // kept.
    entries[1] = {{1, 2, 3}, {-1, 2, 1e-30f}, {0, 3e38f, 0}, {1, 1, 1}, "spawn", ""};
    SceneMod record;
    record.logicEntries = entries;
    record.logicCount = 2;
    scene->_loadLogicObjs(&record);
    auto* turned = static_cast<OrvelEngine::OvLogicObj*>(scene->findObj(Kind::Logic, "LogicObj-0"));
    auto* far = static_cast<OrvelEngine::OvLogicObj*>(scene->findObj(Kind::Logic, "LogicObj-1"));
    ASSERT_TRUE(turned && far);
    EXPECT_EQ(turned->getSceneNode()->getPosition(), Ogre::Vector3::ZERO);
    EXPECT_EQ(turned->getSceneNode()->getScale(), Ogre::Vector3::UNIT_SCALE);
    EXPECT_EQ(turned->getPickAABB(), Ogre::AxisAlignedBox(-1, -1, -1, 1, 1, 1)) << "corners either way round";
    EXPECT_EQ(far->getSceneNode()->getPosition(), Ogre::Vector3(1, 2, 3));
    EXPECT_EQ(far->getSceneNode()->getScale(), Ogre::Vector3::UNIT_SCALE);
    EXPECT_EQ(far->getPickAABB(), Ogre::AxisAlignedBox(0, 0, 0, 0, 0, 0)) << "a marker's own box";
}

} // namespace
