/*
 * Defines the defaulted destructor of PathManager outside its class.
 */
#include "OrvelEngine/scene/navigation/PathManager.h"

namespace OrvelEngine {

PathManager::~PathManager() = default;

} // namespace OrvelEngine
