/*
 * Checks the meshes that the plane, fan and shadow decals lay over a sloping terrain, without
 * drawing them. A decal gets its manual object from Create; after that, SetPos builds the plane
 * and the fan, while the shadow collects entries through AddShadow until BuildMesh. Each test then
 * reads the vertices back through DecalVertices and compares them with the slope's height formula.
 * The cases cover size rounding, when a rebuild happens, direction, numbers out of range and the
 * space in which the vertices lie.
 */
#include "SlopeScene.h"

#include <OrvelEngine/scene/object/OvDecalFan.h>
#include <OrvelEngine/scene/object/OvDecalPlane.h>
#include <OrvelEngine/scene/object/OvDecalShadow.h>

#include <rk/render/CManualObject.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace OrvelEngine;
using objecttest::DecalVertices;
using objecttest::SlopeScene;
using Ogre::Vector3;

namespace {

constexpr float kTolerance = 1e-4f;
// Height above the ground that the tests pass to SetPos or BuildMesh, and expect back in the
// vertices.
constexpr float kLift = 0.1f;
// Render queue group expected of all three kinds of decal.
constexpr int kDecalQueue = 90;

class DecalTest : public ::testing::Test {
protected:
    Ogre::SceneNode* root() { return slope.scene().getRootNode(); }

    /// Every vertex lies `lift` above the slope and every triangle of some area faces up.
    static void expectOnTheGround(const DecalVertices& mesh, float lift) {
        for (const Vector3& p : mesh.positions)
            EXPECT_NEAR(p.y, SlopeScene::ground(p.x, p.z) + lift, kTolerance) << p;
        for (std::size_t t = 0; t < mesh.triangles(); ++t) {
            const Vector3 normal = mesh.normal(t);
            // Triangles without area, such as those in a fan's empty last sector, have no usable
            // normal and are passed over.
            if (normal.length() > kTolerance) {
                EXPECT_GT(normal.y, 0.0f) << "triangle " << t;
            }
        }
    }

    static void expectFinite(const DecalVertices& mesh) {
        for (const Vector3& p : mesh.positions)
            EXPECT_FALSE(p.isNaN() || !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) << p;
        for (const Ogre::Vector2& uv : mesh.uvs) {
            EXPECT_TRUE(std::isfinite(uv.x) && std::isfinite(uv.y)) << uv;
            // The tolerance lets rounding push a coordinate slightly past the edge of the texture.
            EXPECT_TRUE(uv.x >= -kTolerance && uv.x <= 1 + kTolerance && uv.y >= -kTolerance && uv.y <= 1 + kTolerance)
                << uv;
        }
    }

    // The box starts out null and grows with each vertex, so an empty mesh leaves it null, with no
    // meaningful centre or size.
    static Ogre::AxisAlignedBox extent(const DecalVertices& mesh) {
        Ogre::AxisAlignedBox box;
        for (const Vector3& p : mesh.positions)
            box.merge(p);
        return box;
    }

