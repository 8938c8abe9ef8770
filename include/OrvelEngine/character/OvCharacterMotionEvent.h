#pragma once
// Motion events: moments of a motion's animation, in frames at 30 a second, at which something happens. They are
// data here; the motion-event listener carries them out.

#include "OrvelEngine/OvPrerequisites.h"

#include <OgreColourValue.h>
#include <OgreVector.h>

#include <cstdint>
#include <map>
#include <vector>

namespace OrvelEngine {

/// The kinds of event, by their Type number in the events file. 3 has no kind.
enum class OvMotionEventType : int {
    Hit = 1,
    Slash = 2,
    Slip = 4,
    CastOut = 5,
    FadeOut = 6,
    FadeIn = 7,
    CameraShock = 8,
    Visible = 9,
    Smear = 10,
    FrameJump = 11,
    ChangeColor = 12,
    Sound = 13,
    EquipVisible = 14,
    RigorOver = 15,
    CameraFovy = 16,
    RadianBlur = 17,
    MotionBlur = 18,
    PlayEffectEx = 19,
    Interrput = 20,
};

/// Base of every kind. Each kind's constructor sets Type and its defaults.
class OV_EXPORT OvCharacterMotionEvent {
public:
    explicit OvCharacterMotionEvent(int type) : Type(type) {}
    virtual ~OvCharacterMotionEvent();
    OvCharacterMotionEvent(const OvCharacterMotionEvent&) = default;
    OvCharacterMotionEvent& operator=(const OvCharacterMotionEvent&) = default;

    /// The animation frame at which the event fires.
    int ActionFrame = 0;
    int Type;
};

/// Defines a kind: a class whose constructor gives its Type.
template <OvMotionEventType kind>
class OvMotionEventOf : public OvCharacterMotionEvent {
public:
    static constexpr int kType = static_cast<int>(kind);
    OvMotionEventOf() : OvCharacterMotionEvent(kType) {}
};

/// A hit lands.
class OV_EXPORT OvMotionEventHit : public OvMotionEventOf<OvMotionEventType::Hit> {};

/// Shows or hides a weapon trail.
class OV_EXPORT OvMotionEventSlash : public OvMotionEventOf<OvMotionEventType::Slash> {
public:
    static constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;
    bool Visible = false;
    std::uint32_t SlotID = kNoSlot;
    std::uint32_t SlashID = 0;
    bool ScreenDistort = false;
};

/// Slides the character until NextFrame.
class OV_EXPORT OvMotionEventSlip : public OvMotionEventOf<OvMotionEventType::Slip> {
public:
    int NextFrame = 0;
};

class OV_EXPORT OvMotionEventCastOut : public OvMotionEventOf<OvMotionEventType::CastOut> {};

class OV_EXPORT OvMotionEventFadeOut : public OvMotionEventOf<OvMotionEventType::FadeOut> {
public:
    float FinalAlpha = 0.0f;
    int EndFrame = 0;
};

class OV_EXPORT OvMotionEventFadeIn : public OvMotionEventOf<OvMotionEventType::FadeIn> {
public:
    float InitAlpha = 0.0f;
    int EndFrame = 0;
};

class OV_EXPORT OvMotionEventCameraShock : public OvMotionEventOf<OvMotionEventType::CameraShock> {
public:
    int ShockId = 0;
    bool Global = false;
};

class OV_EXPORT OvMotionEventVisible : public OvMotionEventOf<OvMotionEventType::Visible> {
public:
    bool Visible = false;
    int NextFrame = 0;
};

class OV_EXPORT OvMotionEventSmear : public OvMotionEventOf<OvMotionEventType::Smear> {
public:
    Ogre::ColourValue Color{0.5f, 0.5f, 0.5f, 1.0f};
    /// Seconds.
    float FadeOutTime = 0.3f;
    float InitAlpha = 0.15f;
    int BlendType = 2;
    Ogre::Vector3 ScaleFactor = Ogre::Vector3::ZERO;
    bool Visible = false;
};

class OV_EXPORT OvMotionEventFrameJump : public OvMotionEventOf<OvMotionEventType::FrameJump> {
public:
    int JumpFrame = 0;
};

class OV_EXPORT OvMotionEventChangeColor : public OvMotionEventOf<OvMotionEventType::ChangeColor> {
public:
    Ogre::ColourValue Color = Ogre::ColourValue::White;
    float Density = 1.0f;
    bool Visible = false;
};

/// Plays one of its sound files, picked at random.
class OV_EXPORT OvMotionEventSound : public OvMotionEventOf<OvMotionEventType::Sound> {
public:
    std::vector<String> RndSoundFile;
};

class OV_EXPORT OvMotionEventEquipVisible : public OvMotionEventOf<OvMotionEventType::EquipVisible> {
public:
    int EquipType = 0;
    int Channel = 0;
    /// Any value but 0 shows.
    int Visible = 1;
};

/// The end of the hit stiffness.
class OV_EXPORT OvMotionEventRigorOver : public OvMotionEventOf<OvMotionEventType::RigorOver> {};

class OV_EXPORT OvMotionEventCameraFovy : public OvMotionEventOf<OvMotionEventType::CameraFovy> {
public:
    /// Degrees.
    float Fovy = 45.0f;
};

class OV_EXPORT OvMotionEventRadianBlur : public OvMotionEventOf<OvMotionEventType::RadianBlur> {
public:
    float RadianDist = 1.0f;
    float RadianTime = 0.3f;
    bool Global = false;
};

class OV_EXPORT OvMotionEventMotionBlur : public OvMotionEventOf<OvMotionEventType::MotionBlur> {
public:
    float MotionStrength = 0.9f;
    float MotionTime = 1.0f;
    bool Global = false;
};

class OV_EXPORT OvMotionEventPlayEffectEx : public OvMotionEventOf<OvMotionEventType::PlayEffectEx> {
public:
    /// Id of an effect description.
    std::uint32_t Efx2ID = 0;
};

/// From here on the motion may be interrupted.
class OV_EXPORT OvMotionEventInterrput : public OvMotionEventOf<OvMotionEventType::Interrput> {};

/// The events of one motion by event ID. Copies point to the same event objects, which the character motion
/// manager owns once the events are stored there; destroying an OvMotionEvent frees no event. Host thread only.
class OV_EXPORT OvMotionEvent {
public:
    using EventMap = std::map<unsigned int, OvCharacterMotionEvent*>;

    bool hasEvent() const { return !m_mapEvents.empty(); }
    bool hasEvent(unsigned int id) const { return m_mapEvents.count(id) != 0; }
    /// Appends the events of that Type in ascending ID to `out`, which is not emptied first. True when `out` is
    /// not empty afterwards.
    bool getEvents(int type, std::vector<OvCharacterMotionEvent*>& out) const;
    /// The events that fire as the animation goes from frame `previous` to `current`, in ascending ID: those
    /// after `previous` up to and including `current`; after a wrap (current < previous), those after
    /// `previous` or before `current`; on a start from exactly 0, those at frame 0 too. The result is one vector
    /// shared by every OvMotionEvent, valid until the next call on any of them.
    std::vector<OvCharacterMotionEvent*>& checkEvent(float previous, float current);

    /// The events by ID; a tool that stores an event here hands its ownership on with addEvent.
    EventMap& getEventMap() { return m_mapEvents; }
    const EventMap& getEventMap() const { return m_mapEvents; }

private:
    EventMap m_mapEvents;
};

} // namespace OrvelEngine
