#include "GridTerrain.h"

#include <OrvelEngine/scene/navigation/CTerrainMapFind.h>
#include <OrvelEngine/scene/navigation/OvAstar.h>
#include <OrvelEngine/scene/navigation/OvWalker.h>
#include <rk/terrain/OvTerrainGridManager.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>
#include <vector>

using OrvelEngine::CTerrainMapFind;
using OrvelEngine::OvAstar;
using OrvelEngine::tagPOINT;

namespace {

using Cells = std::vector<std::pair<long, long>>;

Cells cellsOf(const std::list<tagPOINT>& points) {
    Cells cells;
    for (const tagPOINT& point : points)
        cells.emplace_back(point.x, point.y);
    return cells;
}

/// The search over a terrain's grid, as the path manager sets it up.
class OvAstarTest : public ::testing::Test {
protected:
    void load(const navtest::GridRows& rows) {
        m_terrain.load(rows);
        int width = 0;
        int height = 0;
        m_terrain.manager().getGridManager()->getSize(width, height);
        m_map.setSize(width, height);
        m_astar.InitMapInterface(&m_map);
    }

    Cells search(int sx, int sy, int tx, int ty, bool tryStraight, int stepLimit = 1 << 20) {
        m_astar.StartFindPath(sx, sy, tx, ty, tryStraight);
        for (int step = 0; step < stepLimit && !m_astar.Step(1); ++step) {
        }
        std::list<tagPOINT> points;
        const int count = m_astar.GetFindPath(points);
        EXPECT_EQ(count, static_cast<int>(points.size()));
        return cellsOf(points);
    }

    navtest::GridTerrain m_terrain;
    CTerrainMapFind m_map{m_terrain.manager().getGridManager()};
    OvAstar m_astar{4096};
};

TEST_F(OvAstarTest, GridFlagsAnswerWalkFlyAndRoad) {
    navtest::GridRows rows = navtest::openGrid(4);
    rows[0] = ".#XR";
    load(rows);
    struct Case {
        int x, y;
        bool walk, fly, road;
    };
    const Case cases[] = {
        {0, 0, true, true, false}, {1, 0, false, true, false},   {2, 0, false, false, false},
        {3, 0, true, true, true},  {-1, 0, false, false, false}, {0, 4, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(m_map.CanWalk(c.x, c.y), c.walk);
        EXPECT_EQ(m_map.CanFlyOver(c.x, c.y), c.fly);
        EXPECT_EQ(m_map.IsRoad(c.x, c.y), c.road);
    }
}

TEST(OvWalkerTest, RoadsCostAThirdOfOpenGround) {
    OrvelEngine::OvWalker walker;
    EXPECT_EQ(walker.GetRoadStepCost(0, 0, 1, 0, false, true), 10);
    EXPECT_EQ(walker.GetRoadStepCost(0, 0, 1, 1, false, true), 14);
    EXPECT_EQ(walker.GetRoadStepCost(0, 0, 0, 1, true, false), 30);
    EXPECT_EQ(walker.GetRoadStepCost(0, 0, 1, 1, true, false), 42);
    EXPECT_EQ(walker.GetHeuristic(1, 5, 4, 1), 70);
}

// Worked by hand on a 3 x 3 open grid: ties in f go to the node already higher in the open list, and when the
// hole left by the best node sinks, a tie between children goes right, so (0, 2) comes before (2, 0).
TEST_F(OvAstarTest, ExpandsInTheOrderOfTheOpenList) {
    load(navtest::openGrid(3));
    m_astar.StartFindPath(0, 0, 2, 2, /*tryStraight=*/false);
    const Cells expected = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 2}, {2, 0}, {1, 2}, {2, 1}};
    for (const auto& [x, y] : expected) {
        SCOPED_TRACE(testing::Message() << "expanding " << x << "," << y);
        EXPECT_FALSE(m_astar.IsNodeInClose(x, y));
        EXPECT_FALSE(m_astar.Step(1));
        EXPECT_TRUE(m_astar.IsNodeInClose(x, y));
    }
    EXPECT_TRUE(m_astar.Step(1));
    std::list<tagPOINT> points;
    EXPECT_EQ(m_astar.GetFindPath(points), 2);
    EXPECT_EQ(cellsOf(points), (Cells{{1, 1}, {2, 2}}));
    EXPECT_FALSE(m_astar.GetLinePath());
}

