#include "OrvelEngine/effect/OvCharacterEffect.h"

#include "OrvelEngine/avatar/OvAvatar.h"
#include "OrvelEngine/character/OvCharacter.h"
#include "OrvelEngine/character/OvCharacterManager.h"
#include "OrvelEngine/effect/OvEffectDesc.h"
#include "OrvelEngine/effect/OvEffectTrack.h"
#include "OrvelEngine/scene/OvScene.h"

#include "data/TextParse.h"

#include <rk/audio/OvAudioDevice.h>
#include <rk/effects/OrvelEffect.h>

#include <OgreSceneNode.h>
#include <OgreStringConverter.h>

namespace OrvelEngine {

namespace {

/// How a skill effect's sound plays: not looping, placed, heard fully up to 0 and fading out at 30 world units,
/// at the priority of skill sounds.
constexpr float kSoundMinDistance = 0.0f;
constexpr float kSoundMaxDistance = 30.0f;
constexpr int kSoundPriority = 2;

} // namespace

OvCharacterEffect::OvCharacterEffect() = default;

OvCharacterEffect::~OvCharacterEffect() = default;

void OvCharacterEffect::SetTrack(OvEffectBaseTrack* track) {
    m_track.reset(track);
}

void OvCharacterEffect::SetCustomParamList(const String& list) {
    // Only a list that is not there at all stands for the four zeros; one of blanks gives no numbers.
    if (list.empty()) {
        m_customParams.insert(m_customParams.end(), OvEffectTrackLinear::kWaveParamCount, 0.0f);
        return;
    }
    String trimmed = list;
    Ogre::StringUtil::trim(trimmed);
    if (trimmed.empty())
        return;
    // A piece that is no finite number counts as 0.
    for (const String& piece : Ogre::StringUtil::split(trimmed, "\t\n "))
        m_customParams.push_back(data::parseLeadingFloat(piece).value_or(0.0f));
}

namespace {

OvCharacter* characterOf(unsigned int objectId) {
    if (objectId == 0 || objectId == OvCharacterEffect::kNoCharacter)
        return nullptr;
    OvCharacterManager* characters = OvCharacterManager::getSingletonPtr();
    return characters ? characters->findChar(objectId) : nullptr;
}

Ogre::Vector3 onAvatar(OvCharacter* character, const Ogre::Vector3& bind) {
    OvAvatar* avatar = character ? character->getAvatar() : nullptr;
    return avatar ? bind + avatar->getSceneNode()->_getDerivedPosition() : bind;
}

} // namespace

OvCharacter* OvCharacterEffect::GetSrc() const {
    return characterOf(m_srcGuid);
}

OvCharacter* OvCharacterEffect::GetDest() const {
    return characterOf(m_destGuid);
}

Ogre::Vector3 OvCharacterEffect::GetSrcPos() const {
    return onAvatar(GetSrc(), m_srcBindPos);
}

Ogre::Vector3 OvCharacterEffect::GetDestPos() const {
    return onAvatar(GetDest(), m_destBindPos);
}

void OvCharacterEffect::SetActive(bool active) {
    if (OrvelEffect::IEffect* effect = m_effect.get())
        effect->SetActive(active);
}

void OvCharacterEffect::PlaySoundA(OvScene* scene) {
    if (!m_desc || m_desc->SoundFile.empty() || !scene || !scene->getAudioDevice())
        return;
    const Ogre::Vector3& at = m_desc->Self ? m_srcBindPos : m_destBindPos;
    scene->getAudioDevice()->playSoundDirect(m_desc->SoundFile, /*loop=*/false, /*positional=*/true, kSoundMinDistance,
                                             kSoundMaxDistance, at.x, at.y, at.z, kSoundPriority);
}

} // namespace OrvelEngine
