// The villagers: one jointed skeleton with its idle, walk and talk animations, the skins dressed on it (bodies,
// legs, heads), a staff to carry, their cloth textures and their materials.
#include "Generator.h"
#include "PngWriter.h"

#include <OgreAnimation.h>
#include <OgreBone.h>
#include <OgreDefaultHardwareBufferManager.h>
#include <OgreHardwareBufferManager.h>
#include <OgreKeyFrame.h>
#include <OgreLogManager.h>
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
#include <stdexcept>
#include <string>
#include <vector>

namespace village {
namespace {

using Ogre::Degree;
using Ogre::Quaternion;
using Ogre::Vector3;

// Builds box figures in memory with Ogre, without a window or render system, and exports them as
// mesh and skeleton files. One bone table feeds both the skeleton and, through jointOf, the
// placing of the boxes, so skins and joints stay aligned when a bone moves. The two entry points
// at the end each run their own Ogre session in a fixed order: buffer manager, materials,
// skeleton, skins, then teardown. The cloth textures and material scripts are written afterwards
// without Ogre.
constexpr const char* kSkeletonFile = "villager.skl";
constexpr const char* kPedlarCloth = "Village/PedlarCloth";

/// The bones, parents before children. Positions are relative to the parent; the figure faces +z, its left is +x.
enum Bone : unsigned short {
    // The values serve as indices into kBones and as bone handles in the skeleton, the animation
    // tracks and the skins, so a new bone needs its table row at the same position.
    Pelvis,
    Spine,
    Head,
    LeftUpperArm,
    LeftForearm,
    RightUpperArm,
    RightForearm,
    RightHand,
    LeftThigh,
    LeftCalf,
    RightThigh,
    RightCalf,
    BoneCount
};

struct BoneSpec {
    const char* name;
    // Index of the parent in kBones, or -1 for the root, hence a signed type.
    int parent;
    Vector3 position;
};

// The rows follow the order of Bone. A parent has to stand before its children, because
// makeSkeleton looks it up while it creates them.
const BoneSpec kBones[BoneCount] = {
    {"Bip01", -1, {0, 0.95f, 0}},
    {"Bip01 Spine", Pelvis, {0, 0.1f, 0}},
    {"Bip01 Head", Spine, {0, 0.55f, 0}},
    {"Bip01 L UpperArm", Spine, {0.3f, 0.45f, 0}},
    {"Bip01 L Forearm", LeftUpperArm, {0, -0.3f, 0}},
    {"Bip01 R UpperArm", Spine, {-0.3f, 0.45f, 0}},
    {"Bip01 R Forearm", RightUpperArm, {0, -0.3f, 0}},
    {"Bip01 R Hand", RightForearm, {0, -0.28f, 0}},
    {"Bip01 L Thigh", Pelvis, {0.12f, -0.05f, 0}},
    {"Bip01 L Calf", LeftThigh, {0, -0.45f, 0}},
    {"Bip01 R Thigh", Pelvis, {-0.12f, -0.05f, 0}},
    {"Bip01 R Calf", RightThigh, {0, -0.45f, 0}},
};

/// One key of a bone's turn about the figure's side axis (x): positive swings the lower end backwards.
struct Swing {
    // A bone may appear once per animation, since each swing creates a track under the bone's
    // handle and Ogre refuses a second track with the same one.
    unsigned short bone;
    float degrees[5];
};

/// A looping animation sampled at five evenly spaced keys, the last equal to the first.
struct AnimationSpec {
    const char* name;
    float seconds;
    std::vector<Swing> swings;
    // Height in world units that the pelvis, and with it the whole figure, rises twice per loop; 0
    // leaves the track out.
    float bob;
};

// In the walk each arm swings against the leg on its own side: at the start the left thigh is at
// -28, forward, and the left arm at 22, backward. Calves bend with positive angles and forearms
// with negative ones, as knees and elbows do.
const AnimationSpec kAnimations[] = {
    {"walk",
     1.0f,
     {{LeftThigh, {-28, 0, 28, 0, -28}},
      {RightThigh, {28, 0, -28, 0, 28}},
      {LeftCalf, {5, 30, 5, 10, 5}},
      {RightCalf, {5, 10, 5, 30, 5}},
      {LeftUpperArm, {22, 0, -22, 0, 22}},
      {RightUpperArm, {-22, 0, 22, 0, -22}},
      {LeftForearm, {-15, -10, -25, -10, -15}},
      {RightForearm, {-25, -10, -15, -10, -25}}},
     0.04f},
    {"idle",
     2.0f,
     {{Spine, {0, 3, 0, -2, 0}}, {LeftUpperArm, {0, 4, 0, 4, 0}}, {RightUpperArm, {0, 4, 0, 4, 0}}},
     0.01f},
    {"talk",
     1.5f,
     {{RightUpperArm, {-20, -70, -50, -70, -20}}, {RightForearm, {-30, -60, -40, -60, -30}}, {Head, {0, 8, 0, 8, 0}}},
     0.0f},
    {"attack",
     1.0f,
     {{RightUpperArm, {-20, -160, 40, 10, -20}}, {RightForearm, {-10, -30, -5, -10, -10}}, {Spine, {0, -8, 12, 4, 0}}},
     0.0f},
};

Ogre::SkeletonPtr makeSkeleton() {
    auto skeleton = Ogre::static_pointer_cast<Ogre::Skeleton>(
        Ogre::SkeletonManager::getSingleton().create(kSkeletonFile, Ogre::RGN_DEFAULT, /*isManual=*/true));
    // A manual skeleton has no file to read; this only puts it in the loaded state before its
    // bones are added.
    skeleton->load();
    for (unsigned short i = 0; i < BoneCount; ++i) {
        Ogre::Bone* bone = skeleton->createBone(kBones[i].name, i);
        if (kBones[i].parent >= 0)
            skeleton->getBone(static_cast<unsigned short>(kBones[i].parent))->addChild(bone);
        bone->setPosition(kBones[i].position);
    }
    // Must follow the placing of the bones: it records their current positions as the rest pose,
    // and the keys below are offsets from that pose. A key of 0 degrees therefore means hanging
    // straight down for an arm or leg.
    skeleton->setBindingPose();
    for (const AnimationSpec& spec : kAnimations) {
        Ogre::Animation* animation = skeleton->createAnimation(spec.name, spec.seconds);
        // Five keys span four intervals, so the last one falls on the end of the animation: at 0,
        // 0.25, 0.5, 0.75 and 1 second for the walk. As it equals the first, the loop closes
        // without a jump.
        const float quarter = spec.seconds / 4;
        for (const Swing& swing : spec.swings) {
            Ogre::NodeAnimationTrack* track = animation->createNodeTrack(swing.bone, skeleton->getBone(swing.bone));
            for (int key = 0; key < 5; ++key)
                track->createNodeKeyFrame(quarter * key)
                    ->setRotation(Quaternion(Degree(swing.degrees[key]), Vector3::UNIT_X));
        }
        if (spec.bob > 0) {
            // The body is highest when the legs pass each other.
            Ogre::NodeAnimationTrack* track = animation->createNodeTrack(Pelvis, skeleton->getBone(Pelvis));
            const float heights[] = {0, spec.bob, 0, spec.bob, 0};
            for (int key = 0; key < 5; ++key)
                track->createNodeKeyFrame(quarter * key)->setTranslate(Vector3(0, heights[key], 0));
        }
    }
    return skeleton;
}

/// A box of the figure in model space, carried by one bone.
struct Piece {
    Vector3 centre;
    Vector3 halfSize;
    unsigned short bone;
};

/// One sub-mesh: its material and its boxes.
struct Section {
    const char* material;
    std::vector<Piece> pieces;
};

/// Boxes with normals and texture coordinates (each face the whole texture), every vertex bound to its box's bone.
void writeSkin(const std::filesystem::path& file, const std::vector<Section>& sections, bool skinned) {
    // Gives each mesh a name of its own in the mesh manager, across both entry points. The name of
    // the written file comes from the caller.
    static int serial = 0;
    Ogre::MeshPtr mesh =
        Ogre::MeshManager::getSingleton().createManual("villager_part_" + std::to_string(serial++), Ogre::RGN_DEFAULT);
    // Loaded, so that removing it frees what it holds.
    mesh->load();
    if (skinned)
        mesh->setSkeletonName(kSkeletonFile);
    Ogre::AxisAlignedBox bounds;
    for (const Section& section : sections) {
        Ogre::SubMesh* sub = mesh->createSubMesh();
        sub->setMaterialName(section.material);
        sub->useSharedVertices = false;
        // The sub-mesh owns this and deletes it when it is destroyed itself.
        sub->vertexData = new Ogre::VertexData();
        Ogre::VertexDeclaration* declaration = sub->vertexData->vertexDeclaration;
        // Position, normal and texture coordinates are interleaved as 3 + 3 + 2 floats. The
        // divisions by 8 below and the order in which vertices are filled depend on this layout.
        std::size_t offset = 0;
        offset += declaration->addElement(0, offset, Ogre::VET_FLOAT3, Ogre::VES_POSITION).getSize();
        offset += declaration->addElement(0, offset, Ogre::VET_FLOAT3, Ogre::VES_NORMAL).getSize();
        declaration->addElement(0, offset, Ogre::VET_FLOAT2, Ogre::VES_TEXTURE_COORDINATES);
        std::vector<float> vertices;
        // With 16-bit indices a section can hold 65536 vertices. A box uses 24, four for each of
        // six faces, so that each face keeps its own flat normal.
        std::vector<Ogre::uint16> indices;
        std::vector<unsigned short> bones;
        const Vector3 normals[6] = {Vector3::UNIT_X,          Vector3::NEGATIVE_UNIT_X, Vector3::UNIT_Y,
                                    Vector3::NEGATIVE_UNIT_Y, Vector3::UNIT_Z,          Vector3::NEGATIVE_UNIT_Z};
        for (const Piece& piece : section.pieces) {
            for (const Vector3& n : normals) {
                // For these axis normals u and v are the other two axes, with u x v = n. The
                // corners therefore run counter-clockwise seen from outside, which Ogre treats as
                // the front; swapping u and v would turn the boxes inside out.
                const Vector3 u = n.perpendicular();
                const Vector3 v = n.crossProduct(u);
                // Taken before the face's corners are added, so it is the index of the first of
                // them: 0, 4, 8 and so on up to 20 for the first box, then 24 for the next.
                const auto base = static_cast<Ogre::uint16>(vertices.size() / 8);
                const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
                for (const auto& c : corners) {
                    // The sum in brackets has 1 or -1 on each axis, and the product with halfSize
                    // works axis by axis, which gives a corner of the box.
                    const Vector3 p = piece.centre + (n + u * c[0] + v * c[1]) * piece.halfSize;
                    // The v coordinate is flipped because texture rows count downwards: corner
                    // (-1, -1) gets (0, 1) and corner (1, 1) gets (1, 0).
                    vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, (c[0] + 1) / 2, (1 - c[1]) / 2});
                    bones.push_back(piece.bone);
                    bounds.merge(p);
                }
                indices.insert(indices.end(),
                               {base, static_cast<Ogre::uint16>(base + 1), static_cast<Ogre::uint16>(base + 2), base,
                                static_cast<Ogre::uint16>(base + 2), static_cast<Ogre::uint16>(base + 3)});
            }
        }
        sub->vertexData->vertexCount = vertices.size() / 8;
        // The last argument asks for a shadow copy, since the buffer is write-only for the
        // hardware while the exporter has to read it back.
        auto vertexBuffer = Ogre::HardwareBufferManager::getSingleton().createVertexBuffer(
            declaration->getVertexSize(0), sub->vertexData->vertexCount, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY,
            true);
        vertexBuffer->writeData(0, vertexBuffer->getSizeInBytes(), vertices.data());
        sub->vertexData->vertexBufferBinding->setBinding(0, vertexBuffer);
        auto indexBuffer = Ogre::HardwareBufferManager::getSingleton().createIndexBuffer(
            Ogre::HardwareIndexBuffer::IT_16BIT, indices.size(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true);
        indexBuffer->writeData(0, indexBuffer->getSizeInBytes(), indices.data());
        sub->indexData->indexBuffer = indexBuffer;
        sub->indexData->indexCount = indices.size();
        // One bone at full weight per vertex makes the boxes turn rigidly, without bending at the
        // joints. The list of bones was filled in step with the vertices, so the same index fits
        // both, and it starts at 0 in each sub-mesh.
        if (skinned)
            for (std::size_t i = 0; i < bones.size(); ++i)
                sub->addBoneAssignment(Ogre::VertexBoneAssignment{static_cast<unsigned int>(i), bones[i], 1.0f});
    }
    mesh->_setBounds(bounds);
    mesh->_setBoundingSphereRadius(bounds.getHalfSize().length());
    Ogre::MeshSerializer().exportMesh(mesh.get(), file.string());
    Ogre::MeshManager::getSingleton().remove(mesh);
}

/// The model-space position of a bone's origin in the binding pose.
Vector3 jointOf(unsigned short bone) {
    Vector3 at = Vector3::ZERO;
    // Adding up the offsets is enough because the bones have no rotation in the binding pose. For
    // RightHand the height is 0.95 + 0.1 + 0.45 - 0.3 - 0.28 = 0.92. The loop ends at the root's
    // parent of -1.
    for (int i = bone; i >= 0; i = kBones[i].parent)
        at += kBones[i].position;
    return at;
}

/// A limb box hanging from its bone's joint down `length`.
Piece limb(unsigned short bone, float length, float halfWidth) {
    // The top of the box lies on the joint, so it swings about its upper end. The left upper arm
    // runs from 1.5 down to 1.2, exactly where the forearm's joint is.
    return {jointOf(bone) - Vector3(0, length / 2, 0), Vector3(halfWidth, length / 2, halfWidth), bone};
}

// torsoBottom is a height in model space, not a length, and must lie below the top at 1.55. The
// flare is added to the half width and the half depth. The whole torso hangs on the spine, so even
// a long coat does not follow the legs. The cloth section has to stay first, because
// pedlarCoatSections replaces the material of the front one.
std::vector<Section> bodySections(float torsoBottom, float flare) {
    const float top = jointOf(LeftUpperArm).y + 0.05f;
    const float bottom = torsoBottom;
    Piece torso{Vector3(0, (top + bottom) / 2, 0), Vector3(0.22f + flare, (top - bottom) / 2, 0.14f + flare), Spine};
    return {
        {"Village/VillagerCloth",
         {torso, limb(LeftUpperArm, 0.3f, 0.065f), limb(RightUpperArm, 0.3f, 0.065f), limb(LeftForearm, 0.26f, 0.06f),
          limb(RightForearm, 0.26f, 0.06f)}},
        {"Village/VillagerSkin",
         {{jointOf(RightHand) - Vector3(0, 0.05f, 0), Vector3(0.05f, 0.05f, 0.05f), RightHand},
          {jointOf(LeftForearm) - Vector3(0, 0.31f, 0), Vector3(0.05f, 0.05f, 0.05f), LeftForearm}}},
    };
}

std::vector<Section> legSections() {
    const Vector3 hip = jointOf(Pelvis);
    return {
        {"Village/VillagerTrousers",
         {{hip + Vector3(0, -0.02f, 0), Vector3(0.2f, 0.1f, 0.13f), Pelvis},
          limb(LeftThigh, 0.45f, 0.08f),
          limb(RightThigh, 0.45f, 0.08f),
          limb(LeftCalf, 0.42f, 0.07f),
          limb(RightCalf, 0.42f, 0.07f)}},
        {"Village/VillagerBoots",
         {{jointOf(LeftCalf) - Vector3(0, 0.44f, -0.04f), Vector3(0.08f, 0.04f, 0.13f), LeftCalf},
          {jointOf(RightCalf) - Vector3(0, 0.44f, -0.04f), Vector3(0.08f, 0.04f, 0.13f), RightCalf}}},
    };
}

enum class Hair { Short, Long, Old };

std::vector<Section> headSections(Hair hair) {
    const Vector3 neck = jointOf(Head);
    const Vector3 face = neck + Vector3(0, 0.17f, 0);
    std::vector<Section> sections = {
        {"Village/VillagerSkin",
         {{face, Vector3(0.12f, 0.14f, 0.12f), Head},
          {face + Vector3(0, -0.01f, 0.13f), Vector3(0.02f, 0.03f, 0.02f), Head},
          {neck + Vector3(0, 0.02f, 0), Vector3(0.06f, 0.04f, 0.06f), Head}}},
    };
    const char* material = hair == Hair::Old ? "Village/VillagerWhiteHair" : "Village/VillagerHair";
    // A flat cap over the top of the face box that each style gets. Long adds a box behind the
    // head, Old one at the front below the face, and Short nothing.
    std::vector<Piece> hairPieces = {{face + Vector3(0, 0.14f, -0.01f), Vector3(0.13f, 0.03f, 0.13f), Head}};
    if (hair == Hair::Long)
        hairPieces.push_back({face + Vector3(0, -0.08f, -0.1f), Vector3(0.13f, 0.2f, 0.04f), Head});
    if (hair == Hair::Old)
        hairPieces.push_back({face + Vector3(0, -0.15f, 0.09f), Vector3(0.09f, 0.08f, 0.04f), Head});
    sections.push_back({material, hairPieces});
    return sections;
}

/// A staff held upright in the right hand: its origin is the grip.
std::vector<Section> staffSections() {
    // The staff reaches from 0.45 below the grip to 1.15 above it. The bone number is a filler, as
    // writeVillagers writes this mesh unskinned and the bones are then ignored.
    return {{"Village/VillagerStaff", {{Vector3(0, 0.35f, 0), Vector3(0.025f, 0.8f, 0.025f), 0}}}};
}

struct Cloth {
    const char* file;
    std::uint8_t r, g, b;
};

constexpr Cloth kCloths[] = {
    {"villager_brown.png", 132, 86, 50}, {"villager_grey.png", 120, 120, 126}, {"villager_red.png", 168, 46, 40},
    {"villager_green.png", 62, 128, 60}, {"villager_blue.png", 46, 76, 160},   {"villager_trousers.png", 70, 60, 48},
};

/// Woven cloth: the colour with darker threads every few pixels.
void writeCloth(const std::filesystem::path& folder, const Cloth& cloth) {
    constexpr int kSide = 32;
    constexpr int kThread = 4;
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // Both sides are multiples of the thread spacing, so the weave continues when the
            // texture repeats. Dark threads are cut to whole numbers: a red value of 132 becomes
            // 92.
            const float shade = (x % kThread == 0 || y % kThread == 0) ? 0.7f : 1.0f;
            rgb.push_back(static_cast<std::uint8_t>(cloth.r * shade));
            rgb.push_back(static_cast<std::uint8_t>(cloth.g * shade));
            rgb.push_back(static_cast<std::uint8_t>(cloth.b * shade));
        }
    writeRgbPng(folder / cloth.file, kSide, kSide, rgb);
}

