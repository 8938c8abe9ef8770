#pragma once

#include <rk/os/Export.h>
#include <rk/render/RkInstance.h>

#include <OgrePrerequisites.h>

#include <memory>

namespace rkrender {
struct SceneDrawable;
}

/// Draws the ocean: a wide translucent plane at CShaderMgr's ocean level. Made and owned by
/// RkRender; host thread only.
class RK_EXPORT CTerrainDraw : public RkInstance<CTerrainDraw> {
public:
    /// Half the side of the ocean plane, in world units.
    static constexpr float kOceanHalfSize = 5000.0f;

    CTerrainDraw();
    ~CTerrainDraw();

    void SetEnableOcean(bool enable);
    bool IsEnableOcean() const { return m_enabled; }

    /// Puts the plane at the current level in the current scene.
    void _refresh();
    void _dropScene();

private:
    bool m_enabled = false;
    std::unique_ptr<rkrender::SceneDrawable> m_ocean;
};

template <>
CTerrainDraw* RkInstance<CTerrainDraw>::s_instance;
