/*
 * Builds skeletons, meshes, textures and materials in memory, so that tests can load files whose
 * content is known exactly. The rig and model writers share one pattern: create a resource in
 * Ogre's manager, fill it, export it and remove it again, so that only the file is left. They need
 * a running Ogre root with its managers, and the mesh writer needs a hardware buffer manager too.
 * A material is the exception: it stays registered for the tests to use.
 */
#include "ModelFactory.h"

#include <OgreAnimation.h>
#include <OgreBone.h>
#include <OgreHardwareBufferManager.h>
#include <OgreImage.h>
#include <OgreKeyFrame.h>
#include <OgreMaterialManager.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreMeshSerializer.h>
#include <OgreSkeleton.h>
#include <OgreSkeletonManager.h>
#include <OgreSkeletonSerializer.h>
#include <OgreSubMesh.h>
#include <OgreTechnique.h>

#include <fstream>
#include <iterator>

namespace rktest {
namespace {

const char* const kScratchGroup = "RkTestExport";
// Shared by rigs and meshes, so no two exports in a process use the same generated name. Ogre's
// managers refuse a name that is already taken.
int g_serial = 0;

// Builds the rig under the given name and leaves it in the skeleton manager; the caller must
// remove it. With an empty animation name, length and handRise are not used.
Ogre::SkeletonPtr makeRig(const std::string& name, const std::string& animation, float length, float handRise) {
    auto skeleton = Ogre::static_pointer_cast<Ogre::Skeleton>(
        Ogre::SkeletonManager::getSingleton().create(name, Ogre::RGN_DEFAULT, true));
    // Loaded, so that removing it frees what it holds.
    skeleton->load();
    Ogre::Bone* root = skeleton->createBone("Root", kRootBone);
    Ogre::Bone* spine = skeleton->createBone("Spine", kSpineBone);
    root->addChild(spine);
    // Positions are relative to the parent: the spine stands at (0, 1, 0) and the hand at (1, 1.5,
    // 0) in the model.
    spine->setPosition(0, 1, 0);
    Ogre::Bone* hand = skeleton->createBone("Hand", kHandBone);
    spine->addChild(hand);
    hand->setPosition(1, 0.5f, 0);
    // Must follow the positions and precede the tracks: it fixes the pose that key frames are
    // relative to, so a key frame of zero translation leaves the hand where it is.
    skeleton->setBindingPose();
    if (!animation.empty()) {
        Ogre::Animation* anim = skeleton->createAnimation(animation, length);
        Ogre::NodeAnimationTrack* spineTrack = anim->createNodeTrack(kSpineBone, skeleton->getBone(kSpineBone));
        spineTrack->createNodeKeyFrame(0)->setRotation(Ogre::Quaternion::IDENTITY);
        // The hand hangs on the spine, so it turns with it. With handRise 1 it goes from (1, 1.5,
        // 0) to (0, 2.5, -1) at the end: up by one, and a quarter turn about Y.
        spineTrack->createNodeKeyFrame(length)->setRotation(Ogre::Quaternion(Ogre::Degree(90), Ogre::Vector3::UNIT_Y));
        Ogre::NodeAnimationTrack* handTrack = anim->createNodeTrack(kHandBone, skeleton->getBone(kHandBone));
        handTrack->createNodeKeyFrame(0)->setTranslate(Ogre::Vector3::ZERO);
        handTrack->createNodeKeyFrame(length)->setTranslate(Ogre::Vector3(0, handRise, 0));
    }
    return skeleton;
}

} // namespace

void writeRig(const std::filesystem::path& file, const std::string& animation, float length, float handRise) {
    const std::string name = "export_rig_" + std::to_string(g_serial++);
    Ogre::SkeletonPtr skeleton = makeRig(name, animation, length, handRise);
    Ogre::SkeletonSerializer().exportSkeleton(skeleton.get(), file.string());
    Ogre::SkeletonManager::getSingleton().remove(skeleton);
}

// Each box becomes a sub-mesh of 24 vertices and 36 indices. Corners are not shared between faces,
// because each face needs its own normal and texture coordinates.
void writeModel(const std::filesystem::path& file, const std::vector<BoxSpec>& boxes, const std::string& material,
                const std::string& innerSkeleton) {
    Ogre::MeshPtr mesh =
        Ogre::MeshManager::getSingleton().createManual("export_mesh_" + std::to_string(g_serial++), Ogre::RGN_DEFAULT);
    Ogre::SkeletonPtr skeleton;
    if (!innerSkeleton.empty()) {
        // Made before the mesh is told the name, so that the name leads to a skeleton. It has
        // bones but no animation. The name is used as it is, so no skeleton may be registered
        // under it yet.
        skeleton = makeRig(innerSkeleton, "", 0, 0);
        mesh->setSkeletonName(innerSkeleton);
    }
    Ogre::AxisAlignedBox bounds;
    for (const BoxSpec& box : boxes) {
        Ogre::SubMesh* sub = mesh->createSubMesh();
        sub->setMaterialName(material);
        sub->useSharedVertices = false;
        // The sub-mesh owns this and deletes it.
        sub->vertexData = new Ogre::VertexData();
        Ogre::VertexDeclaration* decl = sub->vertexData->vertexDeclaration;
        size_t offset = 0;
        // Offsets are 0, 12 and 24, which makes 32 bytes or eight floats a vertex. The insert
        // below must keep this order, and the divisions by 8 rest on it.
        offset += decl->addElement(0, offset, Ogre::VET_FLOAT3, Ogre::VES_POSITION).getSize();
        offset += decl->addElement(0, offset, Ogre::VET_FLOAT3, Ogre::VES_NORMAL).getSize();
        decl->addElement(0, offset, Ogre::VET_FLOAT2, Ogre::VES_TEXTURE_COORDINATES);
        // Four vertices for each of the six faces: normal, then two tangents of the face.
        const Ogre::Vector3 normals[6] = {Ogre::Vector3::UNIT_X, Ogre::Vector3::NEGATIVE_UNIT_X,
                                          Ogre::Vector3::UNIT_Y, Ogre::Vector3::NEGATIVE_UNIT_Y,
                                          Ogre::Vector3::UNIT_Z, Ogre::Vector3::NEGATIVE_UNIT_Z};
        std::vector<float> vertices;
        std::vector<Ogre::uint16> indices;
        for (int face = 0; face < 6; ++face) {
            const Ogre::Vector3 n = normals[face];
            // u and v are unit vectors that span the face, and u × v gives n again. The corners
            // therefore run counter-clockwise seen from outside, which Ogre takes as the front by
            // default.
            const Ogre::Vector3 u = n.perpendicular();
            const Ogre::Vector3 v = n.crossProduct(u);
            // The number of vertices so far: 0 for the first face, 4 for the second, 8 for the
            // third.
            const Ogre::uint16 base = Ogre::uint16(vertices.size() / 8);
            const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (const auto& c : corners) {
                // Before scaling, every component is 1 or -1, so a half size of (1, 2, 3) puts the
                // corners at ±1, ±2 and ±3 from the centre.
                const Ogre::Vector3 p = box.centre + (n + u * c[0] + v * c[1]) * box.halfSize;
                vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, (c[0] + 1) / 2, (c[1] + 1) / 2});
                bounds.merge(p);
            }
            // Two triangles that share a diagonal; the second face gives 4, 5, 6 and 4, 6, 7.
            indices.insert(indices.end(), {base, Ogre::uint16(base + 1), Ogre::uint16(base + 2), base,
                                           Ogre::uint16(base + 2), Ogre::uint16(base + 3)});
        }
        sub->vertexData->vertexCount = vertices.size() / 8;
        // The last argument asks for a shadow copy, from which the exporter can read a buffer that
        // is otherwise write-only.
        auto vbuf = Ogre::HardwareBufferManager::getSingleton().createVertexBuffer(
            decl->getVertexSize(0), sub->vertexData->vertexCount, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true);
        vbuf->writeData(0, vbuf->getSizeInBytes(), vertices.data());
        sub->vertexData->vertexBufferBinding->setBinding(0, vbuf);
        auto ibuf = Ogre::HardwareBufferManager::getSingleton().createIndexBuffer(
            Ogre::HardwareIndexBuffer::IT_16BIT, indices.size(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true);
        ibuf->writeData(0, ibuf->getSizeInBytes(), indices.data());
        sub->indexData->indexBuffer = ibuf;
        sub->indexData->indexCount = indices.size();
        // A negative bone leaves the box unbound; otherwise one bone takes the full weight of each
        // vertex.
        if (box.bone >= 0) {
            for (size_t i = 0; i < sub->vertexData->vertexCount; ++i)
                sub->addBoneAssignment(Ogre::VertexBoneAssignment{unsigned(i), Ogre::ushort(box.bone), 1.0f});
        }
    }
    mesh->_setBounds(bounds);
    // Half the diagonal of the bounds: a half size of (1, 2, 2) gives 3.
    mesh->_setBoundingSphereRadius(bounds.getHalfSize().length());
    mesh->load();
    Ogre::MeshSerializer().exportMesh(mesh.get(), file.string());
    Ogre::MeshManager::getSingleton().remove(mesh);
    // Frees the name, so that a skeleton file can later be loaded under it without meeting this
    // bare rig.
    if (skeleton)
        Ogre::SkeletonManager::getSingleton().remove(skeleton);
}

void writeTexture(const std::filesystem::path& file, const Ogre::ColourValue& colour) {
    constexpr size_t kSide = 4;
    Ogre::Image image(Ogre::PF_BYTE_RGBA, kSide, kSide);
    for (size_t y = 0; y < kSide; ++y)
        for (size_t x = 0; x < kSide; ++x)
            image.setColourAt(colour, x, y, 0);
    // The extension picks the codec, so a plugin that can write it must be loaded.
    image.save(file.string());
}

void makeMaterial(const std::string& name, const Ogre::ColourValue& colour, const std::string& texture) {
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().create(name, Ogre::RGN_DEFAULT);
    material->load();
    // A new material already has one technique with one pass.
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    pass->setLightingEnabled(true);
    pass->setAmbient(colour);
    pass->setDiffuse(colour);
    if (!texture.empty())
        pass->createTextureUnitState(texture);
}

// A file that cannot be opened gives an empty vector.
std::vector<unsigned char> readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::filesystem::path& file, const std::vector<unsigned char>& bytes) {
    // The stream is a temporary, so the file is closed by the end of this statement and can be
    // read straight away.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

} // namespace rktest
