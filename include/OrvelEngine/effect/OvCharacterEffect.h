#pragma once
// One live skill effect between a source and a target character.

#include "OrvelEngine/effect/OvEffectHandle.h"

#include <OgreVector.h>

#include <memory>
#include <vector>

namespace Ogre {
class NodeAnimationTrack;
}

namespace OrvelEngine {

class OvCharacter;
class OvEffectBaseTrack;
class OvScene;
struct OvEffectDesc;

/// What the effect system keeps of a skill effect: its effect, its description (an entry of the system's table),
/// where it is bound on both characters, how it follows and faces them, and its flight track. Owned by the effect
/// system; the effect itself is removed by the system. Characters are named by object id (0: none). Not copyable:
/// it owns its track.
class OV_EXPORT OvCharacterEffect {
public:
    /// Which side a follow, follow-rotate or face mode refers to.
    enum FOLLOW_TYPE { FOLLOW_NONE = 0, FOLLOW_TARGET = 1, FOLLOW_SOURCE = 2 };
    /// Object id that stands for no character.
    static constexpr unsigned int kNoCharacter = 0xFFFFFFFF;

    OvCharacterEffect();
    virtual ~OvCharacterEffect();
    OvCharacterEffect(const OvCharacterEffect&) = delete;
    OvCharacterEffect& operator=(const OvCharacterEffect&) = delete;

    /// The effect while it lives; null once the library has freed it.
    OrvelEffect::IEffect* GetEffectObject() const { return m_effect.get(); }
    void SetEffectObject(OrvelEffect::IEffect* effect) { m_effect = OvEffectHandle(effect); }
    const OvEffectHandle& GetEffectHandle() const { return m_effect; }
    const OvEffectDesc* GetDesc() const { return m_desc; }
    void SetDesc(const OvEffectDesc* desc) { m_desc = desc; }
    unsigned int GetId() const { return m_id; }
    void SetId(unsigned int id) { m_id = id; }
    /// World units a second; 0 for an effect that does not fly.
    float GetTrackSpeed() const { return m_trackSpeed; }
    void SetTrackSpeed(float speed) { m_trackSpeed = speed; }
    const Ogre::Vector3& GetSrcBindPos() const { return m_srcBindPos; }
    void SetSrcBindPos(const Ogre::Vector3& position) { m_srcBindPos = position; }
    const Ogre::Vector3& GetDestBindPos() const { return m_destBindPos; }
    void SetDestBindPos(const Ogre::Vector3& position) { m_destBindPos = position; }
    FOLLOW_TYPE GetFollowType() const { return m_followType; }
    void SetFollowType(FOLLOW_TYPE type) { m_followType = type; }
    FOLLOW_TYPE GetFollowRotateType() const { return m_followRotateType; }
    void SetFollowRotateType(FOLLOW_TYPE type) { m_followRotateType = type; }
    FOLLOW_TYPE GetFaceTo() const { return m_faceTo; }
    void SetFaceTo(FOLLOW_TYPE type) { m_faceTo = type; }
    OvEffectBaseTrack* GetTrack() const { return m_track.get(); }
    /// Takes the track, deleting the one held before.
    void SetTrack(OvEffectBaseTrack* track);
    void AddCustomParam(float value) { m_customParams.push_back(value); }
    /// The numbers of a CustomParamList: pieces between tabs, line feeds and blanks, each read as a real (0 when
    /// it does not read); four zeros for an empty list.
    void SetCustomParamList(const String& list);
    unsigned int GetCustomParamCount() const { return static_cast<unsigned int>(m_customParams.size()); }
    /// Null when there are none.
    float* GetCustomParams() { return m_customParams.empty() ? nullptr : m_customParams.data(); }
    Ogre::NodeAnimationTrack* GetCustomTrack() const { return m_customTrack; }
    void SetCustomTrack(Ogre::NodeAnimationTrack* track) { m_customTrack = track; }
    const Ogre::Vector3& GetOffsetPos() const { return m_offset; }
    void SetOffsetPos(const Ogre::Vector3& offset) { m_offset = offset; }
    unsigned int GetSrcGuid() const { return m_srcGuid; }
    void SetSrcGuid(unsigned int id) { m_srcGuid = id; }
    unsigned int GetDestGuid() const { return m_destGuid; }
    void SetDestGuid(unsigned int id) { m_destGuid = id; }

    /// The character manager's character of the source (target) object id; null for 0, 0xFFFFFFFF and a
    /// character the manager no longer has.
    OvCharacter* GetSrc() const;
    OvCharacter* GetDest() const;
    /// The bind position plus the world position of the character's avatar node (the bind position alone when the
    /// character or its avatar is gone).
    Ogre::Vector3 GetSrcPos() const;
    Ogre::Vector3 GetDestPos() const;
    /// Whether the flight has arrived: the arrival is handled once, while the effect lingers.
    bool HasArrived() const { return m_arrived; }
    void SetArrived(bool arrived) { m_arrived = arrived; }

    /// The effect's SetActive; nothing once it has gone.
    void SetActive(bool active);
    /// Plays the description's sound on the scene's audio device at the source bind position when the effect sits
    /// on the source, else at the target bind position. Nothing without a sound, a scene or an audio device.
    void PlaySoundA(OvScene* scene);

private:
    OvEffectHandle m_effect;
    const OvEffectDesc* m_desc = nullptr;
    unsigned int m_id = kNoCharacter;
    float m_trackSpeed = 0.0f;
    Ogre::Vector3 m_srcBindPos = Ogre::Vector3::ZERO;
    Ogre::Vector3 m_destBindPos = Ogre::Vector3::ZERO;
    FOLLOW_TYPE m_followType = FOLLOW_NONE;
    FOLLOW_TYPE m_followRotateType = FOLLOW_NONE;
    FOLLOW_TYPE m_faceTo = FOLLOW_NONE;
    std::unique_ptr<OvEffectBaseTrack> m_track;
    std::vector<float> m_customParams;
    Ogre::NodeAnimationTrack* m_customTrack = nullptr;
    Ogre::Vector3 m_offset = Ogre::Vector3::ZERO;
    unsigned int m_srcGuid = 0;
    unsigned int m_destGuid = 0;
    bool m_arrived = false;
};

} // namespace OrvelEngine
