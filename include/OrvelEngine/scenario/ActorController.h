#pragma once
// The track of one cut-scene actor.

#include "OrvelEngine/scenario/KeyTrack.h"

#include <OgreMemoryAllocatorConfig.h>

namespace OrvelEngine {

class OvCharacter;
class OvScenario;

/// Plays one actor: a character the scenario made for the cut-scene. Each step it shows or hides the character,
/// walks it along its positions (on the ground unless it is in the air), turns it toward its way or to scripted
/// yaws, chooses between its stand motion, its move motion and scripted motions, shows its lines of talk above its
/// head through the host's screen, and advances its animation. Yaws in degrees, 0 facing +z and 90 facing +x. A
/// position beyond the world or an angle beyond a hundred turns is not taken, and a step at a time that is not finite
/// does nothing.
/// Made by the scenario with the character, which it borrows. Host thread only.
class OV_EXPORT ActorController : public Ogre::SceneCtlAllocatedObject {
public:
    enum BOUNDRET { BR_BEFORE = 0, BR_AFTER = 1, BR_BETWEEN = 2, BR_NONE = 3 };

    struct PosState {
        unsigned int frame = 0;
        Ogre::Vector3 position;
        unsigned int moveMotion = 0;
        bool inAir = false;
    };
    struct ActionState {
        unsigned int frame = 0;
        unsigned int motion = 0;
        bool loop = false;
        bool autoBack = true;
    };
    struct TalkState {
        unsigned int frame = 0;
        String text;
        unsigned int stayFrames = 0;
    };

    ActorController(OvCharacter* character, OvScenario* scenario);
    ActorController(const ActorController&) = delete;
    ActorController& operator=(const ActorController&) = delete;

    OvCharacter* getChar() const { return m_character; }
    unsigned int getStandMotionId() const { return m_standMotion; }
    void setStandMotionId(unsigned int motion) { m_standMotion = motion; }

    /// The start placement: position, yaw and whether the actor starts in the air.
    void initializeActor(const Ogre::Vector3& position, float yaw, bool inAir);
    void getInitializeActorData(Ogre::Vector3& position, float& yaw) const;

    /// Places the actor at its start, standing, and empties the script.
    void reset();

    /// The first state given for a frame wins.
    void addVisibleState(unsigned int frame, bool visible);
    void addPosState(unsigned int frame, const Ogre::Vector3& position, unsigned int moveMotion, bool inAir);
    void addYawState(unsigned int frame, float yaw);
    /// The frame is truncated to a whole frame; the first state of a frame wins.
    void addActionState(float frame, unsigned int motion, bool loop, bool autoBack);
    /// The show type is not kept.
    void addTalkState(float frame, int showType, const String& text, unsigned int stayFrames);

    /// One play step at the play time (seconds), advancing the character by the frame delta. The clamp flag is not
    /// read.
    void updateTimePosition(float delta, float time, bool clamp);

protected:
    BOUNDRET _getInterpolatedPosAndAction(float time, Ogre::Vector3& position, unsigned int& moveMotion,
                                          bool& inAir) const;
    BOUNDRET _getInterpolatedVisible(float time, bool& visible) const;
    /// Puts the character there, on the ground unless it is in the air.
    void setPosition(const Ogre::Vector3& position);
    /// Turns toward a yaw, at once or, with `approach`, step by step.
    void setYawTo(float yaw, bool approach);
    /// Turns to face the way from one place to another; nothing when they are one place seen from above.
    void setYawTo(const Ogre::Vector3& from, const Ogre::Vector3& to);
    void updateYawApproaching(float delta);
    void updateActionTrack(float time, bool sweep);
    void updateTalkTrack(float time);
    void updateYawTrack(float time, bool standing);

private:
    /// The character's yaw as its node holds it, in (-180, 180].
    float currentYaw() const;
    void applyYaw(float yaw);
    bool scriptedMotionHolds() const { return m_scriptedMotion != 0 || m_scriptedLoop || !m_scriptedAutoBack; }

    OvCharacter* m_character;
    OvScenario* m_scenario;
    unsigned int m_standMotion = 1;
    Ogre::Vector3 m_startPosition{-100.0f, -100.0f, -100.0f};
    float m_startYaw = 0.0f;
    bool m_startInAir = false;
    KeyTrack<KeyState<bool>> m_visible;
    KeyTrack<PosState> m_positions;
    KeyTrack<KeyState<float>> m_yaws;
    KeyTrack<ActionState> m_actions;
    KeyTrack<TalkState> m_talks;
    float m_targetYaw = 0.0f;
    Ogre::Vector3 m_lastPosition{-100.0f, -100.0f, -100.0f};
    bool m_approach = false;
    float m_yawRate = 0.0f;
    float m_lastYawTime = 0.0f;
    float m_lastActionTime = 0.0f;
    float m_lastTalkTime = 0.0f;
    unsigned int m_lastActionFrame = kNoFrame;
    unsigned int m_lastTalkFrame = kNoFrame;
    unsigned int m_currentMotion = 1;
    unsigned int m_scriptedMotion = 0;
    bool m_scriptedLoop = false;
    bool m_scriptedAutoBack = true;
};

} // namespace OrvelEngine
