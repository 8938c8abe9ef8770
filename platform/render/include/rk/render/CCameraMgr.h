#pragma once

#include <rk/os/Export.h>
#include <rk/render/RkInstance.h>

#include <OgrePrerequisites.h>
#include <OgreRay.h>
#include <OgreVector.h>

#include <vector>

class SceneInst;

/// Terrain heights for picking, given by whoever owns the terrain.
class RK_EXPORT IRkTerrainPick {
public:
    virtual ~IRkTerrainPick() = default;
    /// False where there is no terrain.
    virtual bool getTerrainHeightAt(float x, float z, float& height) const = 0;
};

/// Culls and picks against the camera that RkRender was given: spheres against the view,
/// rays against the terrain, scene objects, game objects and avatars. Distances are world
/// units; screen points are pixels of the camera's viewport. Made and owned by RkRender;
/// host thread only.
class RK_EXPORT CCameraMgr : public RkInstance<CCameraMgr> {
public:
    static constexpr float kNoHitDistance = 10000.0f;
    /// Step and reach of the terrain ray march.
    static constexpr float kTerrainPickStep = 0.25f;
    static constexpr float kTerrainPickRange = 1000.0f;

    /// Borrowed; null picks nothing and culls nothing.
    void SetTerrain(const IRkTerrainPick* terrain) { m_terrain = terrain; }

    /// True when the sphere lies wholly outside the camera's view (nothing is culled without a camera).
    bool IsCullingOut(const Ogre::Vector3& centre, float radius) const;

    /// Scene objects (models without owner) whose bounds the ray meets between `origin` and the camera, or
    /// within the camera's near-clip distance behind it.
    const std::vector<SceneInst*>& TestRayIntersectSceneObj(const Ogre::Vector3& origin,
                                                            const Ogre::Vector3& direction);

    /// First terrain crossing along the ray; `distance` is kNoHitDistance when none. Every
    /// crossing is kept, nearest first, in GetTerrainPickDistances.
    bool GetTerrainPickByRay(const Ogre::Ray& ray, float& distance);
    const std::vector<float>& GetTerrainPickDistances() const { return m_terrainHits; }

    /// The camera ray through a screen point against a world box.
    bool TestRayIntersectGameObj(float x, float y, const Ogre::Vector3& minimum, const Ogre::Vector3& maximum,
                                 float& distance) const;
    /// The camera ray through a screen point against an avatar's box: centred at `position` +
    /// `offset`, with half extents `halfSize`. `renderId` names the avatar and does not change the test.
    bool TestRayIntersectAvatar(int renderId, float x, float y, const Ogre::Vector3& halfSize,
                                const Ogre::Vector3& offset, const Ogre::Vector3& position, float& distance) const;

private:
    bool cameraRay(float x, float y, Ogre::Ray& ray) const;
    bool aboveTerrain(const Ogre::Vector3& point, bool& above) const;

    const IRkTerrainPick* m_terrain = nullptr;
    std::vector<SceneInst*> m_sceneHits;
    std::vector<float> m_terrainHits;
};

template <>
CCameraMgr* RkInstance<CCameraMgr>::s_instance;
