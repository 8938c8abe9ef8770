/*
 * Converts between scenario time in seconds and whole frame numbers, and keeps both within the
 * longest scenario. The conversions to frames share one truncation, so the same time gives the
 * same frame wherever it is asked.
 */
#include "OrvelEngine/scenario/ScenarioTime.h"

#include <algorithm>
#include <cmath>

namespace OrvelEngine {

unsigned int truncateToFrame(double frames) {
    if (!(frames > 0.0)) // also NaN
        return 0;
    // The bound is tested before the cast, because converting a double too large for an unsigned
    // int is undefined.
    if (frames >= static_cast<double>(kLastScenarioFrame))
        return kLastScenarioFrame;
    return static_cast<unsigned int>(frames);
}

float boundScenarioTime(float time) {
    // std::clamp would hand NaN back unchanged, since its comparisons with NaN are false.
    if (std::isnan(time))
        return 0.0f;
    return std::clamp(time, -kLongestScenarioTime, kLongestScenarioTime);
}

unsigned int timePositionToFramePosition(float time) {
    // The fraction is dropped, not rounded: 29.7 frames give frame 29, and a negative time gives
    // frame 0.
    return truncateToFrame(static_cast<double>(time) * kScenarioFramesPerSecond);
}

float framePositionToTimePosition(unsigned int frame) {
    return static_cast<float>(frame) * kScenarioFrameTime;
}

void getSweptFramePosByTimePos(float fromTime, float toTime, unsigned int& fromFrame, unsigned int& toFrame) {
    fromFrame = timePositionToFramePosition(fromTime);
    toFrame = timePositionToFramePosition(toTime);
}

} // namespace OrvelEngine
