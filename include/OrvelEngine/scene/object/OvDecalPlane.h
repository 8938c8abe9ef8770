#pragma once
// A textured rectangle laid on the terrain.

#include "OrvelEngine/scene/OvSceneObj.h"

#include <OgreColourValue.h>
#include <OgreVector.h>

#include <memory>

class CManualObject;
struct SMaterial;

namespace Ogre {
class Camera;
}

namespace OrvelEngine {

class DecalManualObject;

/// A rectangle of terrain cells centred where the host puts it, its vertices at the terrain's height, optionally
/// turned to face a direction. Kind SceneObjType::DecalPlane. Created by OvScene::createDecalPlane on an existing
/// node (the parent's), which it never destroys; the scene draws it with its other decals. Host thread only.
///
/// The host calls `Create` once, then `SetPos` every frame; the mesh is rebuilt only when the decal moved by 0.01 or
/// more along x or z, or changed. Before `Create` there is no mesh: `SetPos` and the render calls do nothing.
/// Positions and sizes are world units; the vertices are in world space whatever the node's transform. A call given
/// a size that is not a length within the world, or a place outside it, does nothing (Create answers false); however
/// large the size, the mesh has at most 1024 cells each way.
class OV_EXPORT OvDecalPlane : public OvSceneObj {
public:
    OvDecalPlane(OvScene* scene, Ogre::SceneNode* node, const String& name);
    /// Deletes the mesh; the node is left alone.
    ~OvDecalPlane() override;

    int getObjType() const override { return SceneObjType::DecalPlane; }

    /// Makes the mesh with the material and attaches it to the node; then SetSize. True unless a size is no length.
    bool Create(float width, float height, SMaterial& material);
    /// The way the rectangle's +z side faces, of unit length along the ground; zero keeps it axis-aligned.
    void SetDir(const Ogre::Vector3& direction);
    /// Rounds each up to a multiple of 0.5; the rectangle covers the nearest whole number of terrain cells, at
    /// least one each way.
    void SetSize(float width, float height);
    void SetColor(const Ogre::ColourValue& colour);
    void SetMaterial(SMaterial& material);
    /// Centres the decal on (x, z), `heightOffset` above the ground.
    void SetPos(float x, float z, float heightOffset);
    /// Asks the mesh to be drawn this frame: when it meets the camera's view, or, with culling off, when visible.
    void CullRender(Ogre::Camera& camera);
    void setCullEnabled(bool enabled) { m_cullEnabled = enabled; }

    float getWidth() const { return m_width; }
    float getHeight() const { return m_height; }
    int getCellsX() const { return m_cellsX; }
    int getCellsZ() const { return m_cellsZ; }
    /// Null before Create; owned by the decal.
    CManualObject* getManualObject();

private:
    void countCells();
    void buildMesh(float x, float z, float heightOffset);

    bool m_cullEnabled = true;
    std::unique_ptr<DecalManualObject> m_manual;
    Ogre::Vector3 m_direction = Ogre::Vector3::ZERO;
    bool m_hasDirection = false;
    int m_cellsX = 0;
    int m_cellsZ = 0;
    float m_width = 1.0f;
    float m_height = 1.0f;
    float m_gridSize = 1.0f;
    float m_lastX = 0.0f;
    float m_lastZ = 0.0f;
    Ogre::ColourValue m_colour = Ogre::ColourValue::White;
    bool m_dirty = true;
};

} // namespace OrvelEngine
