// The village's groups: houses and trees as Ogre meshes (".mdl"), the swaying tree's skeleton (".skl"), their
// materials and their group files (".grp").
#include "Generator.h"

#include <OrvelEngine/scene/group/OvGroupBinarySerializer.h>
#include <OrvelEngine/scene/group/OvGroupResource.h>

#include <OgreAnimation.h>
#include <OgreBone.h>
#include <OgreDefaultHardwareBufferManager.h>
#include <OgreKeyFrame.h>
#include <OgreLogManager.h>
#include <OgreManualObject.h>
#include <OgreMaterialManager.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreMeshSerializer.h>
#include <OgreRoot.h>
#include <OgreSkeleton.h>
#include <OgreSkeletonManager.h>
#include <OgreSkeletonSerializer.h>
#include <OgreSubMesh.h>

#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

namespace village {
namespace {

using Ogre::Vector3;

/// The swaying tree's animation is named like its group file without extension, as the scene plays it.
constexpr const char* kSwayingTree = "tree_sway";
// The length of one whole sway, to both sides and back to the middle.
constexpr float kSwaySeconds = 3.0f;
constexpr float kSwayDegrees = 8.0f;
// The skeleton's bones and the mesh's bone assignments both use these handles; if they differed,
// vertices would follow the wrong bone.
constexpr unsigned short kTrunkBone = 0;
constexpr unsigned short kCrownBone = 1;

// Sizes of a house in world units. Width runs along x and depth along z, both measured over the
// whole house; writeHouse() halves them, as the house is centred on its origin.
struct HouseShape {
    const char* name;
    float width, depth, wallHeight, roofHeight;
    const char* wallMaterial;
};

constexpr HouseShape kHouses[] = {
    {"house_a", 7.0f, 6.0f, 3.5f, 2.5f, "Village/WallWhite"},
    {"house_b", 9.0f, 6.5f, 4.0f, 3.0f, "Village/WallOchre"},
    {"house_c", 6.0f, 6.0f, 5.0f, 2.0f, "Village/WallStone"},
};

/// Colours of the village's houses and trees: name, ambient, diffuse.
struct GroupMaterial {
    const char* name;
    float ambient;
    float red, green, blue;
};
// The wall materials of the houses and the names given to MeshBuilder::begin() must be in this
// table, because it feeds both the script and the materials that exist while the meshes are built.
constexpr GroupMaterial kMaterials[] = {
    {"Village/WallWhite", 0.5f, 0.92f, 0.9f, 0.84f}, {"Village/WallOchre", 0.5f, 0.85f, 0.68f, 0.4f},
    {"Village/WallStone", 0.5f, 0.6f, 0.6f, 0.62f},  {"Village/Roof", 0.4f, 0.62f, 0.2f, 0.14f},
    {"Village/Door", 0.4f, 0.38f, 0.24f, 0.12f},     {"Village/Trunk", 0.4f, 0.42f, 0.3f, 0.18f},
    {"Village/Leaves", 0.4f, 0.22f, 0.52f, 0.2f},
};

/// An Ogre material script, one property a line as the script compiler wants it.
void writeMaterials(std::ostream& out) {
    out << "// Materials of the village's houses and trees.\n";
    // The single ambient value is written three times, as a grey: the first entry gives "ambient
    // 0.5 0.5 0.5" and "diffuse 0.92 0.9 0.84".
    for (const GroupMaterial& material : kMaterials)
        out << "material " << material.name << "\n{\n    technique\n    {\n        pass\n        {\n"
            << "            ambient " << material.ambient << ' ' << material.ambient << ' ' << material.ambient << "\n"
            << "            diffuse " << material.red << ' ' << material.green << ' ' << material.blue << "\n"
            << "        }\n    }\n}\n";
}

/// Flat-shaded triangles, one section a material; the box and pyramid helpers add to the open section.
class MeshBuilder {
public:
    explicit MeshBuilder(const std::string& name) : m_object(std::make_unique<Ogre::ManualObject>(name)) {}