    SlopeScene slope;
    SMaterial material;
};

TEST_F(DecalTest, PlaneSizeRoundsUpToHalfUnitsAndCoversWholeCells) {
    struct Case {
        float width, height;
        float storedWidth, storedHeight;
        int cellsX, cellsZ;
    };
    // Cells are 2 units: a plane covers the nearest whole number of them, and at least one.
    const Case cases[] = {
        {1.2f, 2.5f, 1.5f, 2.5f, 1, 1}, {1.7f, 3.0f, 2.0f, 3.0f, 1, 2}, {3.0f, 3.0f, 3.0f, 3.0f, 2, 2},
        {0.2f, 0.4f, 0.5f, 0.5f, 1, 1}, {8.0f, 4.5f, 8.0f, 4.5f, 4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        OvDecalPlane plane(&slope.scene(), root(), "plane");
        ASSERT_TRUE(plane.Create(c.width, c.height, material));
        EXPECT_EQ(plane.getWidth(), c.storedWidth);
        EXPECT_EQ(plane.getHeight(), c.storedHeight);
        EXPECT_EQ(plane.getCellsX(), c.cellsX);
        EXPECT_EQ(plane.getCellsZ(), c.cellsZ);

        plane.SetPos(8.0f, 8.0f, kLift);
        const DecalVertices mesh(*plane.getManualObject());
        // Neighbouring cells share their corners: 4 x 2 cells have 5 x 3 = 15 vertices and 16
        // triangles.
        EXPECT_EQ(mesh.positions.size(), static_cast<std::size_t>((c.cellsX + 1) * (c.cellsZ + 1)));
        EXPECT_EQ(mesh.triangles(), static_cast<std::size_t>(2 * c.cellsX * c.cellsZ));
        expectOnTheGround(mesh, kLift);
        expectFinite(mesh);
        const Ogre::AxisAlignedBox box = extent(mesh);
        EXPECT_NEAR(box.getCenter().x, 8.0f, kTolerance);
        EXPECT_NEAR(box.getCenter().z, 8.0f, kTolerance);
        // The mesh spans whole cells, not the stored size: the plane stored as 1.5 wide is 2 units
        // wide on the ground.
        EXPECT_NEAR(box.getSize().x, c.cellsX * SlopeScene::kGridSize, kTolerance);
        EXPECT_NEAR(box.getSize().z, c.cellsZ * SlopeScene::kGridSize, kTolerance);
    }
}

TEST_F(DecalTest, PlaneRebuildsOnlyWhenMovedOrChanged) {
    OvDecalPlane plane(&slope.scene(), root(), "plane");
    plane.Create(4.0f, 4.0f, material);
    // Both helpers read the mesh anew at each call, so they show whether the last SetPos really
    // rebuilt it.
    auto lowestX = [&] { return extent(DecalVertices(*plane.getManualObject())).getMinimum().x; };
    auto lowestY = [&] { return extent(DecalVertices(*plane.getManualObject())).getMinimum().y; };

    plane.SetPos(6.0f, 6.0f, 0.0f);
    const float built = lowestX();
    // A move of 0.005 on each axis is too small to rebuild, so the new lift of 1 is not taken up
    // either. The next move, 0.02 from the built position, is enough.
    plane.SetPos(6.005f, 6.005f, 1.0f);
    EXPECT_EQ(lowestX(), built);
    plane.SetPos(6.02f, 6.0f, 0.0f);
    EXPECT_NEAR(lowestX(), built + 0.02f, kTolerance);

    // A change rebuilds in place, even without a move.
    const float lying = lowestY();
    // The plane is white already, so this is no change, and the following SetPos at the same place
    // leaves the mesh as it was. The lift of 1 serves as the probe: it shows in the vertices only
    // if a rebuild took place.
    plane.SetColor(Ogre::ColourValue::White);
    plane.SetPos(6.02f, 6.0f, 1.0f);
    EXPECT_EQ(lowestY(), lying);
    plane.SetColor(Ogre::ColourValue::Red);
    plane.SetPos(6.02f, 6.0f, 1.0f);
    EXPECT_NEAR(lowestY(), lying + 1.0f, kTolerance);
    // A rebuild replaces the section; adding one each time would draw the old meshes as well.
    EXPECT_EQ(plane.getManualObject()->getNumSections(), 1u);
}

TEST_F(DecalTest, PlaneTurnsItsLongSideTowardItsDirectionWithoutNaN) {
    struct Case {
        Vector3 direction;
        bool longAlongX;
    };
    // Directions a little off unit length must not give NaN.
    const Case cases[] = {
        {Vector3(0, 0, 1), false},       {Vector3(0, 0, 1.0000002f), false}, {Vector3(0, 0, -1.0000002f), false},
        {Vector3(1, 0, 0), true},        {Vector3(-1.0000002f, 0, 0), true}, {Vector3(1e-8f, 0, 1.0000001f), false},
        {Vector3(-0.8f, 0, 0.6f), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.direction);
        OvDecalPlane plane(&slope.scene(), root(), "plane");
        plane.Create(2.0f, 6.0f, material);
        plane.SetDir(c.direction);
        plane.SetPos(8.0f, 8.0f, kLift);
        const DecalVertices mesh(*plane.getManualObject());
        expectFinite(mesh);
        expectOnTheGround(mesh, kLift);
        const Ogre::AxisAlignedBox box = extent(mesh);
        EXPECT_EQ(box.getSize().x > box.getSize().z, c.longAlongX) << box;
    }
}

TEST_F(DecalTest, WithoutCreateNothingIsBuiltOrDrawn) {
    OvDecalPlane plane(&slope.scene(), root(), "plane");
    OvDecalFan fan(&slope.scene(), root(), "fan");
    OvDecalShadow shadow(&slope.scene(), root(), "shadow");
    // The camera is there only because the render calls need one.
    Ogre::Camera* camera = slope.scene().getSceneMgr()->createCamera("eye");
    plane.SetPos(1, 1, 0);
    plane.SetSize(3, 3);
    plane.SetMaterial(material);
    plane.CullRender(*camera);
    fan.SetPos(1, 1, 0);
    fan.CullRender(*camera);
    shadow.AddShadow(1, 1, 1, 1);
    shadow.BuildMesh(0);
    shadow.Render(*camera);
    // Before Create the calls leave no trace: no manual object, no waiting shadow and nothing
    // attached to the node.
    EXPECT_EQ(plane.getManualObject(), nullptr);
    EXPECT_EQ(fan.getManualObject(), nullptr);
    EXPECT_EQ(shadow.getManualObject(), nullptr);
    EXPECT_EQ(shadow.getNumShadows(), 0u);
    EXPECT_EQ(root()->numAttachedObjects(), 0u);
}

TEST_F(DecalTest, FanCountsItsFiveDegreeSectors) {
    struct Case {
        float angle;
        int segments;
    };
    // A started sector counts as a whole one: 92 degrees are 18.4 sectors and give 19. Zero and
    // negative angles give none.
    const Case cases[] = {{90.0f, 18}, {92.0f, 19}, {5.0f, 1}, {7.5f, 2}, {360.0f, 72}, {0.0f, 0}, {-10.0f, 0}};
    for (const Case& c : cases) {
        OvDecalFan fan(&slope.scene(), root(), "fan");
        fan.Create(4.0f, c.angle, material);
        EXPECT_EQ(fan.getSegments(), c.segments) << c.angle;
        fan.SetAngle(c.angle + 5.0f);
        // Five more degrees add exactly one sector, even beyond the full circle, where 365 degrees
        // give 73. From -10 the angle only rises to -5, which still gives none.
        EXPECT_EQ(fan.getSegments(), c.segments + (c.angle >= 0.0f ? 1 : 0)) << c.angle;
    }
}

TEST_F(DecalTest, FanOpensAroundItsDirectionAndFacesUp) {
    // A quarter disc of radius 4 on cells of 2: 19 sectors (the last empty) of 2 rings.
    const Vector3 directions[] = {Vector3::UNIT_Z,          Vector3::UNIT_X,         Vector3::NEGATIVE_UNIT_X,
                                  Vector3::NEGATIVE_UNIT_Z, Vector3(0.6f, 0, -0.8f), Vector3(0, 0, 1.0000002f)};
    const Vector3 tip(8.0f, 0.0f, 8.0f);
    for (const Vector3& direction : directions) {
        SCOPED_TRACE(testing::Message() << direction);
        OvDecalFan fan(&slope.scene(), root(), "fan");
        fan.Create(4.0f, 90.0f, material);
        fan.SetDir(direction);
        fan.SetPos(tip.x, tip.z, kLift);
        const DecalVertices mesh(*fan.getManualObject());
        // A sector has the tip and two vertices on each of its two rings, which makes 5. Its
        // triangles are one at the tip and two between the rings.
        ASSERT_EQ(mesh.positions.size(), 19u * 5u);
        EXPECT_EQ(mesh.triangles(), 19u * 3u);
        expectOnTheGround(mesh, kLift);
        expectFinite(mesh);

        const Vector3 ahead = Vector3(direction.x, 0, direction.z).normalisedCopy();
        Vector3 mean = Vector3::ZERO;
        for (const Vector3& p : mesh.positions) {
            const Vector3 along(p.x - tip.x, 0, p.z - tip.z);
            EXPECT_LE(along.length(), 4.0f + kTolerance);
            // The tip itself has no direction to compare. The other vertices must lie within 45
            // degrees of the fan's direction, half of its opening angle.
            if (along.length() > kTolerance) {
                EXPECT_GE(along.normalisedCopy().dotProduct(ahead), std::cos(Ogre::Math::PI / 4) - kTolerance) << p;
            }
            mean += along;
        }
        // The checks above would also pass if every vertex sat at the tip; this one demands that
        // the fan really reaches forward.
        EXPECT_GT((mean / static_cast<float>(mesh.positions.size())).dotProduct(ahead), 1.0f);
        // The centre carries the middle of the texture.
        EXPECT_EQ(mesh.uvs.front(), Ogre::Vector2(0.5f, 0.5f));
    }
}

TEST_F(DecalTest, FanSmallerThanACellBuildsNothingUntilItGrows) {
    OvDecalFan fan(&slope.scene(), root(), "fan");
    // Rings are one cell of 2 units apart, so a radius of 1.5 has room for none.
    fan.Create(1.5f, 60.0f, material);
    fan.SetPos(8.0f, 8.0f, 0.0f);
    EXPECT_TRUE(DecalVertices(*fan.getManualObject()).positions.empty());
    fan.SetRadius(2.0f);
    // The position is the same as before; the changed radius is what makes this call build.
    fan.SetPos(8.0f, 8.0f, 0.0f);
    const DecalVertices mesh(*fan.getManualObject());
    // 60 degrees are 12 sectors plus the empty last one, each with the tip and two vertices on the
    // single ring.
    EXPECT_EQ(mesh.positions.size(), 13u * 3u);
    expectOnTheGround(mesh, 0.0f);
}

TEST_F(DecalTest, NumbersOutsideTheirMeaningBuildNothingNewAndEveryBuildEnds) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    OvDecalPlane plane(&slope.scene(), root(), "plane");
    OvDecalFan fan(&slope.scene(), root(), "fan");
    OvDecalShadow shadow(&slope.scene(), root(), "blobs");
    // 3e38 is still a finite float, so a test for NaN and infinity alone would let it through.
    for (const float wrong : {3e38f, -3e38f, nan, std::numeric_limits<float>::infinity()}) {
        EXPECT_FALSE(plane.Create(wrong, 2.0f, material)) << wrong;
        EXPECT_FALSE(fan.Create(4.0f, wrong, material)) << wrong;
    }
    EXPECT_FALSE(plane.Create(-1.0f, 2.0f, material));
    // A refused Create leaves no manual object behind, and the same decal can still be created
    // with proper numbers afterwards.
    EXPECT_EQ(plane.getManualObject(), nullptr);
    ASSERT_TRUE(plane.Create(4.0f, 4.0f, material));
    ASSERT_TRUE(fan.Create(4.0f, 90.0f, material));
    ASSERT_TRUE(shadow.Create(material));
    plane.SetPos(8.0f, 8.0f, 0.0f);
    fan.SetPos(8.0f, 8.0f, 0.0f);
    const std::size_t planeVertices = DecalVertices(*plane.getManualObject()).positions.size();
    const std::size_t fanVertices = DecalVertices(*fan.getManualObject()).positions.size();
    for (const float wrong : {3e38f, -3e38f, nan}) {
        // These calls are expected to be ignored, leaving the last good size, angle, direction and
        // mesh in force.
        plane.SetSize(wrong, wrong);
        plane.SetDir(Vector3(wrong, 0, 1));
        plane.SetPos(wrong, 8.0f, 0.0f);
        plane.SetPos(8.0f, 8.0f, wrong);
        fan.SetRadius(wrong);
        fan.SetAngle(wrong);
        fan.SetDir(Vector3(0, 0, wrong));
        fan.SetPos(8.0f, wrong, 0.0f);
        shadow.AddShadow(wrong, 4.0f, 1.0f, 1.0f);
        shadow.AddShadow(4.0f, 4.0f, wrong, 1.0f);
        shadow.BuildMesh(wrong);
    }
    EXPECT_EQ(plane.getWidth(), 4.0f);
    EXPECT_EQ(shadow.getNumShadows(), 0u);
    // A valid move of 2 units forces a rebuild. Had one of the wrong sizes or angles been kept,
    // the vertex counts would now differ.
    plane.SetPos(10.0f, 8.0f, 0.0f);
    fan.SetPos(10.0f, 8.0f, 0.0f);
    EXPECT_EQ(DecalVertices(*plane.getManualObject()).positions.size(), planeVertices);
    EXPECT_EQ(DecalVertices(*fan.getManualObject()).positions.size(), fanVertices);
    expectFinite(DecalVertices(*fan.getManualObject()));

    // A size within the world but far beyond any decal is laid with a bounded number of cells.
    plane.SetSize(1e6f, 1e6f);
    EXPECT_EQ(plane.getCellsX(), 1024);
    EXPECT_EQ(plane.getCellsZ(), 1024);
}

TEST_F(DecalTest, ShadowBatchHoldsTheShadowsAddedSinceTheLastBuild) {
    OvDecalShadow shadow(&slope.scene(), root(), "blobs");
    EXPECT_EQ(shadow.GetGridSize(), SlopeScene::kGridSize);
    shadow.Create(material);
    CManualObject* manual = shadow.getManualObject();
    // Finding the text at position 0 means that the name begins with it; more may follow.
    EXPECT_EQ(manual->getName().rfind("blobs", 0), 0u);
    EXPECT_EQ(manual->getVertexFormat(), 4);
    EXPECT_EQ(manual->getRenderFlags(), 3);

    shadow.AddShadow(4.0f, 4.0f, 1.0f, 1.0f);
    shadow.AddShadow(8.0f, 10.0f, 2.0f, 1.0f);
    shadow.AddShadow(12.0f, 6.0f, 1.0f, 3.0f);
    shadow.BuildMesh(kLift);
    EXPECT_EQ(shadow.getNumShadows(), 0u);
    const DecalVertices mesh(*manual);
    // Each shadow is a quad of its own with four vertices and two triangles, so vertices 4 to 7
    // belong to the second one.
    ASSERT_EQ(mesh.positions.size(), 12u);
    EXPECT_EQ(mesh.triangles(), 6u);
    expectOnTheGround(mesh, kLift);
    // The second shadow is centred on (8, 10) and measures 2 x 1, so its first corner is at (8 -
    // 1, 10 - 0.5).
    EXPECT_TRUE(mesh.positions[4].positionEquals(Vector3(7.0f, SlopeScene::ground(7, 9.5f) + kLift, 9.5f)));
    EXPECT_EQ(mesh.uvs[6], Ogre::Vector2(1, 1));

    // The build before used up the batch, so building again with nothing added clears the mesh.
    // Shadows have to be added again for each build.
    shadow.BuildMesh(kLift);
    EXPECT_TRUE(DecalVertices(*manual).positions.empty());
}

TEST_F(DecalTest, FanAndShadowLieInWorldSpaceWhateverTheirNodeAndThePlaneInItsNodes) {
    // The offset and the scale make the two spaces easy to tell apart: a decal that wrongly
    // follows its node, or wrongly ignores it, ends up about 100 units off.
    Ogre::SceneNode* moved = root()->createChildSceneNode("moved", Vector3(100, 5, 0));
    moved->setScale(3, 3, 3);
    OvDecalPlane plane(&slope.scene(), moved, "plane");
    OvDecalFan fan(&slope.scene(), moved, "fan");
    OvDecalShadow shadow(&slope.scene(), moved, "shadow");
    plane.Create(4.0f, 4.0f, material);
    plane.SetPos(6.0f, 6.0f, 0.0f);
    // A full circle is symmetric, so the centre of its box is the fan's position; a narrower fan's
    // box would lie to one side.
    fan.Create(4.0f, 360.0f, material);
    fan.SetPos(6.0f, 6.0f, 0.0f);
    shadow.Create(material);
    shadow.AddShadow(6.0f, 6.0f, 2.0f, 2.0f);
    shadow.BuildMesh(0.0f);

    struct Case {
        CManualObject* manual;
        Vector3 centre;
    };
    // The plane's grid is laid out around (6, 6) of its node: at 100 + 3 x 6 in the world.
    for (const Case& c :
         {Case{plane.getManualObject(), Vector3(118, 0, 18)}, Case{fan.getManualObject(), Vector3(6, 0, 6)},
          Case{shadow.getManualObject(), Vector3(6, 0, 6)}}) {
        SCOPED_TRACE(c.manual->getName());
        EXPECT_EQ(c.manual->getParentSceneNode(), moved);
        EXPECT_EQ(c.manual->getRenderQueueGroup(), kDecalQueue);
        // Passing true has the world box worked out again from the node's present transform
        // instead of returning a stored one.
        const Ogre::AxisAlignedBox box = c.manual->getWorldBoundingBox(true);
        EXPECT_NEAR(box.getCenter().x, c.centre.x, 0.1f);
        EXPECT_NEAR(box.getCenter().z, c.centre.z, 0.1f);
    }
    EXPECT_EQ(moved->numAttachedObjects(), 3u);
}

} // namespace