/// A material of the villagers: lit colours and, for cloth, the texture that the skins replace.
struct MaterialSpec {
    const char* name;
    float ambient[3];
    float diffuse[3];
    // Null for a material with plain colours; writeMaterials then leaves out the texture unit.
    const char* texture;
};

// The names must match those used in the sections above, since the meshes refer to their materials
// by name.
constexpr MaterialSpec kMaterials[] = {
    {"Village/VillagerCloth", {0.6f, 0.6f, 0.6f}, {1, 1, 1}, "villager_brown.png"},
    {"Village/VillagerTrousers", {0.6f, 0.6f, 0.6f}, {1, 1, 1}, "villager_trousers.png"},
    {"Village/VillagerSkin", {0.6f, 0.5f, 0.45f}, {0.92f, 0.74f, 0.6f}, nullptr},
    {"Village/VillagerHair", {0.3f, 0.2f, 0.1f}, {0.35f, 0.22f, 0.12f}, nullptr},
    {"Village/VillagerWhiteHair", {0.6f, 0.6f, 0.6f}, {0.9f, 0.9f, 0.88f}, nullptr},
    {"Village/VillagerBoots", {0.2f, 0.15f, 0.1f}, {0.25f, 0.18f, 0.12f}, nullptr},
    {"Village/VillagerStaff", {0.4f, 0.3f, 0.2f}, {0.55f, 0.4f, 0.22f}, nullptr},
};

