/*
 * Writes sine tones to disk and measures what the device mixes from them. Levels are root mean
 * squares per channel, so a tone's phase hardly matters. Calling render alone draws audio without
 * a device update, while play alternates the two and reports its last step only.
 */
#include "MixFixture.h"

#include <sndfile.h>

#include <cmath>
#include <numbers>

namespace rktest {
namespace {

// A sine of this amplitude has a level of about 0.35 at full volume, far above kHeard.
constexpr double kToneAmplitude = 0.5;
constexpr double kUpdateStep = 0.05;

} // namespace

std::string writeTone(const ScratchDir& dir, const std::string& name, double seconds, double frequency, int channels) {
    const std::string path = (dir.path() / name).string();
    // The length test comes first because the subtraction would wrap round for names under four
    // characters.
    const bool ogg = name.size() > 4 && name.substr(name.size() - 4) == ".ogg";
    SF_INFO info{};
    info.samplerate = kMixRate;
    info.channels = channels;
    info.format = ogg ? (SF_FORMAT_OGG | SF_FORMAT_VORBIS) : (SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
    const auto frames = static_cast<std::size_t>(seconds * kMixRate);
    std::vector<float> samples(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kMixRate;
        // Channels are interleaved and carry the same wave: frame 3 of a stereo tone fills samples
        // 6 and 7.
        for (int c = 0; c < channels; ++c) {
            samples[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] =
                static_cast<float>(kToneAmplitude * std::sin(2.0 * std::numbers::pi * frequency * t));
        }
    }
    sf_writef_float(file, samples.data(), static_cast<sf_count_t>(frames));
    // Closing completes the file, so it has to happen before the path is handed out for loading.
    sf_close(file);
    return path;
}

ChannelLevels MixTest::render(double seconds) {
    // Must come to at least one frame, because the sums are divided by it; 0.05 seconds gives
    // 2205.
    const int frames = static_cast<int>(seconds * kMixRate);
    std::vector<float> mix(static_cast<std::size_t>(frames) * 2);
    EXPECT_TRUE(device.renderMix(mix.data(), frames));
    double left = 0.0;
    double right = 0.0;
    for (int i = 0; i < frames; ++i) {
        left += mix[static_cast<std::size_t>(i) * 2] * mix[static_cast<std::size_t>(i) * 2];
        right += mix[static_cast<std::size_t>(i) * 2 + 1] * mix[static_cast<std::size_t>(i) * 2 + 1];
    }
    return {std::sqrt(left / frames), std::sqrt(right / frames)};
}

ChannelLevels MixTest::play(double seconds) {
    ChannelLevels last;
    // The small slack absorbs rounding in the repeated sum, which could otherwise add a step. A
    // length between steps is rounded up: 0.12 seconds plays three.
    for (double played = 0.0; played < seconds - 1e-9; played += kUpdateStep) {
        last = render(kUpdateStep);
        device.update(static_cast<float>(kUpdateStep));
    }
    return last;
}

} // namespace rktest
