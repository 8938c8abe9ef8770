#include "GridTerrain.h"

#include <OrvelEngine/scene/navigation/OvAstar.h>
#include <OrvelEngine/scene/navigation/TerrainPathManager.h>
#include <rk/terrain/OvTerrainGridManager.h>

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

using Ogre::Vector3;
using OrvelEngine::TerrainPathManager;

namespace {

class TerrainPathManagerTest : public ::testing::Test {
protected:
    void load(const navtest::GridRows& rows) {
        m_terrain.load(rows);
        ASSERT_TRUE(m_paths.initialize(&m_terrain.manager()));
    }

    std::vector<Vector3> path() const { return {m_paths.getPath().begin(), m_paths.getPath().end()}; }

    /// No point of the last path stands on an obstacle. (Legs may clip a blocked corner: thinning keeps
    /// only the turns.)
    void expectOnOpenGround() {
        for (const Vector3& point : m_paths.getPath())
            EXPECT_FALSE(m_paths.isObstacle(point)) << point;
    }

    navtest::GridTerrain m_terrain;
    TerrainPathManager m_paths{4096};
};

const navtest::GridRows kWall = {"........", "........", "...#....", "...#....",
                                 "...#....", "...#....", "........", "........"};

TEST(TerrainPathManagerAloneTest, AnswersNothingBeforeInitialize) {
    TerrainPathManager paths(16);
    Vector3 out(1, 2, 3);
    EXPECT_FALSE(paths.initialize(nullptr));
    EXPECT_FALSE(paths.findPath({0, 0, 0}, {5, 0, 5}, 100, true));
    EXPECT_FALSE(paths.findLinePosition({0, 0, 0}, {5, 0, 5}, out, 0));
    EXPECT_FALSE(paths.findFlyPosition({0, 0, 0}, {5, 0, 5}, out));
    EXPECT_FALSE(paths.isObstacle({0, 0, 0}));
    EXPECT_FALSE(paths.isPassable({0, 0, 0}, {1, 0, 0}));
    EXPECT_TRUE(paths.getLinePath());
    EXPECT_EQ(out, Vector3(1, 2, 3));
}

TEST_F(TerrainPathManagerTest, RouteAroundAWallEndsAtTheDestination) {
    load(kWall);
    const Vector3 from(1.5f, 0, 3.5f);
    const Vector3 to(6.25f, 2, 3.75f);
    ASSERT_TRUE(m_paths.findPath(from, to, 1000, /*tryStraight=*/true));
    EXPECT_FALSE(m_paths.getLinePath());
    const std::vector<Vector3> points = path();
    ASSERT_GE(points.size(), 2u);
    EXPECT_EQ(points.back(), to);
    expectOnOpenGround();
    bool aroundTheWall = false;
    for (const Vector3& point : points)
        aroundTheWall = aroundTheWall || point.z < 2.0f || point.z > 6.0f;
    EXPECT_TRUE(aroundTheWall);

    // Repeated, the same route.
    ASSERT_TRUE(m_paths.findPath(from, to, 1000, /*tryStraight=*/true));
    EXPECT_EQ(path(), points);
}

TEST_F(TerrainPathManagerTest, StraightLinesAndOneCell) {
    load(kWall);
    ASSERT_TRUE(m_paths.findPath({0.5f, 0, 0.5f}, {7.2f, 0, 0.9f}, 10, /*tryStraight=*/true));
    EXPECT_TRUE(m_paths.getLinePath());
    EXPECT_EQ(path(), (std::vector<Vector3>{{7.2f, 0, 0.9f}}));

    ASSERT_TRUE(m_paths.findPath({0.1f, 0, 0.1f}, {0.9f, 5, 0.8f}, 0, true));
    EXPECT_EQ(path(), (std::vector<Vector3>{{0.9f, 5, 0.8f}}));
}

TEST_F(TerrainPathManagerTest, StepLimitAndUnreachableTargets) {
    load({"........", "........", "........", "........", "....####", "....#...", "....#...", "....#..."});
    // Too few steps to get there.
    EXPECT_FALSE(m_paths.findPath({0.5f, 0, 0.5f}, {6.5f, 0, 6.5f}, 3, /*tryStraight=*/false));
    EXPECT_TRUE(m_paths.getPath().empty());
    // Walled off: the open list runs dry first, and the route goes as near as it can.
    ASSERT_TRUE(m_paths.findPath({0.5f, 0, 0.5f}, {6.5f, 0, 6.5f}, 10000, /*tryStraight=*/false));
    const Vector3 last = m_paths.getPath().back();
    EXPECT_NE(last, Vector3(6.5f, 0, 6.5f));
    expectOnOpenGround();
}

TEST_F(TerrainPathManagerTest, LineAndFlyPositions) {
    load(kWall);
    Vector3 out(0, 9, 0);
    // From the left of the wall towards the right: stops at the cell before it, height kept.
    ASSERT_TRUE(m_paths.findLinePosition({0.5f, 0, 3.5f}, {7.5f, 0, 3.5f}, out, 0));
    EXPECT_EQ(out, Vector3(2.5f, 9, 3.5f));
    EXPECT_FALSE(m_paths.findLinePosition({2.5f, 0, 3.5f}, {7.5f, 0, 3.5f}, out, 0));

    // Flying over the wall lands beyond it.
    ASSERT_TRUE(m_paths.findFlyPosition({0.5f, 0, 3.5f}, {7.5f, 0, 3.5f}, out));
    EXPECT_EQ(out, Vector3(7.5f, 9, 3.5f));
    EXPECT_FALSE(m_paths.findFlyPosition({0.5f, 0, 3.5f}, {0.7f, 0, 3.2f}, out));
}

TEST_F(TerrainPathManagerTest, GridOfANegativePageLiesLeftOfTheOrigin) {
    m_terrain.load(kWall);
    Ogre::OvTerrainGridManager* grid = m_terrain.manager().getGridManager();
    grid->m_pageIndexX = -1;
    ASSERT_TRUE(m_paths.initialize(&m_terrain.manager()));
    // Eight cells of one unit: the grid now runs from x = -8 to 0.
    EXPECT_TRUE(m_paths.isObstacle({-8 + 3.5f, 0, 3.5f}));
    Vector3 out;
    ASSERT_TRUE(m_paths.findLinePosition({-7.5f, 0, 3.5f}, {-0.5f, 0, 3.5f}, out, 0));
    EXPECT_FLOAT_EQ(out.x, -8 + 2.5f);
    ASSERT_TRUE(m_paths.findPath({-7.5f, 0, 3.5f}, {-0.5f, 0, 3.5f}, 1000, true));
    for (const Vector3& point : m_paths.getPath())
        EXPECT_LT(point.x, 0.0f);
    expectOnOpenGround();
}

} // namespace
