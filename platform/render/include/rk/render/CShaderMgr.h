#pragma once

#include <rk/os/Export.h>
#include <rk/render/RkInstance.h>

/// Lighting values the drawing shares. Made and owned by RkRender; host thread only.
class RK_EXPORT CShaderMgr : public RkInstance<CShaderMgr> {
public:
    /// The light factor of characters; 1 is plain lighting.
    float GetCharacterLightFactor() const { return m_characterLightFactor; }
    void SetCharacterLightFactor(float factor) { m_characterLightFactor = factor; }
    /// Height of the ocean surface in world units; moves the drawn ocean.
    void SetfOceanWaterLevel(float level);
    float GetfOceanWaterLevel() const { return m_oceanLevel; }

private:
    float m_characterLightFactor = 1.0f;
    float m_oceanLevel = 0.0f;
};

template <>
CShaderMgr* RkInstance<CShaderMgr>::s_instance;
