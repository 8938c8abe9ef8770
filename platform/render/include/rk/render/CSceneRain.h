#pragma once

#include <rk/os/Export.h>
#include <rk/render/RkInstance.h>

#include <OgrePrerequisites.h>
#include <OgreVector.h>

#include <memory>
#include <vector>

namespace rkrender {
struct SceneDrawable;
}

/// Rain: falling streaks in a cylinder around a position. Made and owned by RkRender; host
/// thread only.
class RK_EXPORT CSceneRain : public RkInstance<CSceneRain> {
public:
    /// Height of the falling column above the position and the fall per Update, in world units.
    static constexpr float kColumnHeight = 20.0f;
    static constexpr float kFallPerUpdate = 0.8f;
    static constexpr float kStreakLength = 0.6f;
    /// Streaks at density 1.
    static constexpr int kMaxStreaks = 2000;

    CSceneRain();
    ~CSceneRain();

    void SetPosition(const Ogre::Vector3& position) { m_position = position; }
    void SetRadius(float radius) { m_radius = radius; }
    /// 0 to 1, the share of kMaxStreaks that fall.
    void SetDensity(float density) { m_density = density; }
    const Ogre::Vector3& GetPosition() const { return m_position; }
    float GetRadius() const { return m_radius; }
    float GetDensity() const { return m_density; }

    /// Shows the rain and lets it fall one step.
    void Update();
    /// False hides the rain.
    void SetActive(bool active);
    bool IsActive() const { return m_active; }

    void _dropScene();

private:
    void rebuild();

    Ogre::Vector3 m_position = Ogre::Vector3::ZERO;
    float m_radius = 0;
    float m_density = 0;
    bool m_active = false;
    std::vector<Ogre::Vector3> m_drops; ///< offsets from the position
    std::unique_ptr<rkrender::SceneDrawable> m_streaks;
};

template <>
CSceneRain* RkInstance<CSceneRain>::s_instance;
