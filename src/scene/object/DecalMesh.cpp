/*
 * Provides the steps decals share: creating the mesh, giving it a material, deciding whether a
 * move calls for a rebuild, and reading the terrain. A decal makes its mesh once with
 * makeDecalMesh; on each placing it asks startDecalMove, and only on true opens a build with
 * beginDecalBuild, adds its vertices and ends it. The dirty flag and last position belong to the
 * decal and are passed in by reference.
 */
#include "DecalMesh.h"

#include "OrvelEngine/scene/OvScene.h"

#include <rk/render/CTexMgr.h>

#include <OgreMath.h>
#include <OgreSceneNode.h>

#include <atomic>
#include <cmath>

namespace OrvelEngine {

// World-space vertices already include their place, so the node's transform would move them a
// second time; the identity prevents that.
const Ogre::Affine3& DecalManualObject::_getParentNodeFullTransform() const {
    return m_worldSpace ? Ogre::Affine3::IDENTITY : CManualObject::_getParentNodeFullTransform();
}

std::unique_ptr<DecalManualObject> makeDecalMesh(const String& prefix, const SMaterial& material, Ogre::SceneNode* node,
                                                 bool worldSpace) {
    static std::atomic<unsigned long> s_meshNumber{0};
    auto mesh = std::make_unique<DecalManualObject>(prefix + std::to_string(++s_meshNumber));
    mesh->setInWorldSpace(worldSpace);
    applyDecalMaterial(mesh.get(), material);
    mesh->setRenderQueueGroup(kDecalRenderQueue);
    if (node)
        node->attachObject(mesh.get());
    return mesh;
}

void applyDecalMaterial(CManualObject* mesh, const SMaterial& material) {
    if (!mesh)
        return;
    mesh->setMaterial(material);
    if (material.textureIndex == -1)
        return;
    if (CTexMgr* textures = CTexMgr::Instance())
        if (CTexture* texture = textures->GetEffectTex(material.textureIndex))
            texture->SetUsed(true);
}

// The caller must close either kind of build with end().
void beginDecalBuild(CManualObject& mesh) {
    if (mesh.getNumSections() == 0) {
        mesh.clear();
        mesh.begin(CManualObject::TriangleList);
    } else {
        mesh.beginUpdate(0);
    }
}

float decalGridSize(OvScene* scene) {
    constexpr float kNoTerrainGridSize = 1.0f;
    const float size = scene ? scene->getTerrainGridSize() : 0.0f;
    // The result is always finite and above zero, so callers can divide by it.
    return std::isfinite(size) && size > 0.0f ? size : kNoTerrainGridSize;
}

float decalGroundHeight(OvScene* scene, float x, float z) {
    return scene ? scene->getTerrainHeight(x, z, /*exact=*/false) : 0.0f;
}

bool isDecalPlace(float x, float z, float heightOffset) {
    return data::isWithin(data::Meaning::Position, Ogre::Vector3(x, z, heightOffset));
}

Ogre::Radian decalHeading(const Ogre::Vector3& direction) {
    // Math::ACos clamps its argument, so a direction a little longer than 1 still has a heading.
    const Ogre::Radian heading = Ogre::Math::ACos(direction.z);
    // The arc cosine covers only 0 to π, so the sign of x picks the half: (1, 0, 0) gives π/2, and
    // (-1, 0, 0) gives 2π - π/2 = 3π/2.
    return direction.x < 0.0f ? Ogre::Radian(Ogre::Math::TWO_PI) - heading : heading;
}

void setDecalColour(Ogre::ColourValue& colour, bool& dirty, const Ogre::ColourValue& value) {
    if (value == colour)
        return;
    colour = value;
    dirty = true;
}

bool startDecalMove(const CManualObject* mesh, bool& dirty, float& lastX, float& lastZ, float x, float z) {
    if (!mesh)
        return false;
    // The distance is taken from the last build, not the last call, so slow drift adds up: with
    // steps of 0.004 the third reaches 0.012 and triggers a rebuild.
    const bool moved = std::fabs(x - lastX) >= kDecalMoveThreshold || std::fabs(z - lastZ) >= kDecalMoveThreshold;
    if (mesh->getNumSections() > 0 && !dirty && !moved)
        return false;
    lastX = x;
    lastZ = z;
    // Cleared before anything is built, so the caller must build right after a true result.
    dirty = false;
    return true;
}

} // namespace OrvelEngine
