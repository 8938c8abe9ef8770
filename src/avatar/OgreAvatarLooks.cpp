// The renderer half's colours, visibility and render settings, for the model and the decoration groups.
#include "OrvelEngine/avatar/OgreAvatar.h"

#include "OrvelEngine/scene/group/OvGroup.h"

#include <rk/render/RkAvatar.h>

#include <algorithm>

namespace OrvelEngine {
namespace {

// Marker for "no tint set": real tints have a red of 0 or more, and copyColorStateFrom tests red
// alone.
const Ogre::ColourValue kNoDiffuseColour(-1.0f, -1.0f, -1.0f, 1.0f);

} // namespace

// The groups receive the tint with the avatar's separate m_alpha, while the model receives the
// colour's own alpha. The colour is stored as given, with its own alpha.
void OgreAvatar::setDiffuseColor(const Ogre::ColourValue& colour) {
    for (auto& [channel, record] : m_decorationGroups) {
        if (record.group)
            record.group->setDiffuseColor(Ogre::ColourValue(colour.r, colour.g, colour.b, m_alpha));
    }
    m_diffuseColour = colour;
    if (m_rkAvatar)
        m_rkAvatar->setDiffuseColor(colour.r, colour.g, colour.b, colour.a);
}

// Storing the marker makes a later copyColorStateFrom treat this avatar's tint as unset.
void OgreAvatar::resetDiffuseColor() {
    for (auto& [channel, record] : m_decorationGroups) {
        if (record.group)
            record.group->resetDiffuseColor();
    }
    m_diffuseColour = kNoDiffuseColour;
}

// Only the model takes the new alpha at once. The groups get it with the next setDiffuseColor,
// which reads m_alpha.
void OgreAvatar::setDiffuseAlpha(float alpha) {
    if (m_rkAvatar)
        m_rkAvatar->setAlpha(alpha);
    m_alpha = alpha;
}

// The colour is remembered only while there are no decoration groups. With groups present it goes
// straight to them and the stored value stays as it was.
void OgreAvatar::setSelfIllumination(const Ogre::ColourValue& colour) {
    if (m_decorationGroups.empty()) {
        m_selfIllumination = colour;
        return;
    }
    for (auto& [channel, record] : m_decorationGroups) {
        if (record.group)
            record.group->setSelfIllumination(colour);
    }
}

// Each of red, green and blue is raised to at least kMinSkinColour, while alpha passes unchanged.
void OgreAvatar::setSkinCustomColor(const Ogre::ColourValue& colour) {
    m_skinCustomColour = Ogre::ColourValue(std::max(colour.r, kMinSkinColour), std::max(colour.g, kMinSkinColour),
                                           std::max(colour.b, kMinSkinColour), colour.a);
}

// Only the player type and characters without an owner see the custom colour; other types get
// white, whatever is stored.
Ogre::ColourValue OgreAvatar::getSkinCustomColor(int charType) const {
    constexpr int kPlayerCharType = 1;
    if (charType == kPlayerCharType || charType == kCharTypeWithoutOwner)
        return m_skinCustomColour;
    return Ogre::ColourValue::White;
}

void OgreAvatar::setFrenselFactor(float bias, float scale) {
    m_fresnelBias = bias;
    m_fresnelScale = scale;
}

void OgreAvatar::getFrenselFactor(float& bias, float& scale) const {
    bias = m_fresnelBias;
    scale = m_fresnelScale;
}

// Takes over the stored colours first and then pushes them to this avatar's own model and groups.
// The order matters: setDiffuseColor hands m_alpha to the groups, so the alpha must be copied
// before that call.
void OgreAvatar::copyColorStateFrom(OgreAvatar* other) {
    if (!other)
        return;
    m_fresnelBias = other->m_fresnelBias;
    m_fresnelScale = other->m_fresnelScale;
    m_diffuseColour = other->m_diffuseColour;
    m_ambientColour = other->m_ambientColour;
    m_alpha = other->m_alpha;
    m_selfIllumination = other->m_selfIllumination;
    // A tint that the other never had stays unset here too, rather than painting the model with its marker.
    if (m_diffuseColour.r >= 0.0f)
        setDiffuseColor(m_diffuseColour);
    // Comes after setDiffuseColor, which passes the tint's own alpha to the model, so that m_alpha
    // is the last alpha the model is given.
    if (m_rkAvatar)
        m_rkAvatar->setAlpha(m_alpha);
    setSelfIllumination(m_selfIllumination);
}

void OgreAvatar::enableTrendColor(bool enable, const Ogre::ColourValue& colour, float time) {
    m_trendColourEnabled = enable;
    m_trendColour = colour;
    m_trendTime = time;
}

void OgreAvatar::getTrendColor(bool& enable, Ogre::ColourValue& colour, float& time) const {
    enable = m_trendColourEnabled;
    colour = m_trendColour;
    time = m_trendTime;
}

// Nothing is stored, so a call made while there is no model has no later effect.
void OgreAvatar::setFlashlightFactor(float factor, bool enabled) {
    if (m_rkAvatar)
        m_rkAvatar->SetFlashlightFactor(factor, enabled);
}

// Gives model, effects and groups the same state without consulting m_nonBoneDecorationsVisible.
// _updateNonBoneAttachedDecorationsVisible applies that setting again when it is called.
void OgreAvatar::setVisible(bool visible) {
    if (m_rkAvatar)
        m_rkAvatar->setVisible(visible);
    _setEffectVisible(visible);
    for (auto& [channel, record] : m_decorationGroups) {
        if (record.group)
            record.group->setVisible(visible);
    }
}

// An avatar without a model counts as hidden, which also hides new effects and decorations that
// hang on no bone.
bool OgreAvatar::getVisible() const {
    return m_rkAvatar && m_rkAvatar->getVisible();
}

void OgreAvatar::setCastShadows(bool cast) {
    for (auto& [channel, record] : m_decorationGroups) {
        if (record.group)
            record.group->setCastShadow(cast);
    }
}

void OgreAvatar::setShadowReceive(bool receive) {
    for (auto& [channel, record] : m_decorationGroups) {
        if (record.group)
            record.group->setShadowReceiver(receive);
    }
}

void OgreAvatar::SetCullOut(bool culled) {
    if (m_rkAvatar)
        m_rkAvatar->SetCullOut(culled);
}

bool OgreAvatar::IsCullOut() const {
    return m_rkAvatar && m_rkAvatar->IsCullOut();
}

// The group number is also stored, so it outlasts the decoration groups present at the time of the
// call.
void OgreAvatar::setRenderQueueGroup(unsigned char group) {
    m_renderQueueGroup = group;
    for (auto& [channel, record] : m_decorationGroups) {
        if (record.group)
            record.group->setRenderQueueGroup(group);
    }
}

void OgreAvatar::setMipmapBias(float bias) {
    for (auto& [channel, record] : m_decorationGroups) {
        if (record.group)
            record.group->setMipmapBias(bias);
    }
}

// Repeating the current setting returns early and leaves the groups untouched. To force a refresh,
// call _updateNonBoneAttachedDecorationsVisible directly.
void OgreAvatar::_setNonBoneAttachedDecorationsVisible(bool visible) {
    if (visible == m_nonBoneDecorationsVisible)
        return;
    m_nonBoneDecorationsVisible = visible;
    _updateNonBoneAttachedDecorationsVisible();
}

// Touches only groups that hang on a node and name no link bone. They show only if both the
// setting and the model are visible, so turning the setting on does not reveal parts of a hidden
// avatar.
void OgreAvatar::_updateNonBoneAttachedDecorationsVisible() {
    const bool wanted = m_nonBoneDecorationsVisible && getVisible();
    for (auto& [channel, record] : m_decorationGroups) {
        if (record.group && record.linkBone.empty() && record.parentNode)
            record.group->setVisible(wanted);
    }
}

// Returns null both for an unknown channel and for a record that has no group, so callers cannot
// tell the two apart.
OvGroup* OgreAvatar::getDecorationGroup(int channel) {
    const auto found = m_decorationGroups.find(channel);
    return found == m_decorationGroups.end() ? nullptr : found->second.group;
}

} // namespace OrvelEngine
