#pragma once
// The kind of object that the group resource manager holds for each group file extension.

#include "OrvelEngine/OvPrerequisites.h"

namespace OrvelEngine {

/// A reader and writer of one group file format, held by the group resource manager under its extension.
class OV_EXPORT OvGroupResourceSerializer {
public:
    virtual ~OvGroupResourceSerializer() = default;
};

} // namespace OrvelEngine
