/*
 * Keeps a model's look in the avatar's own fields, among them colour, alpha, shadows, detail level
 * and three visibility flags, and pushes it to the entities. Setters such as setAlpha store the
 * value and then walk the entity maps. The fields outlive the entities, so a skin or decoration
 * realised later gets the same look. Material overrides and textures instead go straight to the
 * one entity on a channel and are not stored in the avatar.
 */
#include <rk/render/RkAvatar.h>

#include <rk/render/CTexMgr.h>
#include <rk/render/RkEntity.h>

#include <OgreEntity.h>
#include <OgreMesh.h>

namespace {

// The detail levels a model keeps when it draws at its lower level: level 1 and below.
constexpr unsigned short kLowDetailLevel = 1;
constexpr unsigned short kAllDetailLevels = 99;

// Uses find, since operator[] would add a null entry for an unknown channel.
RkEntity* entityOf(const RkAvatar::EntityMap& map, int channel) {
    const auto found = map.find(channel);
    return found == map.end() ? nullptr : found->second;
}

} // namespace

void RkAvatar::setVisible(bool visible) {
    m_visible = visible;
    updateDrawn();
}

void RkAvatar::SetCullOut(bool culled) {
    // Set by the scene for every model every frame: only a change re-dresses the entities.
    if (culled == m_cullOut)
        return;
    m_cullOut = culled;
    updateDrawn();
}

void RkAvatar::SetPetShown(bool shown) {
    if (shown == m_petShown)
        return;
    m_petShown = shown;
    updateDrawn();
}

// All three flags must agree: a model made visible while culled stays hidden until the culling
// ends.
void RkAvatar::updateDrawn() {
    const bool drawn = m_visible && !m_cullOut && m_petShown;
    if (m_anchor)
        m_anchor->setVisible(drawn);
    for (auto* map : {&m_skins, &m_decorations}) {
        for (auto& [channel, entity] : *map) {
            if (entity)
                entity->_setShown(drawn);
        }
    }
}

void RkAvatar::setAlpha(float alpha) {
    m_alpha = alpha;
    applyLooks();
}

void RkAvatar::setDiffuseColor(float r, float g, float b, float a) {
    m_diffuse = Ogre::ColourValue(r, g, b, a);
    m_hasDiffuse = true;
    applyLooks();
}

void RkAvatar::applyLooks() {
    for (auto* map : {&m_skins, &m_decorations}) {
        for (auto& [channel, entity] : *map) {
            if (entity)
                entity->_applyLook(m_diffuse, m_hasDiffuse, m_alpha);
        }
    }
}

void RkAvatar::SetFlashlightFactor(float factor, bool enabled) {
    m_flashlightFactor = factor;
    m_flashlightEnabled = enabled;
}

// Acts only on a channel that already has an entity. The look is applied again at once, so that
// the stored colour and alpha go with the new material.
void RkAvatar::_addMaterialOverride(int channel, int subEntity, const Ogre::String& material) {
    if (RkEntity* entity = entityOf(m_skins, channel)) {
        entity->_setMaterialOverride(subEntity, material);
        entity->_applyLook(m_diffuse, m_hasDiffuse, m_alpha);
    }
}

void RkAvatar::_addDecorationMaterialOverride(int channel, int subEntity, const Ogre::String& material) {
    if (RkEntity* entity = entityOf(m_decorations, channel)) {
        entity->_setMaterialOverride(subEntity, material);
        entity->_applyLook(m_diffuse, m_hasDiffuse, m_alpha);
    }
}

void RkAvatar::_addSkinTexture(int channel, const Ogre::String& file, int materialIndex) {
    RkEntity* entity = entityOf(m_skins, channel);
    // Nothing is loaded for a channel without an entity; the empty name then covers both that case
    // and a load that gave no texture.
    const Ogre::String texture = entity ? CTexMgr::Instance()->_loadTexture(file) : Ogre::String();
    if (texture.empty())
        return;
    entity->_setTexture(materialIndex, texture);
    entity->_applyLook(m_diffuse, m_hasDiffuse, m_alpha);
}

void RkAvatar::_addDecorationTexture(int channel, const Ogre::String& file) {
    RkEntity* entity = entityOf(m_decorations, channel);
    const Ogre::String texture = entity ? CTexMgr::Instance()->_loadTexture(file) : Ogre::String();
    if (texture.empty())
        return;
    entity->_setTexture(-1, texture);
    entity->_applyLook(m_diffuse, m_hasDiffuse, m_alpha);
}

void RkAvatar::_updateSkinLodSupport() {
    m_lodAllowed = !m_skins.empty();
    for (const auto& [channel, entity] : m_skins) {
        // Ogre counts the full mesh as a level, so a count of 1 means there is no reduced one. A
        // single such skin rules out the whole model, as does having no skins.
        if (!entity || entity->getOgreEntity()->getMesh()->getNumLodLevels() <= 1)
            m_lodAllowed = false;
    }
}

void RkAvatar::_updateLodBoneList() {
    m_lodBones = m_keptLinkBones;
}

void RkAvatar::OpenUseLod() {
    SetUseLod(true);
}

void RkAvatar::SetUseLod(bool use) {
    if (use == m_useLod)
        return;
    m_useLod = use;
    for (auto& [channel, entity] : m_skins) {
        if (entity)
            applyLodLevel(*entity);
    }
}

// In Ogre a higher index means less detail. With low detail on, a level 0 chosen by distance
// becomes 1, while a level 3 stays 3. The factor 1.0 leaves the switching distances as they are.
void RkAvatar::applyLodLevel(RkEntity& entity) const {
    entity.getOgreEntity()->setMeshLodBias(1.0f, m_useLod ? kLowDetailLevel : 0, kAllDetailLevels);
}

void RkAvatar::SetCastShadow(bool cast) {
    if (cast == m_castShadow)
        return;
    m_castShadow = cast;
    // Only entities that exist now are reached here; those realised later read m_castShadow
    // themselves.
    for (auto* map : {&m_skins, &m_decorations}) {
        for (auto& [channel, entity] : *map) {
            if (entity)
                entity->getOgreEntity()->setCastShadows(cast);
        }
    }
}