/// The materials as a script, one property a line as Ogre's script compiler reads them.
void writeMaterials(const std::filesystem::path& file) {
    std::ofstream out(file);
    out << "// Materials of the villagers. Skins replace the first texture of the cloth and the trousers.\n";
    for (const MaterialSpec& material : kMaterials) {
        out << "material " << material.name << "\n{\n    technique\n    {\n        pass\n        {\n";
        out << "            ambient " << material.ambient[0] << " " << material.ambient[1] << " " << material.ambient[2]
            << "\n";
        out << "            diffuse " << material.diffuse[0] << " " << material.diffuse[1] << " " << material.diffuse[2]
            << "\n";
        if (material.texture)
            out << "            texture_unit\n            {\n                texture " << material.texture
                << "\n            }\n";
        out << "        }\n    }\n}\n";
    }
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

/// The meshes name their materials only when those exist while they are made.
void declareMaterials() {
    // Empty materials are enough here, because only their names go into the meshes; the colours
    // come from the script that writeMaterials produces.
    for (const MaterialSpec& material : kMaterials)
        Ogre::MaterialManager::getSingleton().create(material.name, Ogre::RGN_DEFAULT);
}

/// The pedlar's coat: long, flared, in the striped cloth of its package.
std::vector<Section> pedlarCoatSections() {
    // The hem ends at 0.5, just above the knee joint at 0.45, a little lower and wider than the
    // villagers' coat.
    std::vector<Section> sections = bodySections(jointOf(LeftCalf).y + 0.05f, 0.05f);
    // The front section is the cloth with torso and sleeves; the hands keep the villagers' skin
    // material.
    sections.front().material = kPedlarCloth;
    return sections;
}

/// Broad stripes of yellow and red.
void writeStripes(const std::filesystem::path& file) {
    constexpr int kSide = 32;
    constexpr int kStripe = 8;
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // Rows 0 to 7 are yellow, 8 to 15 red, and so on. Four stripes fit the side, an even
            // number, so the colours keep alternating when the texture repeats.
            const bool yellow = (y / kStripe) % 2 == 0;
            rgb.insert(rgb.end(), {230, static_cast<std::uint8_t>(yellow ? 200 : 40), 30});
        }
    writeRgbPng(file, kSide, kSide, rgb);
}

} // namespace

