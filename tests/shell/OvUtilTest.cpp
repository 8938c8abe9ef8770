/*
 * Checks the shell's free helper functions against small inputs with known results: projection and
 * picking, resource locations, B-spline sampling, frame time smoothing, colour packing and node
 * walks. The camera tests share one Ogre root, window and camera, made in the suite's set-up.
 * Other tests that need Ogre hold a `rktest::OgreRootOnly` for their own duration. Ogre allows one
 * root at a time, so the shared one must be gone before those tests begin.
 */
#include "OrvelEngine/shell/OvUtil.h"

#include "TestSupport.h"

#include <OgreCamera.h>
#include <OgreRenderWindow.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreViewport.h>
#include <rk/terrain/OvOgrePlugin.h>
#include <rk/terrain/OvTerrainSceneManager.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace OrvelEngine;

namespace {

/// Ogre's GL render system on a small window with one camera filling its viewport, made once for the suite's tests
/// and shut down after them, so that the other tests of the process can start an Ogre of their own.
class GLCamera : public ::testing::Test {
protected:
    static constexpr unsigned kWidth = 801;
    static constexpr unsigned kHeight = 600;

    static void SetUpTestSuite() {
        s_logFolder = std::make_unique<rktest::ScratchDir>();
        rktest::keepGraphicsLibrariesLoaded();
        s_root = std::make_unique<Ogre::Root>("", "", (s_logFolder->path() / "ogre.log").string());
        s_root->loadPlugin(std::string(RK_OGRE_PLUGIN_DIR) + "/RenderSystem_GL");
        s_root->setRenderSystem(s_root->getAvailableRenderers().front());
        s_root->initialise(false);
        Ogre::RenderWindow* window = s_root->createRenderWindow("util", kWidth, kHeight, false);
        rktest::keepGraphicsLibrariesLoaded();
        s_camera = s_root->createSceneManager()->createCamera("eye");
        s_camera->setPosition(0, 0, 0);
        s_camera->lookAt(0, 0, -1);
        s_camera->setNearClipDistance(0.1f);
        window->addViewport(s_camera);
        // The cast is needed: 801 / 600 in whole numbers would be 1 instead of 1.335.
        s_camera->setAspectRatio(static_cast<Ogre::Real>(kWidth) / kHeight);
    }
    static void TearDownTestSuite() {
        s_camera = nullptr;
        // The root goes first, taking the scene manager and its camera with it and closing its
        // log; only then may the folder holding that log be removed.
        s_root.reset();
        s_logFolder.reset();
    }

    void SetUp() override { m_camera = s_camera; }

