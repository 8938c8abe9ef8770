#pragma once
// The tracks of a placed cast member: an effect or a stage prop shown, moved, turned and scaled by the script.

#include "OrvelEngine/scenario/KeyTrack.h"

#include <OgreMemoryAllocatorConfig.h>

namespace OrvelEngine {

class OvGroup;
class OvSceneEffectExObj;

/// The start placement and the four tracks that effects and stage props share. Visibility follows the flags (hidden
/// before the first), position, orientation and scale blend from the start placement. A value outside its meaning (a
/// position beyond the world, a rotation of no length, a scale outside 1e-4 to 1e4 but 0) is not taken, and a blend
/// that comes out of range is not handed on. Host thread only.
class OV_EXPORT PlacementController : public Ogre::SceneCtlAllocatedObject {
public:
    enum BOUNDRET { BR_BEFORE = 0, BR_AFTER = 1, BR_BETWEEN = 2, BR_NONE = 3 };

    PlacementController() = default;
    virtual ~PlacementController() = default;
    PlacementController(const PlacementController&) = delete;
    PlacementController& operator=(const PlacementController&) = delete;

    /// The first state given for a frame wins. Scales are uniform.
    void addVisibleState(unsigned int frame, bool visible);
    void addPosState(unsigned int frame, const Ogre::Vector3& position);
    void addScaleState(unsigned int frame, float scale);
    void addRotateState(unsigned int frame, const Ogre::Quaternion& orientation);

    /// Places the member at its start placement and empties the script.
    virtual void reset() = 0;
    /// Places the member for the play time (seconds); the delta and the clamp flag are not read.
    virtual void updateTimePosition(float delta, float time, bool clamp) = 0;

protected:
    /// Where the script puts the member at a play time; a part that is not valid is not handed on.
    struct Placement {
        bool visible = false;
        Ogre::Vector3 position;
        float scale = 1.0f;
        Ogre::Quaternion orientation;
        bool positionValid = false;
        bool scaleValid = false;
        bool orientationValid = false;
    };
    Placement placementAt(float time) const;
    void setStart(const Ogre::Vector3& position, const Ogre::Quaternion& orientation, float scale);
    void clearStates();

    BOUNDRET _getInterpolatedVisible(float time, bool& visible) const;
    BOUNDRET _getInterpolatedPos(float time, Ogre::Vector3& position) const;
    BOUNDRET _getInterpolatedScale(float time, float& scale) const;
    BOUNDRET _getInterpolatedRotate(float time, Ogre::Quaternion& orientation) const;

    Ogre::Vector3 m_startPosition{-100.0f, -100.0f, -100.0f};
    Ogre::Quaternion m_startOrientation = Ogre::Quaternion::IDENTITY;
    float m_startScale = 1.0f;

private:
    KeyTrack<KeyState<bool>> m_visible;
    KeyTrack<KeyState<Ogre::Vector3>> m_positions;
    KeyTrack<KeyState<float>> m_scales;
    KeyTrack<KeyState<Ogre::Quaternion>> m_orientations;
};

/// Plays one cut-scene effect: an effect of the effect library placed through its own node. The scene object is
/// borrowed; an effect that the library has ended is left alone.
class OV_EXPORT EfxController : public PlacementController {
public:
    explicit EfxController(OvSceneEffectExObj* effect) : m_effect(effect) {}

    void initializeEfx(const Ogre::Vector3& position, const Ogre::Quaternion& orientation, float scale);
    /// Hands back the start position and orientation; the scale is taken by value and not written.
    void getInitializeEfxData(Ogre::Vector3& position, Ogre::Quaternion& orientation, float scale) const;
    OvSceneEffectExObj* getEffectObj() const { return m_effect; }

    void reset() override;
    void updateTimePosition(float delta, float time, bool clamp) override;

private:
    OvSceneEffectExObj* m_effect;
};

/// Plays one stage prop: a model group of the scene, placed through its scene node. The group is borrowed.
class OV_EXPORT StagePropController : public PlacementController {
public:
    explicit StagePropController(OvGroup* group) : m_group(group) {}

    void initializeStageProp(const Ogre::Vector3& position, const Ogre::Quaternion& orientation, float scale);
    /// Hands back the start position and orientation; the scale is taken by value and not written.
    void getInitializeStagePropData(Ogre::Vector3& position, Ogre::Quaternion& orientation, float scale) const;
    OvGroup* getGroup() const { return m_group; }

    void reset() override;
    void updateTimePosition(float delta, float time, bool clamp) override;

private:
    OvGroup* m_group;
};

} // namespace OrvelEngine
