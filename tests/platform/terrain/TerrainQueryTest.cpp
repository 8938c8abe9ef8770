/*
 * Loads terrains from a scratch folder through the scene manager's config path and checks what its
 * queries answer about heights, grid cells, water and names. The fixture installs the plugin,
 * creates the scene manager and collects critical log lines; a test writes its data, calls load()
 * and then asks. Broken and repeated loads go through one manager, so anything an earlier terrain
 * left behind would show. The last test checks the plugin's registration alone.
 */
#include "TerrainFixture.h"

#include <rk/terrain/OvTerrainGridManager.h>

#include <OgreDefaultHardwareBufferManager.h>
#include <OgreException.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Ogre::OvTerrainGridManager;
using Ogre::OvTerrainSceneManager;

// Software buffers stand in for a render system: the terrain builds its meshes without drawing them.
class TerrainQueryTest : public ::testing::Test {
protected:
    // The listener goes in first, so critical lines from the rest of the setup count too. The
    // plugin must be installed before createSceneManager, which knows the type name only through
    // it.
    void SetUp() override {
        Ogre::LogManager::getSingleton().getDefaultLog()->addListener(&m_critical);
        Ogre::MaterialManager::getSingleton().initialise();
        m_plugin.install();
        m_manager = static_cast<OvTerrainSceneManager*>(
            m_root.root().createSceneManager(OvTerrainSceneManager::TYPE_NAME, "terrain"));
    }
    // The listener is taken out while m_critical still lives, because the log keeps a plain
    // pointer to it.
    void TearDown() override {
        m_root.root().destroySceneManager(m_manager);
        Ogre::LogManager::getSingleton().getDefaultLog()->removeListener(&m_critical);
    }

    // Registers the folder and loads one config from it. Tests that load more configs from the
    // same folder call setWorldGeometry directly afterwards.
    void load(const std::string& config = "small.cfg") {
        terraintest::addResourceFolder(m_data.path());
        m_manager->setWorldGeometry(config);
    }

    rktest::OgreRootOnly m_root;
    Ogre::DefaultHardwareBufferManager m_buffers;
    Ogre::OvOgrePlugin m_plugin;
    rktest::ScratchDir m_data;
    terraintest::CriticalLines m_critical;
    OvTerrainSceneManager* m_manager = nullptr;
};

TEST_F(TerrainQueryTest, HeightsAtSamplesBetweenThemAndOffTheEdge) {
    terraintest::writeSmallTerrain(m_data);
    load();
    struct Case {
        float x, z, bilinear, onTriangles;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Dividing by the spacing of 2 gives sample units: (1.5, 0.5) is (0.75, 0.25) in the first
    // quad, whose corners are 0, 0, 0 and 1. Bilinear blending gives 0.75 * 0.25 = 0.1875. The
    // triangles share the diagonal from the first to the last corner, so there the smaller
    // fraction counts: 0.25. Positions off the map are clamped on each axis, so (100, 4) reads
    // sample (4, 2) = 8.
    const Case cases[] = {
        {2.0f, 2.0f, 1.0f, 1.0f},     // a sample
        {8.0f, 8.0f, 16.0f, 16.0f},   // the far corner
        {1.0f, 1.0f, 0.25f, 0.5f},    // the middle of a quad, on its diagonal
        {1.5f, 0.5f, 0.1875f, 0.25f}, // below the diagonal
        {0.5f, 1.5f, 0.1875f, 0.25f}, // above it
        {-5.0f, 100.0f, 0.0f, 0.0f},  // off the map: the nearest edge sample (0, 4)
        {100.0f, 4.0f, 8.0f, 8.0f},   // the edge sample (4, 2)
        {1e30f, -1e30f, 0.0f, 0.0f},  // sample (4, 0)
        {nan, 2.0f, 0.0f, 0.0f},      // NaN takes the first sample
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.z);
        EXPECT_FLOAT_EQ(m_manager->getTerrainHeight(c.x, c.z), c.bilinear);
        EXPECT_FLOAT_EQ(m_manager->getHeightAt(c.x, c.z), c.onTriangles);
    }
}

TEST_F(TerrainQueryTest, GridFlagsZonesAndObstacles) {
    terraintest::writeSmallTerrain(m_data);
    load();
    struct Case {
        float x, z;
        bool exists;
        unsigned char flag, zone;
        bool obstacle;
    };
    // The cell is the position divided by 4, so (5, 1) lies in column 1, row 0, with flag 1 and
    // zone 7. The far edge is outside: 8 / 4 = 2 is no column. Off the grid there is no cell, yet
    // the place counts as an obstacle.
    const Case cases[] = {
        {1.0f, 1.0f, true, 0, 3, false},   {5.0f, 1.0f, true, 1, 7, true},   {1.0f, 5.0f, true, 2, 0, true},
        {7.9f, 7.9f, true, 4, 255, false}, {-0.1f, 1.0f, false, 0, 0, true}, {8.0f, 1.0f, false, 0, 0, true},
        {1.0f, 1e30f, false, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.z);
        // 99 appears in neither map, so a query that left its output untouched off the grid, where
        // 0 is expected, would fail.
        unsigned char flag = 99;
        unsigned char zone = 99;
        EXPECT_EQ(m_manager->queryGridFlag(c.x, c.z, flag), c.exists);
        EXPECT_EQ(flag, c.flag);
        EXPECT_EQ(m_manager->queryFlagZone(c.x, c.z, zone), c.exists);
        EXPECT_EQ(zone, c.zone);
        EXPECT_EQ(m_manager->isGridObstacle(c.x, c.z), c.obstacle);
    }
}

