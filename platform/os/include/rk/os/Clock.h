#pragma once
// The system's tick count.

#include "rk/os/Export.h"

#include <cstdint>

namespace rk::os {

/// Milliseconds of a monotonic clock since an unspecified start; it never goes back and does not
/// wrap in practice. Any thread.
RK_EXPORT std::uint64_t tickCount();

} // namespace rk::os
