/*
 * Checks where route markers are put, how they are taken as a player passes, and what is left on
 * the scene node afterwards. The flat-scene tests pass points to a marker object and read back the
 * manual object it attached to the node, counting six vertices for each marker. Nothing is
 * rendered: vertex buffers live in system memory, so the geometry can be inspected without a
 * window. The last test repeats the placement on sloping terrain, where spacing and corner heights
 * have to follow the ground.
 */
#include "SlopeScene.h"
#include "TestSupport.h"

#include <OrvelEngine/scene/OvScene.h>
#include <OrvelEngine/scene/navigation/OvRouteMarker.h>
#include <rk/render/CManualObject.h>

#include <OgreDefaultHardwareBufferManager.h>
#include <OgreManualObject.h>
#include <OgreMaterialManager.h>
#include <OgreSceneNode.h>

#include <gtest/gtest.h>

#include <list>
#include <memory>

using Ogre::Vector3;
using OrvelEngine::OvRouteMarker;

namespace {

/// A flat scene (ground height 0 everywhere) with a node for the markers.
class RouteMarkerTest : public ::testing::Test {
protected:
    // The body runs after the members are built, so Ogre's managers exist by now. Initialising the
    // material manager creates Ogre's built-in materials, including the BaseWhiteNoLighting that
    // the markers use.
    RouteMarkerTest() {
        Ogre::MaterialManager::getSingleton().initialise();
        scene = std::make_unique<OrvelEngine::OvScene>("route scene", "", nullptr);
        node = scene->getRootNode()->createChildSceneNode("route");
    }

    std::unique_ptr<OvRouteMarker> marker(float spacing) {
        return std::make_unique<OvRouteMarker>(scene.get(), "BaseWhiteNoLighting", node, spacing);
    }

    /// Markers drawn: six vertices each.
    size_t drawn() const {
        // Index 0 is the current marker object only while no other one is attached to the node, so
        // a test must destroy one marker object before it makes the next.
        const auto* object = static_cast<const Ogre::ManualObject*>(node->getAttachedObject(0));
        // An empty manual object has no section 0 to ask for, so this case is answered first.
        if (object->getNumSections() == 0)
            return 0;
        return object->getSection(0)->getRenderOperation()->vertexData->vertexCount / 6;
    }