TEST_F(TerrainQueryTest, GridManagerCellsAndPlacement) {
    terraintest::writeSmallTerrain(m_data);
    load();
    const OvTerrainGridManager& grid = *m_manager->getGridManager();
    int columns = 0;
    int rows = 0;
    grid.getSize(columns, rows);
    EXPECT_EQ(columns, 2);
    EXPECT_EQ(rows, 2);
    unsigned char flag = 0;
    EXPECT_TRUE(grid.queryFlag(1, 1, flag, true));
    EXPECT_EQ(flag, OvTerrainGridManager::kRoad);
    // The cell exists, so the call still succeeds; its flag 4 lies outside the movement bits and
    // is masked to 0.
    EXPECT_TRUE(grid.queryFlag(1, 1, flag, false));
    EXPECT_EQ(flag, 0) << "only the movement bits without allBits";
    EXPECT_TRUE(grid.queryFlag(0, 1, flag, false));
    EXPECT_EQ(flag, OvTerrainGridManager::kBlockAll);
    EXPECT_FALSE(grid.queryFlag(2, 0, flag, true));
    EXPECT_FALSE(grid.queryFlag(0, -1, flag, true));

    EXPECT_FLOAT_EQ(grid.m_gridCellSize, 4.0f);
    EXPECT_EQ(grid.m_pageIndexX, 0);
    EXPECT_EQ(grid.m_pageIndexZ, 0);
    EXPECT_EQ(grid.m_pageSize, 5);
    EXPECT_FLOAT_EQ(grid.m_worldScaleX, 2.0f);
    EXPECT_FLOAT_EQ(grid.m_worldScaleZ, 2.0f);
    EXPECT_FLOAT_EQ((m_manager->getGridCount() + 1) * m_manager->getGridSpacing(), grid.m_gridCellSize);
}

