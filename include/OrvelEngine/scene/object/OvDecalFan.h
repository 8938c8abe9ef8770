#pragma once
// A textured circular sector laid on the terrain.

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

/// A sector of a disc, opening symmetrically around a direction along the ground and facing up, its vertices at the
/// terrain's height. Built of 5-degree sectors split into rings one terrain cell apart. Kind SceneObjType::DecalFan.
/// Created by OvScene::createDecalFan on an existing node (the parent's), which it never destroys. Host thread only.
///
/// The host calls `Create` once, then `SetPos` every frame; the mesh is rebuilt only when the fan moved by 0.01 or
/// more along x or z, or changed. Before `Create` there is no mesh: `SetPos` and `CullRender` do nothing. A radius
/// below one terrain cell makes an empty mesh. World units; the vertices are in world space. A call given a radius that
/// is not a length within the world, an opening beyond a hundred turns or a place outside the world does nothing
/// (Create answers false); the fan has at most 1024 rings.
class OV_EXPORT OvDecalFan : public OvSceneObj {
public:
    OvDecalFan(OvScene* scene, Ogre::SceneNode* node, const String& name);
    /// Deletes the mesh; the node is left alone.
    ~OvDecalFan() override;

    int getObjType() const override { return SceneObjType::DecalFan; }

    /// Makes the mesh with the material and attaches it to the node. `angle` is the opening in degrees. Always true.
    bool Create(float radius, float angle, SMaterial& material);
    /// Of unit length along the ground; +z until set.
    void SetDir(const Ogre::Vector3& direction);
    void SetRadius(float radius);
    /// Degrees.
    void SetAngle(float angle);
    void SetColor(const Ogre::ColourValue& colour);
    void SetMaterial(SMaterial& material);
    /// Puts the fan's tip at (x, z), `heightOffset` above the ground.
    void SetPos(float x, float z, float heightOffset);
    /// Asks the mesh to be drawn this frame when it meets the camera's view.
    void CullRender(Ogre::Camera& camera);

    /// The number of 5-degree sectors the opening needs.
    int getSegments() const { return m_segments; }
    /// Null before Create; owned by the decal.
    CManualObject* getManualObject();

    /// Degrees each sector spans.
    static constexpr float kSectorDegrees = 5.0f;

private:
    void countSegments();
    void buildMesh(float x, float z, float heightOffset);

    std::unique_ptr<DecalManualObject> m_manual;
    Ogre::Vector3 m_direction = Ogre::Vector3::UNIT_Z;
    int m_segments = 0;
    float m_radius = 0.0f;
    float m_angle = 0.0f;
    float m_gridSize = 1.0f;
    float m_lastX = 0.0f;
    float m_lastZ = 0.0f;
    Ogre::ColourValue m_colour = Ogre::ColourValue::White;
    bool m_dirty = true;
};

} // namespace OrvelEngine