    // Destruction runs in reverse order of declaration: the scene and its vertex buffers go first,
    // then the buffer manager, then Ogre itself. Reordering these members would break that.
    rktest::OgreRootOnly ogre;
    Ogre::DefaultHardwareBufferManager buffers;
    std::unique_ptr<OrvelEngine::OvScene> scene;
    Ogre::SceneNode* node = nullptr;
};

TEST_F(RouteMarkerTest, MarkersFollowTheSpacing) {
    struct Case {
        float spacing;
        std::list<Vector3> route;
        size_t markers;
    };
    const std::list<Vector3> straight{Vector3(0, 5, 0), Vector3(10, 5, 0)};
    // Markers start at the first point and the distance carries over corners. The straight route
    // gets them at 0, 3, 6 and 9; the bent one, 8 units long, at 0, 3 and 6, not afresh from its
    // corner. A spacing of zero or less gives a single marker, and a route of one point gives
    // none.
    const Case cases[] = {
        {3.0f, straight, 4},  {3.0f, {Vector3(0, 0, 0), Vector3(4, 0, 0), Vector3(4, 0, 4)}, 3},
        {20.0f, straight, 1}, {0.0f, straight, 1},
        {-2.0f, straight, 1}, {3.0f, {Vector3(1, 0, 1)}, 0},
    };
    for (const Case& c : cases) {
        auto route = marker(c.spacing);
        std::list<Vector3> points = c.route;
        EXPECT_TRUE(route->setNewRoute(points));
        EXPECT_EQ(drawn(), c.markers) << c.spacing << " over " << c.route.size() << " points";
    }
}

TEST_F(RouteMarkerTest, AMarkerLiesOnTheGroundAcrossTheRoute) {
    auto route = marker(3.0f);
    // Half a unit is shorter than the spacing, so only the marker at the start is laid. The box is
    // then that of one unit square around (0, 0), at ground height plus the lift; the route's own
    // height of 5 plays no part.
    std::list<Vector3> points{Vector3(0, 5, 0), Vector3(0.5f, 5, 0)};
    route->setNewRoute(points);
    const auto* object = static_cast<const Ogre::ManualObject*>(node->getAttachedObject(0));
    EXPECT_EQ(object->getRenderQueueGroup(), OvRouteMarker::kRenderQueueGroup);
    const Ogre::AxisAlignedBox& box = object->getBoundingBox();
    EXPECT_TRUE(box.getMinimum().positionEquals(Vector3(-0.5f, 0.15f, -0.5f), 1e-5f)) << box;
    EXPECT_TRUE(box.getMaximum().positionEquals(Vector3(0.5f, 0.15f, 0.5f), 1e-5f)) << box;
}

TEST_F(RouteMarkerTest, WalkingPastTakesEveryMarkerUpToTheOneReached) {
    auto route = marker(3.0f);
    std::list<Vector3> points{Vector3(0, 0, 0), Vector3(10, 0, 0)};
    route->setNewRoute(points);
    EXPECT_FALSE(route->update(Vector3(20, 0, 20)));
    EXPECT_EQ(drawn(), 4u);
    // Near the third marker, far from the first two.
    EXPECT_FALSE(route->update(Vector3(6.5f, 0, 0.5f)));
    EXPECT_EQ(drawn(), 1u);
    // Standing still is not looked at, even after the route changed under it.
    std::list<Vector3> again{Vector3(6.5f, 0, 0.5f), Vector3(6.5f, 0, 10)};
    route->setNewRoute(again);
    EXPECT_FALSE(route->update(Vector3(6.5f, 0, 0.5f)));
    EXPECT_FALSE(route->isMarkerListEmpty());
    // The new markers stand at z = 0.5, 3.5, 6.5 and 9.5. Reaching the last one empties the list,
    // and update returns true for that call only; the next call finds nothing to take and returns
    // false.
    EXPECT_TRUE(route->update(Vector3(6.5f, 0, 9.4f)));
    EXPECT_TRUE(route->isMarkerListEmpty());
    EXPECT_FALSE(route->update(Vector3(7, 0, 9)));
}

TEST_F(RouteMarkerTest, ADirectionIsOneMarkerTakenWithinOneUnit) {
    auto route = marker(3.0f);
    EXPECT_TRUE(route->setNewDirction(Vector3(0, 0, 0), Vector3(0, 0, 5), Ogre::ColourValue::Red));
    EXPECT_EQ(drawn(), 1u);
    EXPECT_FALSE(route->updateDir(Vector3(1.1f, 0, 0)));
    EXPECT_TRUE(route->updateDir(Vector3(0.9f, 0, 0)));
    // The marker is already gone, so even standing on its spot reports nothing.
    EXPECT_FALSE(route->updateDir(Vector3(0, 0, 0)));
    EXPECT_FALSE(route->clearAll());
    EXPECT_FALSE(node->getAttachedObject(0)->getVisible());
}

TEST_F(RouteMarkerTest, LeavesTheNodeEmpty) {
    marker(1.0f).reset();
    EXPECT_EQ(node->numAttachedObjects(), 0u);
}

} // namespace

namespace {

TEST(RouteMarkerSlopeTest, QuadsLieOnTheGroundWhereverTheRouteGoes) {
    objecttest::SlopeScene slope;
    Ogre::SceneNode* node = slope.scene().getRootNode()->createChildSceneNode("route");
    OvRouteMarker route(&slope.scene(), "BaseWhiteNoLighting", node, 2.0f);
    std::list<Vector3> points{Vector3(2, 0, 3), Vector3(12, 0, 3), Vector3(12, 0, 13)};
    route.setNewRoute(points);
    const objecttest::DecalVertices quads(*static_cast<CManualObject*>(node->getAttachedObject(0)));
    // Spacing runs along the slope: the two legs are 11.2 and 10.3 units long.
    ASSERT_EQ(quads.positions.size(), 11u * 6u);
    for (const Vector3& corner : quads.positions)
        EXPECT_NEAR(corner.y, objecttest::SlopeScene::ground(corner.x, corner.z) + OvRouteMarker::kLift, 1e-3f)
            << corner;
    // Each quad is one unit square, facing up.
    for (std::size_t triangle = 0; triangle < quads.positions.size() / 3; ++triangle) {
        const Vector3& a = quads.positions[3 * triangle];
        const Vector3& b = quads.positions[3 * triangle + 1];
        const Vector3& c = quads.positions[3 * triangle + 2];
        // The cross product's length is twice the triangle's area, so half of a unit square gives
        // 1.
        const Vector3 normal = (b - a).crossProduct(c - a);
        EXPECT_NEAR(normal.length(), 1.0f, 1e-3f) << triangle;
        EXPECT_GT(std::abs(normal.y), 0.8f) << triangle;
    }
}

} // namespace