TEST_F(TerrainQueryTest, WaterNamesAndWeather) {
    terraintest::writeSmallTerrain(m_data);
    load();
    // The answer is the higher of water level and ground: near the origin the ground is below 0.5,
    // while at the far corner it stands at 16.
    EXPECT_FLOAT_EQ(m_manager->getWaterHeight(0.5f, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(m_manager->getWaterHeight(8.0f, 8.0f), 16.0f) << "no water above the ground there";
    EXPECT_EQ(m_manager->getDataName(), "small");
    EXPECT_EQ(m_manager->getSkyMtlName(), "Small/NoSuchSky");
    EXPECT_EQ(m_manager->getWeatherList(), (Ogre::StringVector{"rain", "snow"}));
    EXPECT_EQ(m_critical.lines.size(), 1u) << "the missing sky is reported, the terrain stays";
    EXPECT_FLOAT_EQ(m_manager->getHeightAt(2.0f, 2.0f), 1.0f);

    m_manager->shutdown();
    EXPECT_TRUE(m_manager->getDataName().empty());
    EXPECT_TRUE(m_manager->getWeatherList().empty());
    EXPECT_TRUE(m_manager->isGridObstacle(1.0f, 1.0f));
}

TEST_F(TerrainQueryTest, WithoutWaterTheWaterIsTheGround) {
    terraintest::writeSmallTerrain(m_data);
    m_data.write("dry.cfg", "HeightMap=heights.png\nVertexSpacing=2\nHeightScale=65.535\nGridFlags=flags.png\n");
    load("dry.cfg");
    // At (3, 3) the corner samples are 1, 2, 2 and 4: the bilinear height is 2.25, the triangles
    // give 2.5. Dry water follows the bilinear one.
    EXPECT_FLOAT_EQ(m_manager->getWaterHeight(3.0f, 3.0f), m_manager->getTerrainHeight(3.0f, 3.0f));
    unsigned char zone = 9;
    EXPECT_TRUE(m_manager->queryFlagZone(5.0f, 1.0f, zone));
    EXPECT_EQ(zone, 0) << "no zone map: zone 0 everywhere";
    EXPECT_TRUE(m_manager->getSkyMtlName().empty());
    EXPECT_TRUE(m_critical.lines.empty());
}

// Each broken terrain is logged and leaves no terrain at all, also where a good one was loaded before.
TEST_F(TerrainQueryTest, BrokenDataLeavesNoTerrain) {
    terraintest::writeSmallTerrain(m_data);
    const std::string base = "VertexSpacing=2\nHeightScale=10\nGridFlags=flags.png\n";
    // Both images are well formed and wrong only in shape: 5 x 4 heights are not square, and the 4
    // quads along a side of the height map cannot be shared out among 3 grid cells.
    terraintest::writeGreyPng(m_data.path() / "wide.png", 5, 4, std::vector<std::uint16_t>(20, 0), 8);
    terraintest::writeGreyPng(m_data.path() / "flags3.png", 3, 3, std::vector<std::uint16_t>(9, 0), 8);
    terraintest::writeGreyPng(m_data.path() / "flags16.png", 2, 2, {0, 1, 2, 3}, 16);
    m_data.write("corrupt.png", std::string("\x89PNG\r\n\x1a\n", 8) + "not really an image");
    // The first 60 bytes keep the PNG signature and the header with the image size, so the damage
    // shows up only once the reading goes on past them.
    m_data.write("cut.png", m_data.read("heights.png").substr(0, 60));
    struct Case {
        const char* name;
        std::string config;
    };
    const Case cases[] = {
        {"missing.cfg", ""},
        {"noheights.cfg", base},
        {"nofile.cfg", "HeightMap=absent.png\n" + base},
        {"corrupt.cfg", "HeightMap=corrupt.png\n" + base},
        {"cut.cfg", "HeightMap=cut.png\n" + base},
        {"wide.cfg", "HeightMap=wide.png\n" + base},
        {"grid3.cfg", "HeightMap=heights.png\nVertexSpacing=2\nHeightScale=1\nGridFlags=flags3.png\n"},
        {"grid16.cfg", "HeightMap=heights.png\nVertexSpacing=2\nHeightScale=1\nGridFlags=flags16.png\n"},
        {"spacing.cfg", "HeightMap=heights.png\nVertexSpacing=-1\nHeightScale=1\nGridFlags=flags.png\n"},
        {"nan.cfg", "HeightMap=heights.png\nVertexSpacing=nan\nHeightScale=1\nGridFlags=flags.png\n"},
        {"escape.cfg", "HeightMap=../heights.png\n" + base},
        {"absolute.cfg", "HeightMap=" + (m_data.path() / "heights.png").string() + "\n" + base},
    };
    // The case without text is never written, so its config file is truly absent.
    for (const Case& c : cases)
        if (!c.config.empty())
            m_data.write(c.name, c.config);
    load();
    ASSERT_EQ(m_manager->getDataName(), "small");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Loading small.cfg has already logged its missing sky; without clearing, the count of one
        // below would not belong to this case.
        m_critical.lines.clear();
        m_manager->setWorldGeometry(c.name);
        ASSERT_EQ(m_critical.lines.size(), 1u);
        EXPECT_NE(m_critical.lines[0].find(c.name), std::string::npos) << m_critical.lines[0];
        int columns = -1;
        int rows = -1;
        m_manager->getGridManager()->getSize(columns, rows);
        EXPECT_EQ(columns, 0);
        EXPECT_EQ(rows, 0);
        EXPECT_TRUE(m_manager->getDataName().empty());
        // The good terrain is 9 units high here, sample (3, 3), so 0 shows that its heights are
        // gone.
        EXPECT_FLOAT_EQ(m_manager->getHeightAt(6.0f, 6.0f), 0.0f);
        EXPECT_TRUE(m_manager->isGridObstacle(1.0f, 1.0f));
    }
}

TEST_F(TerrainQueryTest, ReloadingReplacesTheTerrain) {
    terraintest::writeSmallTerrain(m_data);
    load();
    m_manager->setWorldGeometry("small.cfg");
    EXPECT_FLOAT_EQ(m_manager->getHeightAt(8.0f, 8.0f), 16.0f);
    EXPECT_TRUE(m_critical.lines.size() == 2u) << "only the missing sky, once a load";
}

TEST(TerrainPlugin, InstallMakesTheTypeAvailableAndUninstallRemovesIt) {
    rktest::OgreRootOnly root;
    Ogre::OvOgrePlugin plugin;
    EXPECT_THROW(root.root().createSceneManager(OvTerrainSceneManager::TYPE_NAME, "a"), Ogre::Exception);
    plugin.install();
    plugin.install();
    Ogre::SceneManager* manager = root.root().createSceneManager("OvTerrainSceneManager", "b");
    EXPECT_EQ(manager->getTypeName(), "OvTerrainSceneManager");
    EXPECT_NE(dynamic_cast<OvTerrainSceneManager*>(manager), nullptr);
    // The scene manager goes before the plugin does, since Ogre destroys an instance through the
    // registered factory of its type.
    root.root().destroySceneManager(manager);
    plugin.uninstall();
    EXPECT_THROW(root.root().createSceneManager(OvTerrainSceneManager::TYPE_NAME, "c"), Ogre::Exception);
    plugin.uninstall();
}

} // namespace
