#pragma once
// Blob shadows laid on the terrain, built in one batch a frame.

#include "OrvelEngine/scene/OvSceneObj.h"

#include <memory>
#include <vector>

class CManualObject;
struct SMaterial;

namespace Ogre {
class Camera;
}

namespace OrvelEngine {

class DecalManualObject;

/// A batch of textured quads at the terrain's height, one a blob shadow. Each frame the host adds the frame's
/// shadows, then `BuildMesh` makes the mesh of them and forgets them. Kind SceneObjType::DecalShadow. Created by
/// OvScene::createDecalShadow on an existing node (the parent's), which it never destroys. Host thread only.
/// World units; the vertices are in world space. Before `Create` there is no mesh: `BuildMesh` only forgets the
/// shadows and `Render` does nothing. A shadow or a height outside the world, or a size that is no length, is not
/// taken.
class OV_EXPORT OvDecalShadow : public OvSceneObj {
public:
    /// Takes the terrain's grid size.
    OvDecalShadow(OvScene* scene, Ogre::SceneNode* node, const String& name);
    /// Deletes the mesh; the node is left alone.
    ~OvDecalShadow() override;

    int getObjType() const override { return SceneObjType::DecalShadow; }

    /// Makes the mesh with the material and attaches it to the node. Always true.
    bool Create(SMaterial& material);
    /// A shadow of that size centred on (x, z), for the next BuildMesh.
    void AddShadow(float x, float z, float width, float height);
    /// Replaces the mesh by the quads of the shadows added since the last build, `heightOffset` above the ground,
    /// and forgets them. No shadow makes an empty mesh.
    void BuildMesh(float heightOffset);
    /// Asks the mesh to be drawn this frame, whatever the camera sees.
    void Render(Ogre::Camera& camera);

    void SetGridSize(float gridSize) { m_gridSize = gridSize; }
    float GetGridSize() const { return m_gridSize; }
    /// The shadows waiting for the next build.
    std::size_t getNumShadows() const { return m_shadows.size(); }
    /// Null before Create; owned by the decal.
    CManualObject* getManualObject();

    /// Vertex format and render flags the renderer draws blob shadows with.
    static constexpr int kVertexFormat = 4;
    static constexpr int kRenderFlags = 3;

private:
    struct Shadow {
        float x, z, width, height;
    };

    void BuildPlaneMesh(float heightOffset);

    std::vector<Shadow> m_shadows;
    float m_gridSize;
    std::unique_ptr<DecalManualObject> m_manual;

public:
    // The shadow's texture comes with its material: this does nothing.
    void SetTexture(const String&) {}
};

} // namespace OrvelEngine