void writePedlarPackage(const std::filesystem::path& folder) {
    // Created before Root, which then uses this log manager instead of making its own; the log
    // writes no file. Root is a singleton, so this function and writeVillagers must not run at the
    // same time.
    Ogre::LogManager logs;
    logs.createLog("village_pedlar", /*defaultLog=*/true, /*debuggerOutput=*/false, /*suppressFileOutput=*/true);
    Ogre::Root root("", "", "");
    // Keeps vertex and index buffers in ordinary memory, which is what lets meshes be built
    // without a render system.
    auto buffers = std::make_unique<Ogre::DefaultHardwareBufferManager>();
    Ogre::MaterialManager::getSingleton().initialise();
    declareMaterials();
    Ogre::MaterialManager::getSingleton().create(kPedlarCloth, Ogre::RGN_DEFAULT);
    // Needed for binding the coat but not exported here: the coat refers to the skeleton file that
    // writeVillagers writes.
    Ogre::SkeletonPtr skeleton = makeSkeleton();
    writeSkin(folder / "pedlar_coat.mdl", pedlarCoatSections(), true);
    Ogre::SkeletonManager::getSingleton().remove(skeleton);
    // The meshes have to go before the buffer manager, because their buffers were created by it.
    Ogre::MeshManager::getSingleton().removeAll();
    buffers.reset();

    writeStripes(folder / "pedlar_stripes.png");
    std::ofstream script(folder / "pedlar.material");
    script << "// The pedlar's striped cloth; it comes with the pedlar's package.\n"
           << "material " << kPedlarCloth << "\n{\n    technique\n    {\n        pass\n        {\n"
           << "            ambient 0.6 0.6 0.6\n            diffuse 1 1 1\n"
           << "            texture_unit\n            {\n                texture pedlar_stripes.png\n            }\n"
           << "        }\n    }\n}\n";
    if (!script)
        throw std::runtime_error("cannot write the pedlar's material");
}

