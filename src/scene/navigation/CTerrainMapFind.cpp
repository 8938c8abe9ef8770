/*
 * Answers walking, flying and road questions about a cell from the flag byte the terrain grid
 * keeps for it. They all go through queryFlag, and where that fails, as it does without a grid
 * manager, the answer is no.
 */
#include "OrvelEngine/scene/navigation/CTerrainMapFind.h"

#include "WalkRules.h"

#include <rk/terrain/OvTerrainGridManager.h>

namespace OrvelEngine {

CTerrainMapFind::CTerrainMapFind(Ogre::OvTerrainGridManager* gridManager) : m_gridManager(gridManager) {}

bool CTerrainMapFind::CanWalk(int x, int y) {
    unsigned char flag = 0;
    return queryFlag(x, y, flag) && walker::cellWalkable(flag);
}

bool CTerrainMapFind::CanFlyOver(int x, int y) {
    unsigned char flag = 0;
    return queryFlag(x, y, flag) && (flag & kBlockFlyBit) == 0;
}

bool CTerrainMapFind::IsRoad(int x, int y) {
    unsigned char flag = 0;
    return queryFlag(x, y, flag) && walker::cellIsRoad(flag);
}

// Only stores the numbers; the grid manager's own size is not changed.
void CTerrainMapFind::setSize(int width, int height) {
    m_width = width;
    m_height = height;
}

bool CTerrainMapFind::queryFlag(int x, int y, unsigned char& flag) const {
    return m_gridManager && m_gridManager->queryFlag(x, y, flag, /*allBits=*/true);
}

} // namespace OrvelEngine
