#pragma once
// The cut-scene's sound track: positioned sounds started or stopped on their frames.

#include "OrvelEngine/scenario/KeyTrack.h"

namespace OrvelEngine {

class OvScene;

/// Starts a positioned sound through the scene's audio device when the play time passes its frame, or stops the
/// one playing from that file. What it starts is left to the audio device: a looping sound plays on after the
/// cut-scene unless a later stop action ends it. The scene is borrowed. Host thread only.
class OV_EXPORT SndGenerator {
public:
    struct SndAction {
        unsigned int frame = 0;
        String waveFile;
        Ogre::Vector3 position;
        float minDistance = 0.0f;
        float maxDistance = 0.0f;
        bool loop = false;
        bool stop = false;
    };

    explicit SndGenerator(OvScene* scene) : m_scene(scene) {}

    void setScene(OvScene* scene) { m_scene = scene; }
    /// Forgets the actions; sounds already playing go on.
    void reset();
    /// Appends an action; several at one frame all play. Nothing for a position beyond the world or a distance that
    /// is negative or beyond it.
    void addSndAction(unsigned int frame, String waveFile, const Ogre::Vector3& position, float minDistance,
                      float maxDistance, bool loop, bool stop);
    /// Plays the play time (seconds); the others are not read.
    void updateTimePosition(float delta, float time, bool clamp);
    /// Fires the actions whose frames the play time passed since the last call (both ends included).
    void updateActionTrack(float time);

protected:
    void generateSnd(String waveFile, const Ogre::Vector3& position, float minDistance, float maxDistance, bool loop,
                     bool stop);

private:
    OvScene* m_scene;
    KeyTrack<SndAction> m_actions;
    SweepMark m_mark;
};

} // namespace OrvelEngine
