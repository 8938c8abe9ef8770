#pragma once
// What an audio device holds while its output is open.

#include "VoicePool.h"

#include <rk/audio/OvAudioDevice.h>

#include <AL/alc.h>
#include <AL/alext.h>

#include <map>
#include <random>
#include <utility>

namespace OrvelEngine {

namespace audio {

/// A decoded file, kept until the device is finalized.
struct LoadedSound {
    Ogre::String fileName;
    ALuint buffer = 0;
};

/// Distances a sound fades over until its owner sets its own.
constexpr float kDefaultMinDistance = 1.0f;
constexpr float kDefaultMaxDistance = 50.0f;

/// Writes one line to Ogre's log, or to standard error when there is no log.
void logLine(const Ogre::String& line);

} // namespace audio

struct OvAudioDevice::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    /// Set for a loopback device, whose mix only `renderMix` makes.
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    bool streamMusic = true;
    audio::VoicePool voices;
    std::vector<audio::LoadedSound> sounds;
    std::map<std::pair<Ogre::String, bool>, int> soundIds;
    std::minstd_rand random;

    /// Makes this device's context current. False when there is no output: nothing may play.
    bool ready();
    /// Sets up the context on an opened device. False, with the device closed, on failure.
    bool openContext(const ALCint* attributes, int voiceCount);
    void close();

    /// A voice with a loaded sound on it, not yet started; null when nothing can play.
    audio::Voice* prepareSound(int soundId, bool loop, int priority);
    /// Starts a prepared voice and returns its handle; 0, with the voice freed, when it does not start.
    int play(audio::Voice& voice);
    /// Places a voice in the world or at the listener, and sets the distances it fades over.
    void place(audio::Voice& voice, bool relative, const float* position, const float* velocity);
    void attenuate(audio::Voice& voice, bool enabled, float minDistance, float maxDistance);
    /// Marks a voice as music and plays it at the listener at full volume.
    void placeAsMusic(audio::Voice& voice);
    /// Counts down a looping sound's pause and starts it again when the pause is over.
    void advancePause(audio::Voice& voice, float seconds);
};

} // namespace OrvelEngine
