#pragma once
// Cut-scene time: frames at 30 a second.

#include "OrvelEngine/OvPrerequisites.h"

namespace OrvelEngine {

constexpr double kScenarioFramesPerSecond = 30.0;
/// The start of frame 1 in seconds: 1/30 as a float. Frame n starts at n times this.
constexpr float kScenarioFrameTime = 0.033333335f;
/// Marks no frame: nothing fired yet, nothing swept yet.
constexpr unsigned int kNoFrame = 0xFFFFFFFFu;
/// The last frame a time can fall in, so that kNoFrame stays free.
constexpr unsigned int kLastScenarioFrame = kNoFrame - 1;

/// The longest play time, in seconds: the start of the last frame.
constexpr float kLongestScenarioTime = static_cast<float>(kLastScenarioFrame / kScenarioFramesPerSecond);

/// A play time that every track can take: NaN becomes 0, and times beyond the longest (either way) are bounded to
/// it.
OV_EXPORT float boundScenarioTime(float time);

/// The frame a time falls in: time × 30, truncated. A negative or NaN time falls in frame 0, a time beyond the
/// last frame in kLastScenarioFrame, so a sweep over frames is always bounded.
OV_EXPORT unsigned int timePositionToFramePosition(float time);
/// The start of a frame in seconds.
OV_EXPORT float framePositionToTimePosition(unsigned int frame);
/// The frames of two times, as timePositionToFramePosition gives them.
OV_EXPORT void getSweptFramePosByTimePos(float fromTime, float toTime, unsigned int& fromFrame, unsigned int& toFrame);
/// A whole number of frames counted in real arithmetic (a stretched span, a frame count), truncated and bounded
/// like a time's frame.
OV_EXPORT unsigned int truncateToFrame(double frames);

} // namespace OrvelEngine
