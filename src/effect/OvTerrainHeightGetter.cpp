/*
 * Answers height queries for effects from the scene's terrain and water, raised by a fixed offset,
 * and still gives usable values without a scene.
 */
#include "OrvelEngine/effect/OvTerrainHeightGetter.h"

#include "OrvelEngine/scene/OvScene.h"

#include <algorithm>

namespace OrvelEngine {

float OvTerrainHeightGetter::GetTerrainHeight(float x, float z) const {
    return (m_scene ? m_scene->getTerrainHeight(x, z, /*exact=*/false) : 0.0f) + m_offset;
}

float OvTerrainHeightGetter::GetTerrainAndWaterHeight(float x, float z) const {
    if (!m_scene)
        return m_offset;
    return std::max(m_scene->getWaterHeight(x, z), m_scene->getTerrainHeight(x, z, /*exact=*/false)) + m_offset;
}

// Never returns zero or less, so callers can divide by it or step with it.
float OvTerrainHeightGetter::GetGridSize() const {
    const float size = m_scene ? m_scene->getTerrainGridSize() : 0.0f;
    return size > 0.0f ? size : 1.0f;
}

} // namespace OrvelEngine
