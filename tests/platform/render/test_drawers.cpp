// The managers and small drawers: manual objects, culling and picking, camera shake,
// outline, ocean, rain and the old-movie look.

#include "ModelFactory.h"
#include "RenderWorld.h"

#include <rk/render/CBasaltEngine.h>
#include <rk/render/CCameraMgr.h>
#include <rk/render/CCameraShakeMgr.h>
#include <rk/render/CManualObject.h>
#include <rk/render/CMeshMgr.h>
#include <rk/render/CObjectDraw.h>
#include <rk/render/COutlineMgr.h>
#include <rk/render/CSceneRain.h>
#include <rk/render/CShaderMgr.h>
#include <rk/render/CTerrainDraw.h>
#include <rk/render/RkAvatar.h>
#include <rk/render/RkRender.h>

#include <OgreCamera.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using rktest::RenderWorld;

// Draws each helper into the shared RenderWorld and judges it by pixels, ray distances or the
// number of scene nodes. A call to world.pixel renders a frame before it reads, so two calls in a
// row look at two different frames. The managers are singletons that keep their settings between
// tests, so each test switches off or destroys what it added. The last test replaces the scene
// manager under the drawers and then gives the renderer its usual scene and camera back.
constexpr unsigned kCentre = RenderWorld::kSide / 2;

// The sum runs from 0 for black to 3 for white, hence the limits 0.05 for dark and 2.9 for white
// used below.
float brightness(const Ogre::ColourValue& c) {
    return c.r + c.g + c.b;
}

class Drawers : public ::testing::Test {
protected:
    // Tests move the shared camera, so each one starts by placing it 8 units in front of the
    // origin at height 1, looking straight along negative z.
    void SetUp() override {
        world.camera().setPosition(0, 1, 8);
        world.camera().lookAt(0, 1, 0);
    }
    RenderWorld& world = RenderWorld::get();
};

// The corners go lower left, lower right, upper left, upper right, as a triangle strip needs:
// corners 0, 1, 2 and then 1, 2, 3 fill the square. The quad is centred on height 1, where the
// camera looks, so the centre pixel falls inside it.
void fillQuad(CManualObject& object, float half, const Ogre::ColourValue& colour) {
    const float corners[4][2] = {{-half, -half}, {half, -half}, {-half, half}, {half, half}};
    for (const auto& c : corners) {
        object.position(c[0], 1 + c[1], 0);
        object.colour(colour);
    }
    object.end();
}

TEST_F(Drawers, ManualObjectStartsItsSectionAndDrawsOnRequest) {
    CManualObject quad("test quad");
    Ogre::SceneNode* node = world.scene().getRootSceneNode()->createChildSceneNode();
    node->attachObject(&quad);
    // Attached but never filled, the object must draw nothing.
    EXPECT_LT(brightness(world.pixel(kCentre, kCentre)), 0.05f);

    fillQuad(quad, 1.0f, Ogre::ColourValue::White); // no begin: a strip section starts by itself
    EXPECT_EQ(quad.getNumSections(), 1u);
    EXPECT_GT(brightness(world.pixel(kCentre, kCentre)), 2.9f);

    // Each fill replaces the vertices: a small quad leaves the old one's corner dark.
    fillQuad(quad, 0.2f, Ogre::ColourValue::Green);
    EXPECT_EQ(quad.getNumSections(), 1u);
    EXPECT_GT(world.pixel(kCentre, kCentre).g, 0.9f);
    // Twelve pixels off the centre lies outside the small quad, so light there would mean that old
    // vertices are still drawn.
    EXPECT_LT(brightness(world.pixel(kCentre + 12, kCentre + 12)), 0.05f);

    // Asked for once, it draws only in frames it is asked for.
    quad.CullRender(world.camera());
    EXPECT_GT(world.pixel(kCentre, kCentre).g, 0.9f);
    EXPECT_LT(brightness(world.pixel(kCentre, kCentre)), 0.05f);
    // The camera now looks away from the quad. Visibility is decided at the moment of the request,
    // so turning the camera back before the frame does not bring the quad into it.
    world.camera().setPosition(0, 1, -8);
    world.camera().lookAt(0, 1, -20);
    quad.CullRender(world.camera());
    world.camera().setPosition(0, 1, 8);
    world.camera().lookAt(0, 1, 0);
    EXPECT_LT(brightness(world.pixel(kCentre, kCentre)), 0.05f) << "out of view when asked";
    // Render asks for the next frame without taking a camera.
    quad.Render();
    EXPECT_GT(world.pixel(kCentre, kCentre).g, 0.9f);
    // The quad is a local object while the scene manager owns the node, so they are separated
    // before the node is destroyed.
    node->detachAllObjects();
    world.scene().destroySceneNode(node);
}