    void begin(const std::string& material) { m_object->begin(material, Ogre::RenderOperation::OT_TRIANGLE_LIST); }
    void end() { m_object->end(); }

    // The corners must run anticlockwise as seen from outside, since the normal follows from their
    // order. Corners are not shared between triangles: a shared one could hold just one normal,
    // and the edges would no longer look flat.
    void triangle(const Vector3& a, const Vector3& b, const Vector3& c) {
        const Vector3 normal = (b - a).crossProduct(c - a).normalisedCopy();
        for (const Vector3& corner : {a, b, c}) {
            m_object->position(corner);
            m_object->normal(normal);
        }
    }
    // The corners go round the edge in order and lie in one plane; the quad is cut along a to c
    // into two triangles that face the same way.
    void quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }
    void box(const Vector3& low, const Vector3& high) {
        // Corners 0 to 3 go round the bottom and 4 to 7 stand above them in the same order. Each
        // coordinate of low must be below that of high, or the faces turn inwards.
        const Vector3 p[8] = {{low.x, low.y, low.z},    {high.x, low.y, low.z}, {high.x, low.y, high.z},
                              {low.x, low.y, high.z},   {low.x, high.y, low.z}, {high.x, high.y, low.z},
                              {high.x, high.y, high.z}, {low.x, high.y, high.z}};
        quad(p[3], p[2], p[6], p[7]); // front (+z)
        quad(p[1], p[0], p[4], p[5]); // back
        quad(p[2], p[1], p[5], p[6]); // east
        quad(p[0], p[3], p[7], p[4]); // west
        quad(p[7], p[6], p[5], p[4]); // top
        quad(p[0], p[1], p[2], p[3]); // bottom
    }
    /// A four-sided pyramid over a square base at height `base`.
    void pyramid(float halfSize, float base, float apex) {
        const Vector3 top(0, apex, 0);
        // The base corners run anticlockwise as seen from above, so that the sides face outwards.
        // The quad that closes the base takes them in reverse to face down.
        const Vector3 c[4] = {{-halfSize, base, halfSize},
                              {halfSize, base, halfSize},
                              {halfSize, base, -halfSize},
                              {-halfSize, base, -halfSize}};
        for (int i = 0; i < 4; ++i)
            triangle(c[i], c[(i + 1) % 4], top);
        quad(c[3], c[2], c[1], c[0]);
    }

