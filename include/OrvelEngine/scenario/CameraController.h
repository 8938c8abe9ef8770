#pragma once
// The cut-scene's camera track.

#include "OrvelEngine/scenario/KeyTrack.h"

#include <OgreMemoryAllocatorConfig.h>

#include <utility>
#include <vector>

namespace Ogre {
class Camera;
}

namespace OrvelEngine {

/// Moves the host's camera through a cut-scene: saves the camera's own clip distances, field of view, position and
/// direction when it takes the camera, drives it from the camera moves, field-of-view changes and scene barriers of
/// the key frames, and gives it back once. Positions and directions are smoothed over a window of one second; a
/// barrier or a blink move cuts instead. Angles in degrees. A value outside its meaning (a position beyond the world,
/// a direction of no length, a field of view outside (0, 180) degrees; 0 stands for none) is not taken, and a blend
/// that comes out of range is not handed to the camera. Owned by its scenario; the camera is borrowed. Host thread
/// only.
class OV_EXPORT CameraController : public Ogre::SceneCtlAllocatedObject {
public:
    enum BOUNDRET { BR_BEFORE = 0, BR_AFTER = 1, BR_BETWEEN = 2, BR_BARRIER = 3, BR_NONE = 4 };

    /// The camera may be null; one that is not is saved as setControlledCamera does.
    explicit CameraController(Ogre::Camera* camera);
    /// Gives the camera back when a cut-scene moved it and nothing gave it back yet.
    ~CameraController();
    CameraController(const CameraController&) = delete;
    CameraController& operator=(const CameraController&) = delete;

    /// Takes the camera (null lets go of it) and saves its state; the next restoreToOrigin gives it back.
    void setControlledCamera(Ogre::Camera* camera);
    Ogre::Camera* getControlledCamera() const { return m_camera; }
    /// Gives the camera its saved state, once for each time it was taken; nothing without a camera.
    void restoreToOrigin();

    /// The start placement: position, direction, roll and field of view.
    void initializeCamera(const Ogre::Vector3& position, const Ogre::Vector3& direction, float roll, float fovy);
    /// The start placement, with the roll in all three components of `roll`.
    void getInitializeCameraData(Ogre::Vector3& position, Ogre::Vector3& direction, Ogre::Vector3& roll,
                                 float& fovy) const;

    /// At the start of each action: places the camera at a complete start placement, and empties the script.
    void reset();

    /// The first state given for a frame wins; a barrier frame is listed once.
    void addPosState(unsigned int frame, const Ogre::Vector3& position);
    void addDirState(unsigned int frame, const Ogre::Vector3& direction);
    void addRotState(unsigned int frame, float roll);
    void addFovyState(unsigned int frame, float fovy);
    void addBlinkState(unsigned int frame, bool blink);
    void addBarrierState(unsigned int frame);

    /// Places the camera for the play time (seconds). The delta and the clamp flag are not read.
    void updateTimePosition(float delta, float time, bool clamp);

protected:
    /// Whether a barrier lies inside the camera move under way at `time`; its time when it does.
    std::pair<bool, float> _isNearBarrier(float time) const;
    /// The first barrier frame between two frames (both included).
    std::pair<bool, unsigned int> _isBarrierBetween(unsigned int a, unsigned int b) const;
    BOUNDRET _getInterpolatedPos(float time, Ogre::Vector3& position) const;
    BOUNDRET _getInterpolatedDir(float time, Ogre::Vector3& direction) const;
    BOUNDRET _getInterpolatedRotate(float time, float& roll) const;
    BOUNDRET _getInterpolatedFovy(float time, float& fovy) const;
    /// Whether a blink move governs `time`, with the place it cuts to. The last argument is not written.
    BOUNDRET _getInterpolatedBlink(float time, bool& blink, Ogre::Vector3& position, Ogre::Vector3& direction,
                                   Ogre::Vector3& unused) const;

private:
    std::optional<unsigned int> barrierIn(unsigned int a, unsigned int b) const;
    /// _getInterpolatedBlink, telling whether a camera move at the blink's index gave the place to cut to.
    BOUNDRET blinkAt(float time, bool& blink, Ogre::Vector3& position, Ogre::Vector3& direction, bool& supplied) const;

    Ogre::Camera* m_camera = nullptr;
    /// Whether the saved state is still to be given back, and whether a cut-scene moved the camera since it was saved.
    bool m_saved = false;
    bool m_driven = false;
    float m_savedNearClip = 0.0f;
    float m_savedFarClip = 0.0f;
    float m_savedFovy = 0.0f;
    Ogre::Vector3 m_savedPosition = Ogre::Vector3::ZERO;
    Ogre::Vector3 m_savedDirection = Ogre::Vector3::NEGATIVE_UNIT_Z;

    Ogre::Vector3 m_startPosition{-100.0f, -100.0f, -100.0f};
    Ogre::Vector3 m_startDirection{0.0f, 0.0f, 0.0f};
    float m_startRoll = 0.0f;
    float m_startFovy = 0.0f;

    Ogre::Vector3 m_lastPosition{-1.0f, -1.0f, -1.0f};
    Ogre::Vector3 m_lastDirection{-1.0f, -1.0f, -1.0f};
    float m_lastRoll = 0.0f;

    KeyTrack<KeyState<Ogre::Vector3>> m_positions;
    KeyTrack<KeyState<Ogre::Vector3>> m_directions;
    KeyTrack<KeyState<float>> m_rolls;
    KeyTrack<KeyState<float>> m_fovys;
    std::vector<unsigned int> m_barriers;
    KeyTrack<KeyState<bool>> m_blinks;
};

} // namespace OrvelEngine
