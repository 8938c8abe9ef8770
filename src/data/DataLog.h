#pragma once
// One place where the data layer reports bad input.

#include "OrvelEngine/OvPrerequisites.h"

namespace OrvelEngine::data {

/// Writes "<file>: <reason>" as one line of Ogre's log, when that log exists. Host thread only:
/// Ogre's log has no lock. `critical` lines are the ones the debug console forwards.
void logDataProblem(const String& file, const String& reason, bool critical = true);

} // namespace OrvelEngine::data
