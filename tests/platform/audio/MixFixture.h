#pragma once
// An offline audio device whose mix the tests render and measure, and the test sounds they play.

#include <rk/audio/OvAudioDevice.h>

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rktest {

constexpr int kMixRate = 44100;
/// Louder than the dither and rounding of a silent mix, far quieter than a tone at full volume.
constexpr double kHeard = 0.02;
constexpr double kSilent = 1e-4;

struct ChannelLevels {
    double left = 0.0;
    double right = 0.0;
    double both() const { return (left + right) / 2.0; }
};

/// Writes a sine tone with libsndfile: WAV (16-bit) unless the name ends in ".ogg" (Vorbis).
std::string writeTone(const ScratchDir& dir, const std::string& name, double seconds, double frequency = 440.0,
                      int channels = 1);

class MixTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(device.initializeOffline(kVoices, /*streamMusic=*/true, kMixRate)); }

    /// Renders `seconds` of the mix, calling `update` every 50 ms as a frame loop would, and returns
    /// the levels of the last 50 ms.
    ChannelLevels play(double seconds);
    /// The levels of one rendered stretch.
    ChannelLevels render(double seconds);

    static constexpr int kVoices = 8;
    ScratchDir scratch;
    OrvelEngine::OvAudioDevice device;
};

} // namespace rktest