TEST_F(OvAstarTest, StraightLineWhenAllowedAndWalkable) {
    load(navtest::openGrid(4));
    EXPECT_EQ(search(0, 0, 3, 3, /*tryStraight=*/true), (Cells{{3, 3}}));
    EXPECT_TRUE(m_astar.GetLinePath());
    // Searched, the diagonal thins to its ends; the start is not part of the result.
    EXPECT_EQ(search(0, 0, 3, 3, /*tryStraight=*/false), (Cells{{1, 1}, {3, 3}}));
    EXPECT_FALSE(m_astar.GetLinePath());
}

TEST_F(OvAstarTest, DiagonalStepsNeverCutABlockedCorner) {
    load({".#.", "#..", "..."});
    EXPECT_FALSE(m_astar.IsGridCanWalk(1, 1, 0, 0));
    EXPECT_FALSE(m_astar.CanWalkStraight(0, 0, 2, 2));
    // Walled in: the closest node reached is the start, so there is no route.
    EXPECT_TRUE(search(0, 0, 2, 2, /*tryStraight=*/true).empty());

    load({"..#", "#..", "..."});
    EXPECT_FALSE(m_astar.IsGridCanWalk(1, 1, 0, 0)); // one blocked corner is enough
    EXPECT_TRUE(m_astar.IsGridCanWalk(1, 0, 0, 0));
}

TEST_F(OvAstarTest, BlockedTargetAnswersTheLastWalkableCellBeforeIt) {
    load({"....#", ".....", ".....", ".....", "....."});
    EXPECT_EQ(search(0, 0, 4, 0, /*tryStraight=*/false), (Cells{{3, 0}}));
    EXPECT_TRUE(m_astar.GetLinePath());
    int x = 0;
    int y = 0;
    m_astar.GetTargetPos(x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(3, 0));

    // Not even the first step can be taken.
    EXPECT_TRUE(search(3, 0, 4, 0, /*tryStraight=*/false).empty());
    EXPECT_FALSE(m_astar.GetLinePath());
}

TEST_F(OvAstarTest, NothingToSearchOffTheGridOrInPlace) {
    load(navtest::openGrid(4));
    EXPECT_TRUE(search(0, 0, 4, 0, true).empty());
    EXPECT_TRUE(search(-1, 0, 2, 0, true).empty());
    EXPECT_TRUE(search(2, 2, 2, 2, true).empty());
}

TEST_F(OvAstarTest, UnreachableTargetEndsAtTheClosestNodeReached) {
    load({".....", ".....", "...##", "...#.", "...#."});
    const Cells cells = search(0, 0, 4, 4, /*tryStraight=*/true);
    ASSERT_FALSE(cells.empty());
    // The closest cells by the heuristic are (2, 4) and (3, 1) (h 20); the first expanded wins.
    EXPECT_TRUE(cells.back() == std::make_pair(2L, 4L) || cells.back() == std::make_pair(3L, 1L));
    // Cut short, the search also answers its best node so far.
    EXPECT_FALSE(search(0, 0, 4, 4, /*tryStraight=*/false, 2).empty());
}

TEST_F(OvAstarTest, RoadsDrawTheRoute) {
    load({"RRRRRRR", ".......", ".......", ".......", ".......", ".......", "......."});
    // Straight across costs 6 x 30; up to the road and back down is cheaper.
    const Cells cells = search(0, 2, 6, 2, /*tryStraight=*/false);
    ASSERT_FALSE(cells.empty());
    EXPECT_EQ(cells.back(), std::make_pair(6L, 2L));
    bool onRoad = false;
    for (const auto& cell : cells)
        onRoad = onRoad || cell.second == 0;
    EXPECT_TRUE(onRoad);
}

