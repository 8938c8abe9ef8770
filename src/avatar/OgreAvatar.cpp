// The renderer half's life, its appearance records and the rebuild of the model from them.
#include "OrvelEngine/avatar/OgreAvatar.h"

#include "AvatarOwner.h"
#include "OrvelEngine/avatar/OvAvatar.h"
#include "OrvelEngine/scene/group/OvGroup.h"

#include <rk/render/CMeshMgr.h>
#include <rk/render/RkAvatar.h>
#include <rk/render/RkEntity.h>

namespace OrvelEngine {

// The new avatar has a model attached to the parent node but wears nothing yet: skins, decorations
// and effects appear once records are added and updateAppearance runs.
OgreAvatar::OgreAvatar(OvScene* scene, Ogre::SceneNode* parentNode, Ogre::SkeletonPtr skeleton, int miniId,
                       const String& name)
    : m_miniId(miniId), m_scene(scene), m_parentNode(parentNode), m_name(name) {
    m_rkAvatar = new RkAvatar(skeleton, name, this);
    m_rkAvatar->setParentNode(parentNode);
}

// Clearing the records first leaves destroyUnworn nothing to keep, so the same routine that trims
// a rebuild here lets go of the entities in both maps. The model is deleted last because the
// entity maps belong to it.
OgreAvatar::~OgreAvatar() {
    m_appearance.clearAppearance();
    if (m_rkAvatar) {
        destroyUnworn(m_rkAvatar->getSkinEntityMap(), m_appearance.m_mapSkins);
        _destroyAllEffectsEx();
        destroyUnworn(m_rkAvatar->getDecorationEntityMap(), m_appearance.m_mapDecorations);
        // Entities let go of wait for a flush, and the scene manager that made them may go before the next
        // frame's; they go now, while their model still holds the bones some hang on. A model that outlives its
        // renderer has had its entities destroyed at once.
        if (CMeshMgr* meshes = CMeshMgr::Instance())
            meshes->_FlushDestroyEntity();
        delete m_rkAvatar;
        m_rkAvatar = nullptr;
    }
}

// Destroys the entities whose channel has no entry in the wanted map and drops them from the
// model's map. With entities on channels 1, 2 and 5 and records for 1 and 5, only the entity of
// channel 2 goes. An entry holding a null entity stays, wanted or not.
template <class Wanted>
void OgreAvatar::destroyUnworn(std::map<int, RkEntity*>& entities, const Wanted& wanted) {
    CMeshMgr* meshes = CMeshMgr::Instance();
    for (auto entry = entities.begin(); entry != entities.end();) {
        if (entry->second && wanted.count(entry->first) == 0) {
            // Without the renderer there is no flush to wait for.
            if (meshes)
                meshes->DestroyEntity(entry->second);
            else
                delete entry->second;
            // Erasing invalidates this iterator, so the loop goes on from the one erase returns
            // and advances by itself only when the entry is kept.
            entry = entities.erase(entry);
        } else {
            ++entry;
        }
    }
}

int OgreAvatar::getRkAvatarID() const {
    return m_rkAvatar ? m_rkAvatar->GetID() : -1;
}

// Only the records change; the model keeps its present look until updateAppearance runs.
void OgreAvatar::addAppearance(const OvAvatarAppearance& appearance) {
    m_appearance.addAppearance(appearance);
}

// After the removal the remaining records are laid over a fresh copy of the defaults, so a channel
// that the removal emptied falls back to its default instead of staying bare. The defaults
// themselves are not altered.
void OgreAvatar::removeAppearance(const OvAvatarAppearance& appearance) {
    m_appearance.removeAppearance(appearance);
    OvAvatarAppearance merged = m_defaultAppearance;
    merged.addAppearance(m_appearance);
    m_appearance = std::move(merged);
}

void OgreAvatar::resetAppearance() {
    m_appearance = m_defaultAppearance;
}

// Brings the model in line with the records. Entities come first, since material overrides,
// textures, visibility and colour act on what the model holds by then. The stored settings are
// applied again at the end so that entities added in this pass receive them too.
void OgreAvatar::updateAppearance(int charType) {
    if (!m_rkAvatar)
        return;
    RkAvatar& model = *m_rkAvatar;
    for (const auto& [channel, skin] : m_appearance.m_mapSkins)
        _addSkin(skin);
    // New skins are added before the old ones are let go; the records decide what stays, so a
    // channel that still has a record is not touched here.
    destroyUnworn(model.getSkinEntityMap(), m_appearance.m_mapSkins);
    for (const auto& [channel, decoration] : m_appearance.m_mapDecorations)
        _addDecoration(decoration);
    // Cleared before the loop, so a request raised while the overrides are being applied would
    // stay set. The decoration flag below follows the same order.
    m_materialOverridesPending = false;
    for (const OvAvatarMaterial& material : m_appearance.m_listMaterialOverrides)
        _addMaterialOverride(material);
    for (const OvAvatarTexture& texture : m_appearance.m_listSkinTextures)
        _addSkinTexture(texture);
    for (const OvAvatarTexture& texture : m_appearance.m_listDecorationTextures)
        _addDecorationTexture(texture);
    // An avatar without an owner avatar, or whose owner avatar has no character, skips this step.
    // It comes after the decorations are added because the character dispatches its equipment
    // motions from here.
    if (OvCharacter* owner = m_ownerAvatar ? m_ownerAvatar->getOwner() : nullptr)
        avatarowner::afterRebuild(*owner);
    _createEffectsEx(charType, /*force=*/false);
    destroyUnworn(model.getDecorationEntityMap(), m_appearance.m_mapDecorations);
    _destroyUnusedEffectsEx();
    // Runs after effects have been created and unused ones destroyed, so the groups that remain
    // all get the avatar's current render queue; a record without a group is passed over.
    for (auto& [channel, record] : m_decorationGroups) {
        if (record.group)
            record.group->setRenderQueueGroup(m_renderQueueGroup);
    }
    m_decorationMaterialOverridesPending = false;
    for (const OvAvatarDecorationMaterial& material : m_appearance.m_listDecorationMaterialOverrides)
        _addDecorationMaterialOverride(material);
    setSelfIllumination(m_selfIllumination);
    // Each rebuild ends with shadow receiving off, whatever was set before it.
    setShadowReceive(false);
    setSkinCustomColor(m_skinCustomColour);
    model.setAlpha(m_alpha);
    // A negative red component means there is no colour to apply. Red 0 still counts as a colour,
    // so black is applied.
    if (m_diffuseColour.r >= 0.0f)
        setDiffuseColor(m_diffuseColour);
    _updateHairVisible();
    model._updateSkinLodSupport();
    model._updateLodBoneList();
}

// This and the helpers after it use the model without a null check; updateAppearance has made that
// check before it calls them.
void OgreAvatar::_addSkin(const OvAvatarSkin& skin) {
    m_rkAvatar->_addSkin(skin.Channel, skin.File);
}

void OgreAvatar::_addDecoration(const OvAvatarDecoration& decoration) {
    m_rkAvatar->_addDecoration(decoration.Channel, decoration.File, decoration.Link, decoration.WorldSpace,
                               decoration.InheritRotate, decoration.InheritScale);
}

void OgreAvatar::_addMaterialOverride(const OvAvatarMaterial& material) {
    m_rkAvatar->_addMaterialOverride(material.Channel, material.SubEntityIndex, material.MaterialName);
}

void OgreAvatar::_addDecorationMaterialOverride(const OvAvatarDecorationMaterial& material) {
    m_rkAvatar->_addDecorationMaterialOverride(material.Channel, material.SubEntityIndex, material.MaterialName);
}

void OgreAvatar::_addSkinTexture(const OvAvatarTexture& texture) {
    m_rkAvatar->_addSkinTexture(texture.Channel, texture.File, texture.MaterialIndex);
}

// The record's MaterialIndex is not passed on for decorations, unlike for skins.
void OgreAvatar::_addDecorationTexture(const OvAvatarTexture& texture) {
    m_rkAvatar->_addDecorationTexture(texture.Channel, texture.File);
}

// Derives the hair's visibility from the hide flag and from the headgear's visibility at this
// moment, so it has to run again after either changes.
void OgreAvatar::_updateHairVisible() {
    if (!m_rkAvatar)
        return;
    RkAvatar::EntityMap& skins = m_rkAvatar->getSkinEntityMap();
    const auto hair = skins.find(kHairChannel);
    const auto headgear = skins.find(kHeadgearChannel);
    RkEntity* hairEntity = hair == skins.end() ? nullptr : hair->second;
    RkEntity* headgearEntity = headgear == skins.end() ? nullptr : headgear->second;
    if (!hairEntity)
        return;
    // Without a headgear entity the hair shows even when hiding is asked for. With one, the hair
    // shows only if hiding is off and the headgear is itself invisible.
    if (!headgearEntity)
        hairEntity->setVisible(true);
    else
        hairEntity->setVisible(!m_hideHair && !headgearEntity->isVisible());
}

void OgreAvatar::setHideHair(bool hide) {
    m_hideHair = hide;
    _updateHairVisible();
}

} // namespace OrvelEngine
