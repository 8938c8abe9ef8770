/*
 * Stores the ocean level and has the terrain drawing, if there is one, apply it.
 */
#include <rk/render/CShaderMgr.h>

#include <rk/render/CTerrainDraw.h>

RK_DEFINE_INSTANCE(CShaderMgr);

void CShaderMgr::SetfOceanWaterLevel(float level) {
    m_oceanLevel = level;
    if (CTerrainDraw* terrain = CTerrainDraw::Instance())
        terrain->_refresh();
}
