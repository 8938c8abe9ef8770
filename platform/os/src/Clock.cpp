/*
 * Counts whole milliseconds of steady_clock, rounded down, so setting the wall clock does not move
 * it.
 */
#include "rk/os/Clock.h"

#include <chrono>

namespace rk::os {

std::uint64_t tickCount() {
    const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
}

} // namespace rk::os
