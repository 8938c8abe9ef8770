// The village's sounds, synthesised: footsteps on ground and in water, a sword swing, a hit, a chest
// opening, rain and wind loops and a short music loop.
#include "Generator.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr int kWav = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
constexpr int kOgg = SF_FORMAT_OGG | SF_FORMAT_VORBIS;

/// Interleaved samples in -1..1.
struct Clip {
    int channels = 1;
    std::vector<float> samples;
};

/// Fixed seed: the content is the same on every build.
std::minstd_rand& noiseSource() {
    static std::minstd_rand random(20240917);
    return random;
}

double noise() {
    return std::uniform_real_distribution<double>(-1.0, 1.0)(noiseSource());
}

/// A mono clip of `seconds` whose sample at time t is `voice(t)`.
Clip synthesise(double seconds, const std::function<double(double)>& voice) {
    Clip clip;
    clip.samples.resize(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        clip.samples[i] = static_cast<float>(voice(static_cast<double>(i) / kRate));
    }
    return clip;
}

/// One-pole low-pass of the given cut-off, in Hz.
class LowPass {
public:
    explicit LowPass(double cutoff) : m_k(1.0 - std::exp(-kTwoPi * cutoff / kRate)) {}
    double operator()(double in) { return m_state += m_k * (in - m_state); }

private:
    double m_k;
    double m_state = 0.0;
};

/// Scales the clip so that its loudest sample has the given peak.
void normalise(Clip& clip, float peak) {
    float loudest = 0.0f;
    for (float s : clip.samples) {
        loudest = std::max(loudest, std::abs(s));
    }
    if (loudest > 0.0f) {
        for (float& s : clip.samples) {
            s *= peak / loudest;
        }
    }
}

