#pragma once
// The engine's answer to the effect library's height queries.

#include "OrvelEngine/OvPrerequisites.h"

#include <rk/effects/OrvelEffect.h>

namespace OrvelEngine {

class OvScene;

/// Heights of the scene's terrain (and water) plus an offset; without a scene, or on a scene without terrain,
/// the offset alone. The scene is borrowed. Made by the effect system.
class OV_EXPORT OvTerrainHeightGetter : public OrvelEffect::ITerrainHeightGetter {
public:
    OvTerrainHeightGetter(OvScene* scene, float offset) : m_scene(scene), m_offset(offset) {}

    float GetTerrainHeight(float x, float z) const override;
    /// The water's height where it lies above the ground.
    float GetTerrainAndWaterHeight(float x, float z) const override;
    /// Width of a walk-grid cell; 1 without a terrain.
    float GetGridSize() const override;

    void SetScene(OvScene* scene) { m_scene = scene; }
    OvScene* GetScene() const { return m_scene; }

private:
    OvScene* m_scene;
    float m_offset;
};

} // namespace OrvelEngine
