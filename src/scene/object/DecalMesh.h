#pragma once
// What the three decals share: their mesh object, the terrain they lie on and how a build starts.

#include <rk/render/CManualObject.h>

#include "OrvelEngine/OvPrerequisites.h"
#include "data/ValueBounds.h"

#include <OgreMatrix4.h>

#include <memory>

namespace OrvelEngine {

class OvScene;

/// A decal's mesh. Its vertices may be given in world space: the node it hangs on then places nothing but its
/// bounds follow the vertices.
class DecalManualObject : public CManualObject {
public:
    using CManualObject::CManualObject;

    void setInWorldSpace(bool worldSpace) { m_worldSpace = worldSpace; }
    const Ogre::Affine3& _getParentNodeFullTransform() const override;

private:
    bool m_worldSpace = false;
};

/// Decals draw after the scene's opaque objects and before its effects.
constexpr Ogre::uint8 kDecalRenderQueue = 90;

/// A mesh named by `prefix` and a number that no other decal mesh of the process has, with the material, drawn in
/// the decal queue and attached to `node` when there is one. Its vertices are in world space when `worldSpace` is
/// set, else in the node's space.
std::unique_ptr<DecalManualObject> makeDecalMesh(const String& prefix, const SMaterial& material, Ogre::SceneNode* node,
                                                 bool worldSpace);
/// Gives the mesh the material and marks the material's effect texture, if it has one, as drawn. Nothing without a
/// mesh.
void applyDecalMaterial(CManualObject* mesh, const SMaterial& material);
/// Takes a new colour; a different one makes the decal dirty.
void setDecalColour(Ogre::ColourValue& colour, bool& dirty, const Ogre::ColourValue& value);

/// Starts a build: a new triangle list the first time, an update of the existing one in place afterwards.
void beginDecalBuild(CManualObject& mesh);

/// The scene's terrain cell size in world units; 1 without a scene or a terrain, so that decals keep a size.
float decalGridSize(OvScene* scene);
/// The ground's height under (x, z); 0 without a scene.
float decalGroundHeight(OvScene* scene, float x, float z);

/// The heading of a direction along the ground in radians from +z toward +x, 0 to 2π. Safe for directions not
/// quite of unit length.
Ogre::Radian decalHeading(const Ogre::Vector3& direction);

/// Whether a decal may be laid at (x, z) with that height above the ground: all three positions within the world.
/// Placing calls given anything else do nothing.
bool isDecalPlace(float x, float z, float heightOffset);

/// The move below which a plane or fan keeps its mesh, in world units along x and along z.
constexpr float kDecalMoveThreshold = 0.01f;
/// Whether a plane or fan last built at (lastX, lastZ) must be rebuilt for (x, z): it has a mesh and either has
/// never built it, is dirty or moved far enough. When it must, (x, z) becomes the last position and the decal clean.
bool startDecalMove(const CManualObject* mesh, bool& dirty, float& lastX, float& lastZ, float x, float z);

} // namespace OrvelEngine
