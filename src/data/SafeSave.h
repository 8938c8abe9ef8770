#pragma once
// Saving that never leaves a half-written file behind.

#include "OrvelEngine/OvPrerequisites.h"

#include <string_view>

namespace OrvelEngine::data {

/// Writes `bytes` to a new temporary file in the target's folder and renames it over `path`, so the
/// old file stays whole until the new one is complete. False, with one log line and no temporary
/// file left, when any write, the close or the rename fails. Backslashes in the path are folder
/// separators. Any thread, for different paths.
bool saveReplacing(const String& path, std::string_view bytes);

} // namespace OrvelEngine::data