    // The mesh gets one submesh for each section, in the order in which the sections were begun;
    // writeSwayingTree() relies on that order.
    Ogre::MeshPtr toMesh(const std::string& meshName) { return m_object->convertToMesh(meshName); }

private:
    // Held by pointer so that treeBuilder() can return a builder by value: the pointer moves and
    // the object stays where it is.
    std::unique_ptr<Ogre::ManualObject> m_object;
};

void exportMesh(const Ogre::MeshPtr& mesh, const std::filesystem::path& file) {
    Ogre::MeshSerializer().exportMesh(mesh.get(), file.string());
    // The manager would otherwise hold on to the mesh after it has been written.
    Ogre::MeshManager::getSingleton().remove(mesh);
}

void writeHouse(const HouseShape& house, const std::filesystem::path& folder) {
    // For house_a, 7 by 6 with walls of 3.5, this gives w = 3.5, d = 3 and h = 3.5; its roof of
    // 2.5 then puts the ridge at 6.
    const float w = house.width / 2, d = house.depth / 2, h = house.wallHeight;
    MeshBuilder builder(house.name);
    builder.begin(house.wallMaterial);
    builder.box(Vector3(-w, 0, -d), Vector3(w, h, d));
    builder.end();
    builder.begin("Village/Roof");
    // A gable roof along x, overhanging the walls a little.
    const float o = 0.4f, top = h + house.roofHeight;
    // The two slopes meet at the ridge over z = 0. For house_a they span x from -3.9 to 3.9 and
    // come down to z = 3.4 and -3.4.
    builder.quad(Vector3(-w - o, h, d + o), Vector3(w + o, h, d + o), Vector3(w + o, top, 0), Vector3(-w - o, top, 0));
    builder.quad(Vector3(w + o, h, -d - o), Vector3(-w - o, h, -d - o), Vector3(-w - o, top, 0),
                 Vector3(w + o, top, 0));
    // The gables close the ends in line with the walls, inside the overhang, and share the roof's
    // material because its section is still open.
    builder.triangle(Vector3(w, h, d), Vector3(w, h, -d), Vector3(w, top, 0));
    builder.triangle(Vector3(-w, h, -d), Vector3(-w, h, d), Vector3(-w, top, 0));
    builder.end();
    builder.begin("Village/Door");
    // The door is 1.2 wide and 2.2 high on the +z side. It stands out by 0.1, since a door face in
    // the wall's own plane would flicker against it.
    builder.box(Vector3(-0.6f, 0, d), Vector3(0.6f, 2.2f, d + 0.1f));
    builder.end();
    exportMesh(builder.toMesh(std::string(house.name) + ".mdl"), folder / (std::string(house.name) + ".mdl"));
}

MeshBuilder treeBuilder(const std::string& name, float trunkHeight, float crownSize) {
    MeshBuilder builder(name);
    builder.begin("Village/Trunk");
    builder.box(Vector3(-0.3f, 0, -0.3f), Vector3(0.3f, trunkHeight, 0.3f));
    builder.end();
    builder.begin("Village/Leaves");
    // The crown starts below the top of the trunk, so the trunk reaches into it. For the plain
    // tree, with a trunk of 3 and a crown of 2, it goes from 1.8 up to 8.
    builder.pyramid(crownSize, trunkHeight * 0.6f, trunkHeight + crownSize * 2.5f);
    builder.end();
    return builder;
}

void writeTree(const std::filesystem::path& folder) {
    exportMesh(treeBuilder("tree", 3.0f, 2.0f).toMesh("tree.mdl"), folder / "tree.mdl");
}

/// The crown turns about the top of the trunk, back and forth.
Ogre::SkeletonPtr swaySkeleton(const std::string& name, float trunkHeight) {
    // Manual means that the bones are made here in code and not read from a file.
    auto skeleton = Ogre::static_pointer_cast<Ogre::Skeleton>(
        Ogre::SkeletonManager::getSingleton().create(name, Ogre::RGN_DEFAULT, /*isManual=*/true));
    skeleton->load();
    Ogre::Bone* trunk = skeleton->createBone("Trunk", kTrunkBone);
    Ogre::Bone* crown = skeleton->createBone("Crown", kCrownBone);
    trunk->addChild(crown);
    // The position is relative to the trunk bone, which stays at the origin, so the crown's pivot
    // lies at the top of the trunk.
    crown->setPosition(0, trunkHeight, 0);
    // The binding pose is taken once the bones are in place, because Ogre applies key frames as
    // changes from it.
    skeleton->setBindingPose();
    Ogre::Animation* sway = skeleton->createAnimation(kSwayingTree, kSwaySeconds);
    Ogre::NodeAnimationTrack* track = sway->createNodeTrack(kCrownBone, crown);
    const float quarter = kSwaySeconds / 4;
    // The keys fall at 0, 0.75, 1.5, 2.25 and 3 seconds. The first and last angles are equal, so
    // the loop has no jump. Turning about z tips the crown along x.
    const float angles[] = {0, kSwayDegrees, 0, -kSwayDegrees, 0};
    for (int key = 0; key < 5; ++key)
        track->createNodeKeyFrame(quarter * key)
            ->setRotation(Ogre::Quaternion(Ogre::Degree(angles[key]), Vector3::UNIT_Z));
    return skeleton;
}

void writeSwayingTree(const std::filesystem::path& folder) {
    constexpr float kTrunkHeight = 4.0f;
    const std::string skeletonFile = std::string(kSwayingTree) + ".skl";
    Ogre::SkeletonPtr skeleton = swaySkeleton(skeletonFile, kTrunkHeight);
    Ogre::SkeletonSerializer().exportSkeleton(skeleton.get(), (folder / skeletonFile).string());

    Ogre::MeshPtr mesh = treeBuilder(kSwayingTree, kTrunkHeight, 2.4f).toMesh(std::string(kSwayingTree) + ".mdl");
    // The mesh refers to its skeleton by name and Ogre looks it up in the skeleton manager, so the
    // skeleton is removed there only after the mesh has been exported.
    mesh->setSkeletonName(skeletonFile);
    // The trunk stays with the root bone; the crown follows the crown bone.
    for (unsigned short sub = 0; sub < mesh->getNumSubMeshes(); ++sub) {
        Ogre::SubMesh* part = mesh->getSubMesh(sub);
        // treeBuilder() begins the trunk first, which makes it submesh 0. A full weight on a
        // single bone keeps both parts rigid.
        const unsigned short bone = sub == 0 ? kTrunkBone : kCrownBone;
        for (std::size_t vertex = 0; vertex < part->vertexData->vertexCount; ++vertex)
            part->addBoneAssignment(Ogre::VertexBoneAssignment{static_cast<unsigned int>(vertex), bone, 1.0f});
    }
    mesh->_compileBoneAssignments();
    exportMesh(mesh, folder / (std::string(kSwayingTree) + ".mdl"));
    Ogre::SkeletonManager::getSingleton().remove(skeleton);
}

void writeGroupFile(const std::filesystem::path& folder, const std::string& name, bool animated) {
    const std::string file = name + ".grp";
    OrvelEngine::OvGroupResource resource(file);
    resource.rootNode.name = name;
    // A group is either allowed to turn transparent or animated, not both. The animated one plays
    // its skeletal animation in a loop.
    resource.entityTransparentEnabled = !animated;
    if (animated) {
        resource.animationType = OrvelEngine::OvGroupResource::kSkeletalAnimation;
        resource.animationLoop = true;
    }
    if (!OrvelEngine::OvGroupBinarySerializer().exportGroupResource(resource, (folder / file).string()))
        throw std::runtime_error("cannot write " + (folder / file).string());
}

} // namespace

