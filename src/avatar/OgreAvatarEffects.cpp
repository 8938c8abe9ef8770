// The effects an avatar's appearance wears: one per channel, made through the effect system, following link bones.
#include "OrvelEngine/avatar/OgreAvatar.h"

#include "OrvelEngine/avatar/OvAvatar.h"
#include "OrvelEngine/character/OvCharacter.h"
#include "OrvelEngine/character/OvCharacterManager.h"
#include "OrvelEngine/effect/OvEffectExSystem.h"

#include <rk/render/CBasaltEngine.h>
#include <rk/render/RkAvatar.h>

#include <OgreStringConverter.h>

namespace OrvelEngine {

namespace {

/// Channels a player's effects keep without the renderer's effect switch: 8 and 9, also as 800..999.
bool keptChannel(int channel) {
    // Negative channels are turned away before the division, so the two kept numbers are matched
    // on positive input alone.
    if (channel < 0)
        return false;
    // Integer division folds a three-digit channel onto its leading digit: 850 becomes 8 and is
    // kept, while 1000 becomes 10 and is not.
    if (channel >= 100)
        channel /= 100;
    return channel <= 16 && (channel == 8 || channel == 9);
}

// A missing engine counts as the switch being off, so callers then fall back to the kept channels.
bool effectSwitchOn() {
    const CBasaltEngine* engine = CBasaltEngine::Instance();
    return engine && engine->GetEffectSwitch();
}

// Cuts the file name at its last point and keeps any directory part, so "a/b.x" gives "a/b". The
// result is both the name passed to Create and the one compared with a running effect's template
// name.
String templateOf(const String& file) {
    String baseName, extension;
    Ogre::StringUtil::splitBaseFilename(file, baseName, extension);
    return baseName;
}

// Does nothing when the handle yields no effect or the effect system is gone, so callers may drop
// their map entry afterwards in either case.
void removeFromSystem(OvAvatarEffectInstance& instance) {
    OvEffectExSystem* system = OvEffectExSystem::getSingletonPtr();
    if (OrvelEffect::IEffect* effect = instance.effect.get(); effect && system)
        system->Remove(effect, true);
}

} // namespace

// Without a model this returns false and leaves the outputs unwritten, so check the result before
// reading them.
bool OgreAvatar::GetBoneWorldTransform(const String& bone, Ogre::Vector3& position, Ogre::Quaternion& orientation,
                                       Ogre::Vector3& scale) {
    return m_rkAvatar && m_rkAvatar->getLinkBoneTransform(bone, position, orientation, scale, /*world=*/true);
}

// Only character type 1 is filtered: with the switch off it gets just the kept channels, unless
// force is set. Other types get every effect of the appearance.
void OgreAvatar::_createEffectsEx(int charType, bool force) {
    const bool everything = effectSwitchOn();
    OvCharacterManager* characters = OvCharacterManager::getSingletonPtr();
    // Effects count as elsewhere only when the character manager has a scene and it differs from
    // this avatar's. With no manager or no scene yet, they are created as visible.
    const bool visible = !(characters && characters->getScene() && characters->getScene() != m_scene);
    for (const auto& [channel, effect] : m_appearance.m_mapEffectsEx)
        if (force || everything || charType != 1 || keptChannel(channel))
            _addEffectEx(effect, visible, force);
}

// Keeps at most one effect per channel. A running effect with the same template is updated in
// place, one with another template is removed first, and an entry whose effect has ended is
// overwritten.
void OgreAvatar::_addEffectEx(const OvAvatarEffect& entry, bool visible, bool force) {
    OvEffectExSystem* system = OvEffectExSystem::getSingletonPtr();
    if (entry.File.empty() || !system)
        return;
    const String name = templateOf(entry.File);
    // Both bones are registered before the reuse check, so an entry that changes only its link
    // still gets its bones on the model.
    if (m_rkAvatar) {
        m_rkAvatar->addLinkBone(entry.Link, false);
        m_rkAvatar->addLinkBone(entry.HeadTo, false);
    }
    const auto held = m_effects.find(entry.Channel);
    if (held != m_effects.end()) {
        if (OrvelEffect::IEffect* running = liveEffect(held->second)) {
            // Same template: the effect runs on without a restart, and visible and force play no
            // part. The cached bone pointers are cleared because they belong to the former bones;
            // the new link values reach the effect at the next bindEffect, for instance through
            // _updateEffectTransformEx.
            if (running->GetTemplateName() == name) {
                OvAvatarEffectInstance& instance = held->second;
                instance.linkBone = entry.Link;
                instance.headToBone = entry.HeadTo;
                instance.inheritRotate = entry.InheritRotate;
                instance.inheritScale = entry.InheritScale;
                instance.linkBonePointer = instance.headToBonePointer = nullptr;
                return;
            }
            // This erases the channel's map entry, so the iterator held must not be used after it.
            _removeEffectEx(entry);
        }
    }
    const OvCharacter* owner = m_ownerAvatar ? m_ownerAvatar->getOwner() : nullptr;
    const bool vehicle = m_ownerAvatar && m_ownerAvatar->isVehicle();
    const OrvelEffect::IEffectManager* library = system->GetEffectManager();
    const bool flagA = (owner && owner->getCharType() == 0) || (m_rkAvatar && m_rkAvatar->IsPlayer()) ||
                       (library && library->IsAvatarEffectsAsPlayers()) || vehicle;
    const bool flagB = (m_ownerAvatar && m_ownerAvatar->getVehichleOwner()) ||
                       (!(m_ownerAvatar && m_ownerAvatar->getVehichleOwner()) && owner &&
                        (owner->getCharType() == 0 || owner->getCharType() == 1));
    OrvelEffect::IEffect* effect =
        system->Create(name, m_parentNode, visible ? OrvelEffect::ET_EQUIP : OrvelEffect::ET_EQUIP_ELSEWHERE, false,
                       flagA, false, false, flagB);
    // If creation fails, an effect with another template has already been removed above, and the
    // channel stays without a running one.
    if (!effect)
        return;
    if (force)
        effect->SetForced(true);
    // The slot may still hold the data of an ended effect, so it is reset to a fresh instance
    // before it is filled.
    OvAvatarEffectInstance& instance = m_effects[entry.Channel];
    instance = OvAvatarEffectInstance();
    instance.effectId = static_cast<int>(effect->GetId());
    instance.effect = OvEffectHandle(effect);
    instance.linkBone = entry.Link;
    instance.headToBone = entry.HeadTo;
    instance.inheritRotate = entry.InheritRotate;
    instance.inheritScale = entry.InheritScale;
    instance.parentNode = m_parentNode;
    // A new effect takes the model's current visibility. Without a model getVisible is false, so
    // the effect starts hidden until a later visibility call.
    effect->GetEffectNode()->SetVisible(getVisible());
    // Binding comes last because it reads the handle, bones and inherit settings stored just
    // above.
    bindEffect(instance);
}

void OgreAvatar::bindEffect(OvAvatarEffectInstance& instance) {
    OrvelEffect::IEffect* effect = liveEffect(instance);
    if (!effect)
        return;
    // An effect turns toward its head-to bone only while it follows a link bone.
    effect->SetHeadToBone(instance.linkBone.empty() ? nullptr : this, instance.headToBone);
    effect->SetLinkBone(instance.linkBone.empty() ? nullptr : this, instance.linkBone, instance.inheritRotate,
                        instance.inheritScale);
}

// Only the entry's channel matters here: whatever effect holds it is removed, even if its file or
// link differs.
void OgreAvatar::_removeEffectEx(const OvAvatarEffect& entry) {
    const auto held = m_effects.find(entry.Channel);
    if (held == m_effects.end())
        return;
    removeFromSystem(held->second);
    m_effects.erase(held);
}

// Drops effects whose channel has left the appearance. A channel that stayed but changed its
// template is left alone, since _addEffectEx replaces that one.
void OgreAvatar::_destroyUnusedEffectsEx() {
    for (auto held = m_effects.begin(); held != m_effects.end();) {
        if (m_appearance.m_mapEffectsEx.count(held->first) != 0) {
            ++held;
            continue;
        }
        removeFromSystem(held->second);
        // erase returns the next entry, so the loop advances only in the other branch.
        held = m_effects.erase(held);
    }
}

void OgreAvatar::_destroyAllEffectsEx() {
    for (auto& [channel, instance] : m_effects)
        removeFromSystem(instance);
    m_effects.clear();
}

// Used when the switch is off: it takes away the effects that the kept channels do not cover, and
// unlike _createEffectsEx it does not ask for the character type.
void OgreAvatar::_clearEffectsEx() {
    if (effectSwitchOn())
        return;
    // The loop walks the map of a temporary copy, which lives until the loop ends because the
    // range is bound to its member.
    for (const auto& [channel, effect] : OvAvatarAppearance(m_appearance).m_mapEffectsEx)
        if (!keptChannel(channel))
            _removeEffectEx(effect);
}

// Appends to the list without clearing it. The ids are those stored at creation, so an entry whose
// effect has ended still contributes its id.
void OgreAvatar::getEffectListID(std::list<int>& ids) const {
    for (const auto& [channel, instance] : m_effects)
        ids.push_back(instance.effectId);
}

// One channel number addresses both an effect and a decoration of the model, and either may be
// absent.
void OgreAvatar::setEquipVisible(int /*equipType*/, int channel, bool visible) {
    if (const auto held = m_effects.find(channel); held != m_effects.end())
        if (OrvelEffect::IEffect* effect = liveEffect(held->second))
            effect->GetEffectNode()->SetVisible(visible);
    if (m_rkAvatar)
        m_rkAvatar->setDecoVisible(channel, visible);
}

void OgreAvatar::_setEffectVisible(bool visible) {
    for (auto& [channel, instance] : m_effects)
        if (OrvelEffect::IEffect* effect = liveEffect(instance))
            effect->GetEffectNode()->SetVisible(visible);
}

// Binds each held effect again, which also carries over link values that _addEffectEx changed on a
// reused effect.
void OgreAvatar::_updateEffectTransformEx() {
    for (auto& [channel, instance] : m_effects)
        bindEffect(instance);
}

void OgreAvatar::_getEfxLinkWeaponBone(String, Ogre::Bone*&, Ogre::SceneNode*&, bool) {}

} // namespace OrvelEngine
