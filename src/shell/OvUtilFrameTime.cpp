#include "OrvelEngine/shell/OvUtil.h"

#include <algorithm>
#include <deque>

namespace OrvelEngine {
namespace {

/// Longest frame time that enters the average, in seconds: one stall must not swamp it.
constexpr float kMaxFrameTime = 0.2f;

constexpr int kMaxRemovedPerCall = 2;

struct FrameTimeHistory {
    std::deque<float> times;
    float sum = 0.0f;
};

} // namespace

float OvUtil_FrameTimeSmooth(int windowLength, float frameTime) {
    static FrameTimeHistory history;
    const std::size_t window = static_cast<std::size_t>(std::max(windowLength, 1));
    const float clamped = std::min(frameTime, kMaxFrameTime);
    history.times.push_back(clamped);
    history.sum += clamped;
    // At most two entries go a call: the one this call pushed out and, after the window was made
    // shorter, one more, so the history shrinks one entry a call down to the new length.
    for (int removed = 0; removed < kMaxRemovedPerCall && history.times.size() > window; ++removed) {
        history.sum -= history.times.front();
        history.times.pop_front();
    }
    return history.sum / static_cast<float>(history.times.size());
}

} // namespace OrvelEngine