TEST_F(Drawers, TriangleListWithOneColourForAllVertices) {
    CManualObject quad("colour once");
    Ogre::SceneNode* node = world.scene().getRootSceneNode()->createChildSceneNode();
    node->attachObject(&quad);
    quad.begin(CManualObject::TriangleList);
    // Set once before the first position, the colour must carry over to all four vertices.
    quad.colour(0, 0, 1, 1);
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& c : corners) {
        quad.position(c[0], 1 + c[1], 0);
        quad.textureCoord(Ogre::Vector2(0, 0));
    }
    // These corners run around the square, unlike the strip order in fillQuad, and the four
    // indices turn them into the triangles of the list.
    quad.quad(0, 1, 2, 3);
    quad.end();
    const Ogre::ColourValue c = world.pixel(kCentre, kCentre);
    EXPECT_GT(c.b, 0.9f);
    EXPECT_LT(c.r + c.g, 0.1f);
    node->detachAllObjects();
    world.scene().destroySceneNode(node);
}

class FlatHills : public IRkTerrainPick {
public:
    // Ground at 0, with a ridge of height 2 between x = 4 and x = 6.
    bool getTerrainHeightAt(float x, float, float& height) const override {
        // Both edges are excluded, so the ground is a sheer step. A ray along x at height 1 is
        // above ground up to 4, below it until 6 and above it again.
        height = (x > 4 && x < 6) ? 2.0f : 0.0f;
        return true;
    }
};

TEST_F(Drawers, CameraManagerCullsAndPicksGroundObjectsAndAvatars) {
    CCameraMgr& cameras = *CCameraMgr::Instance();
    EXPECT_FALSE(cameras.IsCullingOut({0, 1, 0}, 1));
    // The camera stands at z = 8 and looks towards negative z, so z = 30 is behind it.
    EXPECT_TRUE(cameras.IsCullingOut({0, 1, 30}, 1)) << "behind the camera";
    EXPECT_TRUE(cameras.IsCullingOut({60, 1, 0}, 1));

    FlatHills hills;
    cameras.SetTerrain(&hills);
    float distance = 0;
    // Straight down from height 5 to ground at 0 gives a distance of 5.
    EXPECT_TRUE(cameras.GetTerrainPickByRay(Ogre::Ray({0, 5, 0}, Ogre::Vector3::NEGATIVE_UNIT_Y), distance));
    EXPECT_NEAR(distance, 5.0f, 0.01f);
    // A low ray along x passes in and out of the ridge.
    EXPECT_TRUE(cameras.GetTerrainPickByRay(Ogre::Ray({0, 1, 0}, Ogre::Vector3::UNIT_X), distance));
    EXPECT_NEAR(distance, 4.0f, 0.01f);
    // The call returns the nearest crossing, and the list keeps both: 4 on entering the ridge and
    // 6 on leaving it.
    ASSERT_EQ(cameras.GetTerrainPickDistances().size(), 2u);
    EXPECT_NEAR(cameras.GetTerrainPickDistances()[1], 6.0f, 0.01f);
    EXPECT_FALSE(cameras.GetTerrainPickByRay(Ogre::Ray({0, 5, 0}, Ogre::Vector3::UNIT_Y), distance));
    // A miss overwrites the distance with the marker value, so the result of the previous pick
    // does not linger.
    EXPECT_EQ(distance, CCameraMgr::kNoHitDistance);
    // The manager is a singleton and outlives the local hills, so the pointer is cleared before
    // they go.
    cameras.SetTerrain(nullptr);

    // A box straight ahead is hit through the centre pixel and missed through a corner.
    EXPECT_TRUE(cameras.TestRayIntersectAvatar(3, kCentre, kCentre, {0.5f, 1, 0.5f}, {0, 1, 0}, {0, 0, 0}, distance));
    // The box's front face is at z = 0.5, which is 8 - 0.5 = 7.5 from the camera. The near plane
    // takes off the remaining 0.1.
    EXPECT_NEAR(distance, 7.4f, 0.05f) << "from the near plane";
    EXPECT_FALSE(cameras.TestRayIntersectAvatar(3, 2, 2, {0.5f, 1, 0.5f}, {0, 1, 0}, {0, 0, 0}, distance));
    EXPECT_TRUE(cameras.TestRayIntersectGameObj(kCentre, kCentre, {-1, 0, -1}, {1, 2, 1}, distance));

    // A scene object (a model without owner) between the look-at point and the camera.
    rktest::writeModel(world.content() / "Crate.mdl", {{{0, 0, 0}, {0.5f, 0.5f, 0.5f}, -1}}, "BaseWhite", "");
    CMeshMgr::Instance()->_refreshFileIndex();
    // The name ends in .grp although the file is Crate.mdl; the extension does not decide which
    // model is found.
    RkAvatar* crate = CMeshMgr::Instance()->CreateRkAvatar("crate.grp", nullptr, true);
    Ogre::SceneNode* node = world.scene().getRootSceneNode()->createChildSceneNode(Ogre::Vector3(0, 1, 4));
    crate->setParentNode(node);
    // A frame updates the scene graph, so the new node's position is in place before rays are
    // tested against the crate.
    world.frame();
    const auto& hits = cameras.TestRayIntersectSceneObj({0, 1, 0}, {0, 0, 1});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(&hits[0]->getModel(), crate);
    // The hit passes the alpha on to the model itself, which the next check reads back.
    hits[0]->setAlpha(0.25f);
    EXPECT_FLOAT_EQ(crate->getAlpha(), 0.25f);
    // The opposite direction leads away from the crate and must find nothing.
    EXPECT_TRUE(cameras.TestRayIntersectSceneObj({0, 1, 0}, {0, 0, -1}).empty());
    EXPECT_NE(CObjectDraw::Instance()->GetRayPickSceneObject(Ogre::Ray({0, 1, 0}, {0, 0, 1}), distance), nullptr);
    // The crate stands at z = 4 and reaches 0.5 to each side, so a ray from z = 0 meets it at 3.5.
    EXPECT_NEAR(distance, 3.5f, 0.01f);
    CMeshMgr::Instance()->DestroyRkAvatar(crate);
}

