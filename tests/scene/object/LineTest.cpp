/*
 * Checks the point lists of lines and wire boxes without drawing anything: the objects get no
 * scene, and a node only where its removal is tested. Changing a point marks a line dirty and
 * update() clears the mark, so the tests read that flag to see whether a call left work pending.
 * Box points are read in pairs, each pair being one segment.
 */
#include "SceneGraph.h"

#include <OrvelEngine/scene/object/OvWireBox.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <tuple>
#include <utility>

using Ogre::Vector3;
using OrvelEngine::OvLine;
using OrvelEngine::OvWireBox;

namespace {

TEST(Line, KeepsPointsColourAndDirtyFlag) {
    OvLine line(nullptr, nullptr, "line", /*flag=*/true);
    EXPECT_EQ(line.getObjType(), OrvelEngine::SceneObjType::Line);
    EXPECT_EQ(line.getNumPoints(), 0);
    EXPECT_EQ(line.getColor(), Ogre::ColourValue::White);
    EXPECT_FALSE(line.isDirty());

    line.addPoint(Vector3(1, 2, 3));
    line.addPoint(Vector3(4, 5, 6));
    EXPECT_TRUE(line.isDirty());
    line.update();
    EXPECT_FALSE(line.isDirty());

    line.setColor(Ogre::ColourValue::Red);
    EXPECT_FALSE(line.isDirty());
    line.updatePoint(1, Vector3(7, 8, 9));
    EXPECT_TRUE(line.isDirty());
    EXPECT_EQ(line.getPoint(1), Vector3(7, 8, 9));

    line.setNumPoints(5);
    ASSERT_EQ(line.getNumPoints(), 5);
    EXPECT_EQ(line.getPoint(0), Vector3(1, 2, 3));
    EXPECT_EQ(line.getPoint(1), Vector3(7, 8, 9));

    // No update() has run since updatePoint raised the flag, yet the emptied line ends up with
    // nothing pending.
    line.clearPoints();
    EXPECT_EQ(line.getNumPoints(), 0);
    EXPECT_FALSE(line.isDirty());
}

TEST(Line, IndexOutsideThePointsTouchesNothing) {
    OvLine line(nullptr, nullptr, "line", false);
    line.addPoint(Vector3(1, 1, 1));
    line.update();
    // With one point, 1 is the first index past the end; the two extremes catch index arithmetic
    // that would overflow.
    for (const int index : {-1, 1, 2, INT_MAX, INT_MIN}) {
        line.updatePoint(index, Vector3(9, 9, 9));
        EXPECT_EQ(line.getPoint(index), Vector3::ZERO) << index;
    }
    EXPECT_FALSE(line.isDirty());
    EXPECT_EQ(line.getNumPoints(), 1);
    EXPECT_EQ(line.getPoint(0), Vector3(1, 1, 1));

    line.setNumPoints(-3);
    EXPECT_EQ(line.getNumPoints(), 0);
}

TEST(WireBox, ListsEveryEdgeOnceForEachOfItsTwoFaces) {
    OvWireBox box(nullptr, nullptr, "box");
    box.setSize(Vector3(1, 2, 3));
    // The second call must replace the points rather than append to them: 6 faces x 4 edges x 2
    // ends stays 48.
    box.setSize(Vector3(1, 2, 3));
    EXPECT_EQ(box.getSize(), Vector3(1, 2, 3));
    EXPECT_FALSE(box.isDirty());
    ASSERT_EQ(box.getNumPoints(), 48);
    EXPECT_EQ(box.getPoint(0), Vector3(-1, 2, 3));
    EXPECT_EQ(box.getPoint(47), Vector3(1, -2, 3));

    // A box has 12 edges; each segment joins two corners that differ along one axis.
    using Corner = std::tuple<float, float, float>;
    std::map<std::pair<Corner, Corner>, int> edges;
    for (int i = 0; i < box.getNumPoints(); i += 2) {
        const Vector3 a = box.getPoint(i);
        const Vector3 b = box.getPoint(i + 1);
        // The size reaches from the centre to each side, so every corner has |x| + |y| + |z| = 1 +
        // 2 + 3 = 6.
        for (const Vector3& corner : {a, b})
            EXPECT_EQ(corner.absDotProduct(Vector3(1, 1, 1)), 6.0f) << i;
        const Vector3 step = b - a;
        EXPECT_EQ((step.x != 0) + (step.y != 0) + (step.z != 0), 1) << i;
        const Corner first(a.x, a.y, a.z);
        const Corner second(b.x, b.y, b.z);
        // Ordering the two ends makes a segment and its reverse count as the same edge.
        // std::minmax returns references, which are copied into the key while both corners are
        // still alive.
        ++edges[std::minmax(first, second)];
    }
    EXPECT_EQ(edges.size(), 12u);
    for (const auto& [edge, count] : edges)
        EXPECT_EQ(count, 2);
}

TEST(Line, DestroysItsNodeButNotAnother) {
    objecttest::SceneGraph graph;
    Ogre::SceneNode* parent = graph.node("parent");
    auto line = std::make_unique<OvLine>(nullptr, parent->createChildSceneNode("line"), "line", false);
    auto box = std::make_unique<OvWireBox>(nullptr, graph.node("box"), "box");
    line.reset();
    box.reset();
    EXPECT_FALSE(graph.manager->hasSceneNode("line"));
    EXPECT_FALSE(graph.manager->hasSceneNode("box"));
    EXPECT_TRUE(graph.manager->hasSceneNode("parent"));
    EXPECT_EQ(parent->numChildren(), 0u);
}

} // namespace
