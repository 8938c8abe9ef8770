/*
 * Answers for a map without data: cells can be walked and flown over, none is a road, and the size
 * is zero.
 */
#include "OrvelEngine/scene/navigation/OvMapInterface.h"

namespace OrvelEngine {

OvMapInterface::~OvMapInterface() = default;

bool OvMapInterface::CanWalk(int, int) {
    return true;
}

bool OvMapInterface::CanFlyOver(int, int) {
    return true;
}

bool OvMapInterface::IsRoad(int, int) {
    return false;
}

int OvMapInterface::GetWidth() {
    return 0;
}

int OvMapInterface::GetHeight() {
    return 0;
}

} // namespace OrvelEngine