void save(const std::filesystem::path& path, const Clip& clip, int format) {
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = clip.channels;
    info.format = format;
    SNDFILE* file = sf_open(path.string().c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        throw std::runtime_error("cannot write " + path.string() + ": " + sf_strerror(nullptr));
    }
    const auto frames = static_cast<sf_count_t>(clip.samples.size() / static_cast<std::size_t>(clip.channels));
    const sf_count_t written = sf_writef_float(file, clip.samples.data(), frames);
    sf_close(file);
    if (written != frames) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

/// A footfall: a dull thud of filtered noise; in water a brighter splash with a rising bubble.
Clip footstep(double pitch, bool water) {
    LowPass body(water ? 2400.0 : 700.0 * pitch);
    Clip clip = synthesise(0.22, [&](double t) {
        const double envelope = std::exp(-t * (water ? 14.0 : 30.0));
        const double bubble = water ? 0.4 * std::sin(kTwoPi * (300.0 + 900.0 * t) * pitch * t) : 0.0;
        return envelope * (body(noise()) + bubble * std::exp(-t * 20.0));
    });
    normalise(clip, 0.7f);
    return clip;
}

/// Air cut by a blade: noise whose band sweeps up and back as the blade passes.
Clip swordSwing() {
    constexpr double kLength = 0.35;
    double low = 0.0;
    double band = 0.0;
    Clip clip = synthesise(kLength, [&](double t) {
        const double phase = t / kLength;
        const double centre = 400.0 + 2400.0 * std::sin(std::numbers::pi * phase);
        const double f = 2.0 * std::sin(std::numbers::pi * centre / kRate);
        // A state-variable filter: `band` is the band-pass output.
        const double high = noise() - low - 0.3 * band;
        band += f * high;
        low += f * band;
        return std::pow(std::sin(std::numbers::pi * phase), 2.0) * band;
    });
    normalise(clip, 0.8f);
    return clip;
}

/// A blow landing: a falling low thump under a short crack.
Clip hit() {
    double phase = 0.0;
    Clip clip = synthesise(0.3, [&](double t) {
        phase += kTwoPi * (140.0 * std::exp(-t * 12.0) + 50.0) / kRate;
        return std::exp(-t * 14.0) * std::sin(phase) + 0.6 * std::exp(-t * 60.0) * noise();
    });
    normalise(clip, 0.9f);
    return clip;
}

/// A wooden lid: a latch click, a creak that wavers in pitch, and the lid falling back.
Clip chestOpening() {
    double phase = 0.0;
    LowPass creakTone(1800.0);
    LowPass knock(300.0);
    Clip clip = synthesise(1.0, [&](double t) {
        const double latch = t < 0.03 ? noise() * (1.0 - t / 0.03) : 0.0;
        const double creaking = t > 0.08 && t < 0.75 ? std::sin(std::numbers::pi * (t - 0.08) / 0.67) : 0.0;
        phase += kTwoPi * (190.0 + 60.0 * std::sin(kTwoPi * 7.0 * t)) / kRate;
        const double saw = 2.0 * (phase / kTwoPi - std::floor(phase / kTwoPi)) - 1.0;
        const double thud = t > 0.8 ? std::exp(-(t - 0.8) * 25.0) * knock(noise()) * 4.0 : 0.0;
        return latch + 0.5 * creaking * creakTone(saw) + thud;
    });
    normalise(clip, 0.8f);
    return clip;
}

/// Steady rain in stereo: soft hiss with drops scattered over both sides. Loops without a seam.
Clip rainLoop() {
    constexpr double kLength = 4.0;
    Clip clip;
    clip.channels = 2;
    const auto frames = static_cast<std::size_t>(kLength * kRate);
    clip.samples.assign(frames * 2, 0.0f);
    LowPass hiss[2] = {LowPass(3000.0), LowPass(3000.0)};
    for (std::size_t i = 0; i < frames; ++i) {
        for (std::size_t c = 0; c < 2; ++c) {
            clip.samples[i * 2 + c] = static_cast<float>(0.25 * hiss[c](noise()));
        }
    }
    constexpr int kDrops = 600;
    constexpr std::size_t kDropFrames = kRate / 50;
    for (int d = 0; d < kDrops; ++d) {
        const auto start = static_cast<std::size_t>((noise() * 0.5 + 0.5) * static_cast<double>(frames));
        const double pan = noise() * 0.5 + 0.5;
        const double pitch = 2500.0 + 2500.0 * (noise() * 0.5 + 0.5);
        for (std::size_t k = 0; k < kDropFrames; ++k) {
            const double t = static_cast<double>(k) / kRate;
            const double drop = 0.3 * std::exp(-t * 400.0) * std::sin(kTwoPi * pitch * t);
            const std::size_t frame = (start + k) % frames; // drops wrap round: the loop has no seam
            clip.samples[frame * 2] += static_cast<float>(drop * (1.0 - pan));
            clip.samples[frame * 2 + 1] += static_cast<float>(drop * pan);
        }
    }
    normalise(clip, 0.6f);
    return clip;
}

/// Wind: low rumbling noise whose strength swells in whole cycles of the loop, so it loops cleanly.
Clip windLoop() {
    constexpr double kLength = 6.0;
    LowPass rumble(350.0);
    Clip clip = synthesise(kLength, [&](double t) {
        const double gust = 0.6 + 0.4 * std::sin(kTwoPi * 2.0 * t / kLength) * std::sin(kTwoPi * 3.0 * t / kLength);
        return gust * rumble(noise());
    });
    normalise(clip, 0.6f);
    return clip;
}

/// Eight seconds of a pentatonic tune over a slow bass, stereo, at 120 beats a minute.
Clip musicLoop() {
    constexpr double kBeat = 0.5;
    constexpr double kTune[] = {293.66, 329.63, 392.00, 440.00, 392.00, 329.63, 293.66, 246.94,
                                293.66, 392.00, 440.00, 493.88, 440.00, 392.00, 329.63, 293.66};
    constexpr double kBass[] = {73.42, 98.00, 82.41, 73.42};
    constexpr std::size_t kTuneLength = std::size(kTune);
    const Clip mono = synthesise(kBeat * kTuneLength, [&](double t) {
        const auto beat = static_cast<std::size_t>(t / kBeat) % kTuneLength;
        const double inBeat = std::fmod(t, kBeat);
        const double note = std::exp(-inBeat * 5.0) *
                            (std::sin(kTwoPi * kTune[beat] * t) + 0.3 * std::sin(kTwoPi * 2.0 * kTune[beat] * t));
        const double bar = kBass[(beat / 4) % std::size(kBass)];
        return 0.5 * note + 0.35 * std::sin(kTwoPi * bar * t);
    });
    Clip clip;
    clip.channels = 2;
    clip.samples.reserve(mono.samples.size() * 2);
    // A touch of width: the right channel lags by a few milliseconds.
    constexpr std::size_t kLag = kRate / 200;
    for (std::size_t i = 0; i < mono.samples.size(); ++i) {
        clip.samples.push_back(mono.samples[i]);
        clip.samples.push_back(mono.samples[(i + mono.samples.size() - kLag) % mono.samples.size()]);
    }
    normalise(clip, 0.7f);
    return clip;
}

} // namespace

namespace village {

void writeSounds(const std::filesystem::path& dir) {
    const std::filesystem::path sounds = dir / "sounds";
    std::filesystem::create_directories(sounds);
    save(sounds / "step_l.wav", footstep(1.0, /*water=*/false), kWav);
    save(sounds / "step_r.wav", footstep(0.85, /*water=*/false), kWav);
    save(sounds / "water_step_l.wav", footstep(1.0, /*water=*/true), kWav);
    save(sounds / "water_step_r.wav", footstep(0.85, /*water=*/true), kWav);
    save(sounds / "sword_swing.wav", swordSwing(), kWav);
    save(sounds / "hit.wav", hit(), kWav);
    save(sounds / "chest_open.wav", chestOpening(), kWav);
    save(sounds / "rain_loop.ogg", rainLoop(), kOgg);
    save(sounds / "wind_loop.wav", windLoop(), kWav);
    save(sounds / "village_theme.ogg", musicLoop(), kOgg);
}

} // namespace village
