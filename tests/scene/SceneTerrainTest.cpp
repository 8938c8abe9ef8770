/*
 * Checks the scene's terrain, water and sky queries, first on a scene without terrain and then on
 * one that passes them to its terrain scene manager.
 */
#include "SceneFixture.h"
#include "TerrainFixture.h"

#include <rk/terrain/OvTerrainSceneManager.h>

namespace {

using OrvelEngine::OvScene;

class SceneTerrainTest : public scenetest::SceneOnRoot {};

TEST_F(SceneTerrainTest, QueriesWithoutTerrainAnswerNothing) {
    EXPECT_EQ(scene->getTerrainHeight(2.0f, 4.0f, true), 0.0f);
    EXPECT_EQ(scene->getTerrainHeight(2.0f, 4.0f, false), 0.0f);
    EXPECT_EQ(scene->getWaterHeight(2.0f, 4.0f), 0.0f);
    EXPECT_FALSE(scene->isTerrainObstacle(5.0f, 1.0f));
    EXPECT_EQ(scene->getTerrainGridSize(), 0.0f);
    // Both outputs start with other values, so the test shows that the call overwrites them
    // instead of leaving them alone.
    int mode = 9;
    OrvelEngine::String material = "left over";
    scene->getSkyInfo(mode, material);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(material, "");
}

TEST_F(SceneTerrainTest, QueriesGoToTheTerrain) {
    // Declared before the scene, so the terrain's folder is destroyed after it.
    rktest::ScratchDir data;
    terraintest::writeSmallTerrain(data);
    terraintest::addResourceFolder(data.path());
    OvScene ground("ground", Ogre::OvTerrainSceneManager::TYPE_NAME, nullptr);
    auto* manager = static_cast<Ogre::OvTerrainSceneManager*>(ground.getSceneMgr());
    EXPECT_EQ(manager->getOwnerScene(), &ground);
    manager->setWorldGeometry("small.cfg");

    // Heights are i * j at sample (i, j), 2 units apart; the middle of the first quad differs between the two.
    EXPECT_FLOAT_EQ(ground.getTerrainHeight(2.0f, 4.0f, true), 2.0f);
    // The point (1, 1) lies in the middle of a quad with corner heights 0, 0, 0 and 1. Blending
    // all four gives 0.25, while halfway along the diagonal from 0 to 1 gives 0.5.
    EXPECT_FLOAT_EQ(ground.getTerrainHeight(1.0f, 1.0f, false), 0.25f);
    EXPECT_FLOAT_EQ(ground.getTerrainHeight(1.0f, 1.0f, true), 0.5f);
    EXPECT_FLOAT_EQ(ground.getWaterHeight(0.0f, 0.0f), 0.5f);
    EXPECT_FALSE(ground.isTerrainObstacle(1.0f, 1.0f));
    EXPECT_TRUE(ground.isTerrainObstacle(5.0f, 1.0f));
    EXPECT_FLOAT_EQ(ground.getTerrainGridSize(), 4.0f);
    int mode = 9;
    OrvelEngine::String material;
    ground.getSkyInfo(mode, material);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(material, manager->getSkyMtlName());
}

} // namespace