void writeVillagers(const std::filesystem::path& folder) {
    Ogre::LogManager logs;
    logs.createLog("village_villagers", /*defaultLog=*/true, /*debuggerOutput=*/false, /*suppressFileOutput=*/true);
    Ogre::Root root("", "", "");
    auto buffers = std::make_unique<Ogre::DefaultHardwareBufferManager>();
    Ogre::MaterialManager::getSingleton().initialise();
    declareMaterials();

    Ogre::SkeletonPtr skeleton = makeSkeleton();
    // The file gets the same name under which the skeleton is registered, the one the skinned
    // meshes store.
    Ogre::SkeletonSerializer().exportSkeleton(skeleton.get(), (folder / kSkeletonFile).string());
    // The short body ends at 0.93, just below the pelvis joint. The coat on the next line reaches
    // down to 0.57 and is flared by 0.03 to stand clear of the legs.
    writeSkin(folder / "villager_body.mdl", bodySections(jointOf(Pelvis).y - 0.02f, 0.0f), true);
    writeSkin(folder / "villager_coat.mdl", bodySections(jointOf(LeftCalf).y + 0.12f, 0.03f), true);
    writeSkin(folder / "villager_legs.mdl", legSections(), true);
    writeSkin(folder / "villager_head.mdl", headSections(Hair::Short), true);
    writeSkin(folder / "villager_head_long.mdl", headSections(Hair::Long), true);
    writeSkin(folder / "villager_head_old.mdl", headSections(Hair::Old), true);
    writeSkin(folder / "villager_staff.mdl", staffSections(), false);
    // Same order of teardown as in writePedlarPackage: skeleton and meshes first, then the buffers
    // they used, and Root and the log at the end of the function.
    Ogre::SkeletonManager::getSingleton().remove(skeleton);
    Ogre::MeshManager::getSingleton().removeAll();
    buffers.reset();

    for (const Cloth& cloth : kCloths)
        writeCloth(folder, cloth);
    writeMaterials(folder / "village_villagers.material");
}

} // namespace village
