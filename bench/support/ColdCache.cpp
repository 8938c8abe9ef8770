#include "ColdCache.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace rkbench {
namespace {

/// Twice the last level where the system tells its size, and never less than 64 MB.
std::size_t evictionBytes() {
    constexpr std::size_t kLeast = std::size_t{64} << 20;
    const long lastLevel = sysconf(_SC_LEVEL3_CACHE_SIZE);
    return std::max(kLeast, lastLevel > 0 ? 2 * static_cast<std::size_t>(lastLevel) : std::size_t{0});
}

} // namespace

void evictCaches() {
    static std::vector<unsigned char> buffer(evictionBytes());
    constexpr std::size_t kLine = 64;
    unsigned long sum = 0;
    for (std::size_t i = 0; i < buffer.size(); i += kLine) {
        buffer[i] = static_cast<unsigned char>(buffer[i] + 1);
        sum += buffer[i];
    }
    benchmark::DoNotOptimize(sum);
}

} // namespace rkbench
