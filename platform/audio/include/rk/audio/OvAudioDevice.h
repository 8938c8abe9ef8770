#pragma once
// The audio device: plays every sound and every piece of music of the engine.

#include <rk/os/Export.h>

#include <OgrePrerequisites.h>
#include <OgreVector.h>

#include <memory>

namespace OrvelEngine {

/// Plays positional sounds, one-shot sounds and music over OpenAL. Owned by the application, which calls
/// `initialize` after the render device and `finalize` before deleting it; scenes and the other engine
/// objects borrow it. Host thread only: every call, including `update`, comes from the thread that
/// drives the frames.
///
/// Sound files are WAV or Ogg Vorbis. A name is looked up in Ogre's resource groups first (any group)
/// and then as a plain path.
///
/// Identifiers, all `int`:
/// - a sound id names a loaded file; negative means the file did not load.
/// - a play handle names one playing sound or piece of music; 0 or below means nothing plays. Handles
///   are never reused, so a handle whose sound has ended is simply inactive, and every operation on it
///   does nothing.
///
/// Sources: the device holds a bounded pool of voices (the first argument of `initialize`). When
/// every voice is busy, a new sound takes the voice of the oldest non-looping sound whose priority is
/// not higher than its own; music counts as higher than any sound. When there is no such voice the new
/// sound does not play and the call reports nothing playing. Looping sounds are never taken.
///
/// Distances are world units. A placed sound plays at full volume up to its minimum distance and fades
/// linearly to silence at its maximum distance.
///
/// Without a sound card the device writes one line to Ogre's log (standard error when there is no
/// log), stays silent and reports "nothing plays" from every call; the program runs on.
class RK_EXPORT OvAudioDevice {
public:
    OvAudioDevice();
    /// Finalizes when the owner has not.
    virtual ~OvAudioDevice();
    OvAudioDevice(const OvAudioDevice&) = delete;
    OvAudioDevice& operator=(const OvAudioDevice&) = delete;

    /// Opens the system's default output. `voiceCount` bounds the sounds that play at once (0 or below
    /// takes 32); `streamMusic` decodes music piece by piece while it plays instead of whole at its
    /// start. False when no output could be opened: the device then runs silently.
    bool initialize(int voiceCount, bool streamMusic);
    /// As above on the output of that name; an empty name is the default output.
    bool initialize(int voiceCount, bool streamMusic, const Ogre::String& outputName);
    /// Opens no sound card: the mix, stereo at `sampleRate` frames a second, is only made by
    /// `renderMix`. For tests and offline rendering. False when the library lacks loopback output.
    bool initializeOffline(int voiceCount, bool streamMusic, int sampleRate);
    /// Renders the next `frameCount` frames of an offline device's mix into `stereoFrames`, left and
    /// right interleaved as floats in -1..1 (2 × frameCount values). Playing time advances by the
    /// frames rendered. False, with nothing written, on a device that is not offline.
    bool renderMix(float* stereoFrames, int frameCount);
    /// Stops everything, frees the sounds and closes the output. A second call does nothing; the device
    /// may be initialized again.
    void finalize();

    /// Where the listener stands, in world coordinates.
    void setListenerPosition(const Ogre::Vector3& position);
    /// Which way the listener looks and which way is up; zero vectors are ignored.
    void setListenerOrientation(const Ogre::Vector3& direction, const Ogre::Vector3& up);
    /// Once a frame, `seconds` since the last: refills streamed music, restarts looping sounds after
    /// their pause, and frees the voices of sounds that have ended.
    void update(float seconds);

    /// Loads a file once and returns its sound id; loading the same file again returns the same id.
    /// `positional` mixes the file down to one channel so that it can be placed in the world; otherwise
    /// its channels play as recorded, unplaced. Negative when the file is missing, corrupt or not WAV
    /// or Ogg Vorbis, or the device is silent. A file that did not load is looked for again on the next
    /// call, so that sounds of packages added later are found. A file that is there but does not decode, or
    /// ends before its length (what it holds then plays), leaves one log line for its name.
    int loadSoundFromFile(const Ogre::String& fileName, bool positional);
    /// Plays a loaded sound and returns its play handle. `relative` places it relative to the listener
    /// instead of in the world; `position` (x, y, z, null: the origin) and `velocity` (null: at rest)
    /// are three floats each. A minimum and maximum distance of 0 take 1 and 50 until `setSoundAtten`.
    /// 0 when nothing plays (unknown id, no free voice, silent device).
    int playSound(int soundId, bool loop, bool relative, float minDistance, float maxDistance, const float* position,
                  const float* velocity, int priority);
    /// Loads and plays a file in one call and keeps no handle for the caller; a sound that does not
    /// loop frees its voice when it ends. `positional` places it at (x, y, z) with the distances given;
    /// otherwise it plays at the listener at full volume. False when nothing plays.
    bool playSoundDirect(const Ogre::String& fileName, bool loop, bool positional, float minDistance, float maxDistance,
                         float x, float y, float z, int priority);
    /// Stops a sound or music and frees its voice. Nothing for an inactive handle.
    void stopSound(int handle);
    /// Moves a placed sound; `position` is three floats.
    void setSoundPosition(int handle, const float* position);
    /// `attenuate` false plays the sound at the same volume at any distance; otherwise it fades from
    /// `minDistance` to `maxDistance` (a maximum not above the minimum fades over one unit).
    void setSoundAtten(int handle, bool attenuate, float minDistance, float maxDistance);
    /// The pause, in seconds, that a looping sound leaves between its repetitions: each pause is drawn
    /// between `minSeconds` and `maxSeconds`. Both 0, the default, loop without a gap.
    void setSoundInterim(int handle, float minSeconds, float maxSeconds);
    /// The pause range set last; both 0 for an inactive handle.
    void getSoundInterim(int handle, float& minSeconds, float& maxSeconds);

    /// The handle of the sound of that file started last that still plays, −1 when none plays.
    int getIdFromStrFile(const Ogre::String& fileName);
    /// Whether the sound or music of a handle still plays (a looping sound in its pause counts).
    bool IsActive(int handle);

    /// Plays music at the listener and returns its handle, 0 when nothing plays. `exclusive` stops all
    /// other music first.
    int playMusic(const Ogre::String& fileName, bool loop, bool exclusive);
    /// Stops the music of a handle. Nothing for an inactive handle.
    void stopMusic(int handle);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace OrvelEngine