TEST_F(Drawers, CameraShakeMovesTheViewAndSettles) {
    CCameraShakeMgr& shake = *CCameraShakeMgr::Instance();
    const Ogre::Vector3 home = world.camera().getPosition();
    shake.SetAmplitude({0, 1, 0});
    shake.SetOffsetFrequency({0, 2, 0});
    shake.SetShakePosition(home);
    shake.SetAttenuation(0);
    shake.SetLifeTime(1.0f);
    // At 2 swings per second a period lasts 0.5 s, so 0.125 s is a quarter of it. With an
    // amplitude of 1 the offset is then near 1, twice the limit checked next.
    shake.Update(0.125f, &world.camera()); // a quarter period: the offset is near its top
    EXPECT_GT(world.camera().getPosition().y - home.y, 0.5f);
    // Ten more steps bring the total to 1.375 s, past the life time of 1 s. The camera must then
    // be back at its start, with no offset left over.
    for (int i = 0; i < 10; ++i)
        shake.Update(0.125f, &world.camera());
    EXPECT_FALSE(shake.IsShaking());
    EXPECT_LT(world.camera().getPosition().distance(home), 1e-4f);
}

TEST_F(Drawers, OutlineOceanRainAndOldMovieShow) {
    rktest::writeModel(world.content() / "Statue.mdl", {{{0, 1, 0}, {0.5f, 0.5f, 0.5f}, -1}}, "BaseWhiteNoLighting",
                       "");
    CMeshMgr::Instance()->_refreshFileIndex();
    RkAvatar* statue = CMeshMgr::Instance()->CreateRkAvatar("statue.mdl", nullptr, true);
    Ogre::SceneNode* node = world.scene().getRootSceneNode()->createChildSceneNode();
    statue->setParentNode(node);
    const unsigned rim = kCentre + RenderWorld::kSide * 8 / 100; // just outside the statue's side
    // The rim pixel is dark before the outline is added, so its colour afterwards can come from
    // the outline alone.
    EXPECT_LT(brightness(world.pixel(rim, kCentre)), 0.05f);
    COutlineMgr::Instance()->AddOutlineObject(statue->GetID(), 0.5f, 1.0f, 0.5f, 1.0f);
    Ogre::ColourValue c = world.pixel(rim, kCentre);
    EXPECT_GT(c.g, 0.9f);
    EXPECT_NEAR(c.r, 0.5f, 0.1f);
    EXPECT_GT(brightness(world.pixel(kCentre, kCentre)), 2.9f) << "the model stays in front of its outline";
    world.snapshot("render_outline");
    COutlineMgr::Instance()->RemoveOutlineObject(statue->GetID());
    EXPECT_LT(brightness(world.pixel(rim, kCentre)), 0.05f);

    CBasaltEngine::Instance()->SetOldMovie(true);
    c = world.pixel(kCentre, kCentre);
    // White has equal red and blue, so a clear lead of red proves that the effect changed the
    // picture.
    EXPECT_GT(c.r, c.b + 0.3f) << "white turns sepia";
    world.snapshot("render_oldmovie");
    CBasaltEngine::Instance()->SetOldMovie(false);
    EXPECT_GT(world.pixel(kCentre, kCentre).b, 0.9f);
    CMeshMgr::Instance()->DestroyRkAvatar(statue);

    // Rows count downwards, so this is just above the lower edge. It is dark before the ocean is
    // enabled and must be dark again after it.
    const unsigned low = RenderWorld::kSide - 4;
    EXPECT_LT(brightness(world.pixel(kCentre, low)), 0.05f);
    CShaderMgr::Instance()->SetfOceanWaterLevel(-0.5f);
    CTerrainDraw::Instance()->SetEnableOcean(true);
    c = world.pixel(kCentre, low);
    EXPECT_GT(c.b, c.r + 0.2f) << "the ocean below the view";
    world.snapshot("render_ocean");
    CTerrainDraw::Instance()->SetEnableOcean(false);
    EXPECT_LT(brightness(world.pixel(kCentre, low)), 0.05f);

    CSceneRain& rain = *CSceneRain::Instance();
    rain.SetPosition({0, -2, 0});
    rain.SetRadius(4);
    rain.SetDensity(0.5f);
    rain.Update();
    world.frame();
    // The drops have no fixed place in the picture, so a grid of every second column and every
    // sixteenth row is sampled, and one lit pixel is enough.
    int lit = 0;
    for (unsigned x = 0; x < RenderWorld::kSide; x += 2)
        for (unsigned y = 0; y < RenderWorld::kSide; y += 16)
            lit += brightness(world.pixel(x, y)) > 0.3f ? 1 : 0;
    EXPECT_GT(lit, 0);
    rain.SetActive(false);
    EXPECT_FALSE(rain.IsActive());
}

