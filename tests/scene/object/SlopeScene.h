#pragma once
// A scene over a small sloping terrain, and a reader of the vertices a decal wrote.

#include "SceneGraph.h"

#include <OrvelEngine/scene/OvScene.h>

#include <rk/terrain/OvOgrePlugin.h>

#include <OgreVector.h>

#include <memory>
#include <vector>

class CManualObject;

namespace objecttest {

/// Writes "slope.cfg" and its images into `folder` and makes the folder a resource location: 16 x 16 units of
/// ground rising along +x and +z (SlopeScene::ground), in terrain cells of SlopeScene::kGridSize units.
void writeSlopeTerrain(const rktest::ScratchDir& folder);

/// A scene of the terrain type over the slope, on a bare Ogre root.
class SlopeScene {
public:
    SlopeScene();
    ~SlopeScene();
    SlopeScene(const SlopeScene&) = delete;
    SlopeScene& operator=(const SlopeScene&) = delete;

    static constexpr float kGridSize = 2.0f;
    /// The ground's height, exact everywhere on the terrain since the slope is a plane.
    static float ground(float x, float z) { return 0.5f * x + 0.25f * z; }

    OrvelEngine::OvScene& scene() { return *m_scene; }

private:
    rktest::OgreRootOnly m_root;
    Ogre::DefaultHardwareBufferManager m_buffers;
    Ogre::OvOgrePlugin m_plugin;
    rktest::ScratchDir m_data;
    std::unique_ptr<OrvelEngine::OvScene> m_scene;
};

/// The first section of a decal's mesh, read back.
struct DecalVertices {
    explicit DecalVertices(CManualObject& mesh);

    std::vector<Ogre::Vector3> positions;
    std::vector<Ogre::Vector2> uvs;
    std::vector<Ogre::uint32> indices;

    std::size_t triangles() const { return indices.size() / 3; }
    /// The unnormalised normal of a triangle (its winding taken as the front).
    Ogre::Vector3 normal(std::size_t triangle) const;
};

} // namespace objecttest