TEST_F(OvAstarTest, PoolRunningOutEndsWithTheBestNodeReached) {
    load(navtest::openGrid(16));
    OvAstar small(3);
    small.InitMapInterface(&m_map);
    small.StartFindPath(0, 0, 15, 15, /*tryStraight=*/false);
    int steps = 0;
    while (!small.Step(1))
        ++steps;
    EXPECT_LE(steps, 3);
    std::list<tagPOINT> points;
    ASSERT_GT(small.GetFindPath(points), 0);
    EXPECT_NE(cellsOf(points).back(), std::make_pair(15L, 15L));
}

// Costs above 32,767 on the way: a serpentine of 31 rows over 64 columns, over 1,900 cells of 30 each.
TEST_F(OvAstarTest, LongRoutesKeepTheirCosts) {
    const int size = 64;
    navtest::GridRows rows = navtest::openGrid(size);
    for (int row = 1; row < size - 1; row += 2) {
        rows[row] = std::string(size, '#');
        rows[row][row % 4 == 1 ? size - 1 : 0] = '.';
    }
    load(rows);
    OvAstar astar(OvAstar::kMaxCells);
    astar.InitMapInterface(&m_map);
    EXPECT_TRUE(astar.FindPath(0, 0, 0, size - 1, /*maxSteps=*/0));
    std::list<tagPOINT> points;
    ASSERT_GT(astar.GetFindPath(points), 0);
    const Cells cells = cellsOf(points);
    EXPECT_EQ(cells.back(), std::make_pair(0L, static_cast<long>(size - 1)));
    // Every gap is passed: the route turns at both ends of each open row.
    EXPECT_GE(cells.size(), static_cast<std::size_t>(size / 2));
    for (std::size_t k = 1; k < cells.size(); ++k)
        EXPECT_TRUE(astar.CanWalkStraight(cells[k - 1].first, cells[k - 1].second, cells[k].first, cells[k].second))
            << k;
}

TEST_F(OvAstarTest, RepeatedSearchesGiveTheSameRoute) {
    load({"........", ".######.", "......#.", ".####.#.", ".#....#.", ".#.####.", ".#......", "........"});
    const Cells first = search(0, 0, 2, 4, /*tryStraight=*/true);
    ASSERT_FALSE(first.empty());
    EXPECT_FALSE(search(7, 7, 0, 7, /*tryStraight=*/false).empty());
    EXPECT_EQ(search(0, 0, 2, 4, /*tryStraight=*/true), first);
}

/// The terrain's map as a host might extend it; the search must ask it rather than read the flags itself.
class HostTerrainMap : public CTerrainMapFind {
public:
    using CTerrainMapFind::CTerrainMapFind;
};

TEST_F(OvAstarTest, HostMapsGetTheSameRoutes) {
    load({"R.......", ".######.", "RRRRRR#.", ".####.#.", ".#....#.", ".#.####.", ".#......", "....R..."});
    HostTerrainMap hostMap(m_terrain.manager().getGridManager());
    hostMap.setSize(8, 8);
    OvAstar hosted(4096);
    hosted.InitMapInterface(&hostMap);
    const std::pair<int, int> queries[][2] = {{{0, 0}, {2, 4}}, {{7, 7}, {0, 2}}, {{0, 7}, {5, 0}}};
    for (const auto& query : queries) {
        const Cells own = search(query[0].first, query[0].second, query[1].first, query[1].second, false);
        hosted.StartFindPath(query[0].first, query[0].second, query[1].first, query[1].second, false);
        while (!hosted.Step(1)) {
        }
        std::list<tagPOINT> points;
        hosted.GetFindPath(points);
        EXPECT_FALSE(own.empty());
        EXPECT_EQ(cellsOf(points), own);
    }
}

