/*
 * Plays and stops the sounds of a cut-scene at their frames. Actions are gathered first, and
 * updateTimePosition sweeps them against a mark, passing each one that falls due to generateSnd.
 * That method talks to the audio device of the scene, and does nothing without one.
 */
#include "OrvelEngine/scenario/SndGenerator.h"

#include "OrvelEngine/scene/OvScene.h"

#include "TrackBounds.h"

#include <rk/audio/OvAudioDevice.h>

namespace OrvelEngine {
namespace {

/// What the audio device is told of every scenario sound: positional, of the scene's sound kind.
constexpr bool kPositional = true;
constexpr int kSceneSoundKind = 2;
constexpr int kNoSound = -1;

} // namespace

// Forgets the actions and the mark together, so new actions start with a fresh sweep. The audio
// device is not called here.
void SndGenerator::reset() {
    m_actions.clear();
    m_mark.reset();
}

void SndGenerator::addSndAction(unsigned int frame, String waveFile, const Ogre::Vector3& position, float minDistance,
                                float maxDistance, bool loop, bool stop) {
    // The position and both distances must be within bounds, for a stop action too, although
    // stopping uses only the file name.
    if (!trackbounds::isPosition(position) || !data::isWithin(data::Meaning::Length, minDistance) ||
        !data::isWithin(data::Meaning::Length, maxDistance))
        return;
    m_actions.append({frame, std::move(waveFile), position, minDistance, maxDistance, loop, stop});
}

void SndGenerator::updateTimePosition(float, float time, bool) {
    updateActionTrack(time);
}

void SndGenerator::updateActionTrack(float time) {
    sweepEvents(m_actions, m_mark, time, [this](const SndAction& action) {
        generateSnd(action.waveFile, action.position, action.minDistance, action.maxDistance, action.loop, action.stop);
    });
}

void SndGenerator::generateSnd(String waveFile, const Ogre::Vector3& position, float minDistance, float maxDistance,
                               bool loop, bool stop) {
    // The device is fetched anew for each action and not stored, so a change of scene or device
    // needs no update here.
    OvAudioDevice* audio = m_scene ? m_scene->getAudioDevice() : nullptr;
    if (!audio)
        return;
    if (stop) {
        const int id = audio->getIdFromStrFile(waveFile);
        // Only a sound that the device knows and that is still active is stopped; a stop for a
        // sound that has already ended does nothing.
        if (id != kNoSound && audio->IsActive(id))
            audio->stopSound(id);
        // A stop action ends here, so its loop flag and distances have no effect.
        return;
    }
    audio->playSoundDirect(waveFile, loop, kPositional, minDistance, maxDistance, position.x, position.y, position.z,
                           kSceneSoundKind);
}

} // namespace OrvelEngine