void writeGroups(const std::filesystem::path& folder) {
    // Meshes are built without a render system: buffers live in memory until exported.
    // Ogre's messages go nowhere: the generator reports failures itself.
    Ogre::LogManager logs;
    logs.createLog("village_groups", /*defaultLog=*/true, /*debuggerOutput=*/false, /*suppressFileOutput=*/true);
    Ogre::Root root("", "", "");
    // Mesh building needs a hardware buffer manager, which a render system would normally supply.
    // It is made after the root and given up before the root goes.
    auto buffers = std::make_unique<Ogre::DefaultHardwareBufferManager>();
    Ogre::MaterialManager::getSingleton().initialise();
    // The meshes keep their sections' material names only when those materials exist.
    for (const GroupMaterial& material : kMaterials)
        Ogre::MaterialManager::getSingleton().create(material.name, Ogre::RGN_DEFAULT);
    for (const HouseShape& house : kHouses) {
        writeHouse(house, folder);
        writeGroupFile(folder, house.name, /*animated=*/false);
    }
    writeTree(folder);
    writeGroupFile(folder, "tree", /*animated=*/false);
    writeSwayingTree(folder);
    writeGroupFile(folder, kSwayingTree, /*animated=*/true);
    // The meshes' buffers come from the buffer manager, so the meshes go first.
    Ogre::MeshManager::getSingleton().removeAll();
    buffers.reset();

    std::ofstream materials(folder / "village_groups.material");
    writeMaterials(materials);
    // One check after writing also covers a file that did not open, as such a stream drops what is
    // written to it and stays failed.
    if (!materials)
        throw std::runtime_error("cannot write village_groups.material");
}

} // namespace village