TEST(OvAstarThinningTest, DropsMidpointsAndStraightRuns) {
    struct Case {
        Cells in, out;
    };
    const Case cases[] = {
        {{{0, 0}, {1, 1}, {2, 0}}, {{0, 0}, {2, 0}}},                 // midway in x, whatever y does
        {{{0, 0}, {1, 2}, {3, 3}}, {{0, 0}, {1, 2}, {3, 3}}},         // a real corner
        {{{0, 0}, {1, 2}, {3, 6}, {4, 7}}, {{0, 0}, {3, 6}, {4, 7}}}, // one slope from (0, 0) to (3, 6)
        {{{0, 0}, {0, 3}, {1, 7}}, {{0, 0}, {0, 3}, {1, 7}}},         // no slope beside a vertical step
        {{{0, 0}, {2, 1}, {4, 2}, {5, 5}}, {{0, 0}, {4, 2}, {5, 5}}}, // judged again against the kept point
        {{{0, 0}, {5, 1}}, {{0, 0}, {5, 1}}},
    };
    OvAstar astar(1);
    for (const Case& c : cases) {
        std::list<tagPOINT> points;
        for (const auto& [x, y] : c.in)
            points.push_back({x, y});
        astar.OptimizePath(points);
        EXPECT_EQ(cellsOf(points), c.out);
    }
}

TEST_F(OvAstarTest, FlightLandsOnTheLastWalkableCellWithinRange) {
    navtest::GridRows rows = navtest::openGrid(24);
    load(rows);
    int x = -1;
    int y = -1;
    ASSERT_TRUE(m_astar.FindFlyPoint(0, 0, 20, 0, x, y));
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(14, 0)); // 15 x 15 is out of range

    rows[0] = "..........##............";
    load(rows);
    ASSERT_TRUE(m_astar.FindFlyPoint(0, 0, 20, 0, x, y)); // walls are flown over, not landed on
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(14, 0));
    rows[0] = ".....X..................";
    load(rows);
    EXPECT_FALSE(m_astar.FindFlyPoint(0, 0, 20, 0, x, y));
    EXPECT_FALSE(m_astar.FindFlyPoint(3, 3, 3, 3, x, y));
}

/// A host's map larger than the open and closed sets.
class WideMap : public OrvelEngine::OvMapInterface {
public:
    int GetWidth() override { return 2048; }
    int GetHeight() override { return 1024; }
};

TEST(OvAstarLimitsTest, CellsBeyondTheSetsAreRefused) {
    WideMap map;
    OvAstar astar(64);
    astar.InitMapInterface(&map);
    try {
        astar.StartFindPath(0, 600, 10, 700, /*tryStraight=*/false);
        FAIL() << "no error";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "invalid bitset<N> position");
    }
}

/// Every step costs the same; counts its calls.
class FlatWalker : public OrvelEngine::OvWalker {
public:
    int GetRoadStepCost(int, int, int, int, bool, bool) override {
        ++calls;
        return 10;
    }
    int calls = 0;
};

TEST_F(OvAstarTest, HostWalkerIsBorrowed) {
    load(navtest::openGrid(4));
    FlatWalker walker;
    {
        OvAstar astar(64);
        OrvelEngine::OvWalker* own = astar.GetWalker();
        astar.InitMapInterface(&m_map);
        astar.InitWalker(&walker);
        EXPECT_EQ(astar.GetWalker(), &walker);
        astar.StartFindPath(0, 0, 3, 2, /*tryStraight=*/false);
        while (!astar.Step(1)) {
        }
        EXPECT_GT(walker.calls, 0);
        astar.InitWalker(nullptr);
        EXPECT_EQ(astar.GetWalker(), own);
        astar.InitWalker(&walker);
    }
    // Still ours to use after the search is gone.
    EXPECT_EQ(walker.GetRoadStepCost(0, 0, 1, 1, false, false), 10);
}

} // namespace