TEST_F(Drawers, ASceneManagerDestroyedUnderTheDrawersTakesThemAlong) {
    RkRender& render = world.render();
    Ogre::SceneManager* doomed = world.root().createSceneManager();
    render.SetSceneManager(doomed);
    // The camera belongs to the doomed scene manager and is destroyed with it, which is why the
    // renderer has to forget both pointers.
    render.SetCamera(doomed->createCamera("doomed camera"));
    CBasaltEngine::Instance()->SetOldMovie(true);
    CTerrainDraw::Instance()->SetEnableOcean(true);
    CSceneRain& rain = *CSceneRain::Instance();
    rain.SetRadius(4);
    rain.SetDensity(0.5f);
    rain.Update();
    // A fresh scene manager's root has no children, so the count shows one node for each of the
    // three drawers.
    EXPECT_EQ(doomed->getRootSceneNode()->numChildren(), 3u) << "old movie, ocean and rain";

    world.root().destroySceneManager(doomed);
    EXPECT_EQ(render.GetSceneManager(), nullptr);
    EXPECT_EQ(render.GetCamera(), nullptr) << "the camera went with its scene manager";
    // Both updates run with no scene at all, so the drawers must not reach for nodes of the
    // destroyed one.
    rain.Update();
    render.Update(0.1f);

    // The switches stay on and show in the next scene.
    const unsigned before = world.scene().getRootSceneNode()->numChildren();
    render.SetSceneManager(&world.scene());
    render.SetCamera(&world.camera());
    rain.Update();
    EXPECT_EQ(world.scene().getRootSceneNode()->numChildren(), before + 3);
    world.frame();

    CBasaltEngine::Instance()->SetOldMovie(false);
    CTerrainDraw::Instance()->SetEnableOcean(false);
    rain.SetActive(false);
    // Taking the scene away and giving it back makes the drawers start afresh with their switches
    // off. The count must return to its old value, and later tests find the usual scene in place.
    render.SetSceneManager(nullptr);
    render.SetSceneManager(&world.scene());
    EXPECT_EQ(world.scene().getRootSceneNode()->numChildren(), before);
}

} // namespace