    Ogre::Camera* m_camera = nullptr;

private:
    static inline std::unique_ptr<rktest::ScratchDir> s_logFolder;
    static inline std::unique_ptr<Ogre::Root> s_root;
    static inline Ogre::Camera* s_camera = nullptr;
};

TEST_F(GLCamera, ProjectsToPixelsOfHalvedViewport) {
    const Ogre::Vector3 ahead(3, 2, -10);
    Ogre::Vector2 device;
    ASSERT_TRUE(OvUtil_World2ScreenPosition(m_camera, ahead, device));
    POINT pixel{};
    ASSERT_TRUE(OvUtil_World2ScreenPosition(m_camera, ahead, pixel));
    EXPECT_EQ(pixel.x, static_cast<long>(400 * (device.x + 1))); // 801 / 2 = 400
    // Device y grows upwards and pixel y downwards, hence 1 - y here against x + 1 above.
    EXPECT_EQ(pixel.y, static_cast<long>(300 * (1 - device.y)));
    EXPECT_GT(device.x, 0);
    EXPECT_GT(device.y, 0);

    // A point on the viewing axis has device position (0, 0), so the pixel is 400 * (0 + 1) and
    // 300 * (1 - 0).
    POINT centre{};
    ASSERT_TRUE(OvUtil_World2ScreenPosition(m_camera, Ogre::Vector3(0, 0, -5), centre));
    EXPECT_EQ(centre.x, 400);
    EXPECT_EQ(centre.y, 300);
}

TEST_F(GLCamera, NothingOnOrBehindTheCameraPlane) {
    // The camera looks along negative z: the first point lies behind it, the second in its own
    // plane, where a division by depth has no result.
    for (const Ogre::Vector3 position : {Ogre::Vector3(0, 0, 10), Ogre::Vector3(1, 0, 0)}) {
        // The -7 marks let the test see that a refused projection leaves its output untouched.
        POINT pixel{-7, -7};
        Ogre::Vector2 device(-7, -7);
        EXPECT_FALSE(OvUtil_World2ScreenPosition(m_camera, position, pixel));
        EXPECT_FALSE(OvUtil_World2ScreenPosition(m_camera, position, device));
        EXPECT_EQ(pixel.x, -7);
        EXPECT_EQ(device, Ogre::Vector2(-7, -7));
    }
}

TEST_F(GLCamera, PickRayGoesThroughTheProjectedPoint) {
    const Ogre::Vector3 target(-2, 1, -8);
    POINT pixel{};
    ASSERT_TRUE(OvUtil_World2ScreenPosition(m_camera, target, pixel));
    Ogre::Vector3 origin, direction;
    OvUtil_getPickRay(m_camera, pixel.x, pixel.y, origin, direction);
    // The dot product is a distance along the ray only if `direction` has unit length, so the
    // check depends on that as well.
    const Ogre::Vector3 closest = origin + direction * direction.dotProduct(target - origin);
    // Pixels are whole numbers, so the ray misses the target slightly. With Ogre's default 45
    // degree field of view a pixel at depth 8 is about 2 * 8 * 0.414 / 600 = 0.011 high, well
    // inside the limit.
    EXPECT_LT(closest.distance(target), 0.05f);

    int targets = 0;
    bool differentDepths = true;
    Util_CheckMRTSupport(targets, differentDepths);
    EXPECT_GE(targets, 1);
}

TEST(ResourceSetup, AddsSubFoldersOutsideBootstrapExceptExcluded) {
    rktest::OgreRootOnly ogre;
    rktest::ScratchDir media;
    for (const char* folder :
         {"boot/inner", "client_media/data/changjing/deep", "client_media/data/other/deeper", "client_media/core/sub"})
        std::filesystem::create_directories(media.path() / folder);
    const std::string base = media.path().string();
    // Both separators and both slash directions are used; the names expected below have forward
    // slashes only.
    media.write("resources.cfg", "[Bootstrap]\nFileSystem=" + base + "/boot\n[General]\nFileSystem=" + base +
                                     "\\client_media\\data\nFileSystem:" + base + "\\client_media\\core\n");

    OvUtil_SetupResources((media.path() / "resources.cfg").string());

    auto locations = [&base](const char* group) {
        std::vector<std::string> names;
        for (const auto& location : Ogre::ResourceGroupManager::getSingleton().getResourceLocationList(group))
            names.push_back(location.archive->getName().substr(base.size() + 1));
        std::sort(names.begin(), names.end());
        return names;
    };
    EXPECT_EQ(locations("Bootstrap"), std::vector<std::string>{"boot"});
    // `core` is added without its sub-folder and `changjing` is skipped with all it holds, while
    // `other` is followed down to `deeper`.
    EXPECT_EQ(locations("General"),
              (std::vector<std::string>{"client_media/core", "client_media/data", "client_media/data/other",
                                        "client_media/data/other/deeper"}));

    OvUtil_SetupResources((media.path() / "absent.cfg").string()); // logged, nothing thrown
}

TEST(BSpline, CountsAndSamplesSegments) {
    int count = -1;
    EXPECT_EQ(BSplineCurveCV(3, nullptr, nullptr, &count, 11, 3), -1);
    EXPECT_EQ(BSplineCurveCV(4, nullptr, nullptr, &count, 0, 3), -1);
    EXPECT_EQ(count, -1);
    // With null buffers the call only reports the size: (4 - 3) segments of 11 - 1 steps make 10
    // points.
    EXPECT_EQ(BSplineCurveCV(4, nullptr, nullptr, &count, 11, 3), 1);
    EXPECT_EQ(count, 10);

    // Evenly spaced vertices on a line: the curve runs from vertex 1 towards the last but one.
    std::vector<Ogre::Vector3> vertices;
    for (int i = 0; i < 5; ++i)
        vertices.emplace_back(static_cast<Ogre::Real>(i), 2.0f * static_cast<Ogre::Real>(i), 1.0f);
    std::vector<Ogre::Vector3> points(20, Ogre::Vector3(-99, -99, -99));
    ASSERT_EQ(BSplineCurveCV(5, vertices.data(), points.data(), &count, 11, 3), 0);
    ASSERT_EQ(count, 20);
    // A segment leaves out its end point, so x runs from 1.0 to 2.9 in steps of 1 / (11 - 1) and
    // never reaches vertex 3.
    for (int k = 0; k < count; ++k) {
        const Ogre::Real x = 1.0f + static_cast<Ogre::Real>(k) * 0.1f;
        EXPECT_NEAR(points[k].x, x, 1e-4f) << k;
        EXPECT_NEAR(points[k].y, 2 * x, 1e-4f) << k;
        EXPECT_NEAR(points[k].z, 1.0f, 1e-4f) << k;
    }

    // A stride of 4 floats leaves every fourth float alone.
    std::vector<Ogre::Real> spaced(40, -99.0f);
    // Ten points at 4 floats each fill the 40. Point k starts at float 4k, so index 4 is the
    // second point's x, and 3 and 39 are spare floats.
    ASSERT_EQ(BSplineCurveCV(4, vertices.data(), reinterpret_cast<Ogre::Vector3*>(spaced.data()), nullptr, 11, 4), 0);
    EXPECT_NEAR(spaced[4], 1.1f, 1e-4f);
    EXPECT_EQ(spaced[3], -99.0f);
    EXPECT_EQ(spaced[39], -99.0f);
}

// The window outlives each call, so the order of the calls below decides the results.
TEST(FrameTimeSmooth, MovingAverageOverTheWindow) {
    for (int i = 0; i < 64; ++i) // whatever an earlier caller left shrinks to one entry
        OvUtil_FrameTimeSmooth(1, 0.0f);
    float mean = 0;
    for (const float dt : {0.01f, 0.02f, 0.03f, 0.04f, 0.05f})
        mean = OvUtil_FrameTimeSmooth(4, dt);
    // Only the last four count: (0.02 + 0.03 + 0.04 + 0.05) / 4.
    EXPECT_NEAR(mean, 0.035f, 1e-6f);

    // A shorter window loses one old entry a call until it fits.
    EXPECT_NEAR(OvUtil_FrameTimeSmooth(2, 0.05f), (0.04f + 0.05f + 0.05f) / 3, 1e-6f);
    EXPECT_NEAR(OvUtil_FrameTimeSmooth(2, 0.05f), 0.05f, 1e-6f);

    EXPECT_NEAR(OvUtil_FrameTimeSmooth(1, 0.5f), 0.2f, 1e-6f);
    EXPECT_NEAR(OvUtil_FrameTimeSmooth(0, 0.1f), 0.1f, 1e-6f);
    EXPECT_NEAR(OvUtil_FrameTimeSmooth(-3, 0.3f), 0.2f, 1e-6f);
}

TEST(A4R4G4B4, PacksHighNibbles) {
    unsigned char bytes[2] = {};
    Util_Set_A4R4G4B4_Color(bytes, 0xFF, 0x80, 0x40, 0x10);
    // Green and blue share the first byte, alpha and red the second: 0x80 and 0x40 give 0x84, 0x10
    // and 0xFF give 0x1F.
    EXPECT_EQ(bytes[0], 0x84);
    EXPECT_EQ(bytes[1], 0x1F);
    unsigned char r = 0, g = 0, b = 0, a = 0;
    Util_Get_A4R4G4B4_Color(bytes, r, g, b, a);
    // The low four bits are lost on packing and come back as zero.
    EXPECT_EQ(r, 0xF0);
    EXPECT_EQ(g, 0x80);
    EXPECT_EQ(b, 0x40);
    EXPECT_EQ(a, 0x10);
}

TEST(NodeTree, FalsePrunesOnlyThatSubtree) {
    rktest::OgreRootOnly ogre;
    Ogre::SceneManager* scene = ogre.root().createSceneManager();
    Ogre::SceneNode* top = scene->getRootSceneNode()->createChildSceneNode("top");
    Ogre::SceneNode* pruned = top->createChildSceneNode("pruned");
    pruned->createChildSceneNode("hidden");
    top->createChildSceneNode("open")->createChildSceneNode("leaf");

    std::vector<std::string> visited;
    _visitNodeTree(
        top,
        [](Ogre::Node* node, void* user) {
            static_cast<std::vector<std::string>*>(user)->push_back(node->getName());
            return node->getName() != "pruned";
        },
        &visited);
    // A parent comes before its children and siblings in creation order; `pruned` is itself
    // visited and only `hidden` is missing.
    EXPECT_EQ(visited, (std::vector<std::string>{"top", "pruned", "open", "leaf"}));

    int targets = 7;
    bool differentDepths = true;
    Util_CheckMRTSupport(targets, differentDepths); // no render system: unchanged
    EXPECT_EQ(targets, 7);
}

} // namespace

// Registered under `GLCamera`, this runs with that suite, while the shared root lives, although it
// stands last in the file.
TEST_F(GLCamera, TextureFilterQualityReachesOnlyTheTerrain) {
    Ogre::OvOgrePlugin plugin;
    plugin.install();
    Ogre::Root& root = Ogre::Root::getSingleton();
    auto* terrain = static_cast<Ogre::OvTerrainSceneManager*>(root.createSceneManager("OvTerrainSceneManager"));
    Ogre::SceneManager* generic = root.createSceneManager();

    Util_SetTextureFilterQuality(terrain, 0);
    EXPECT_TRUE(terrain->m_lowQualityTextureFilter);
    Util_SetTextureFilterQuality(terrain, 2);
    EXPECT_FALSE(terrain->m_lowQualityTextureFilter);
    // These have nothing to check afterwards: the point is that a scene manager of another type
    // and a null one are both accepted.
    Util_SetTextureFilterQuality(generic, 0);
    Util_SetTextureFilterQuality(nullptr, 0);

    // Scene managers go before `uninstall`, which withdraws the plugin that provides the terrain
    // type.
    root.destroySceneManager(generic);
    root.destroySceneManager(terrain);
    plugin.uninstall();
}
