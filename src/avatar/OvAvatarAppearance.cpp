/*
 * Records what an avatar wears and merges or strips whole outfits. Skins, decorations and effects
 * sit in maps with one entry per channel, while textures, material overrides and decals sit in
 * lists where helper comparisons keep one entry per key. Removing by key drops whatever holds the
 * slot; removing by record mostly also requires the same file, so a piece that was replaced
 * meanwhile stays. addAppearance and removeAppearance run these rules over another appearance, and
 * getResources flattens the result into the list of files to load.
 */
#include "OrvelEngine/avatar/OvAvatarAppearance.h"

#include "OrvelEngine/avatar/OvNameOrder.h"

#include "data/ResourceLookup.h"

#include <algorithm>

namespace OrvelEngine {
namespace {

const String kMeshType = "Mesh";
const String kGroupType = "Group";
const String kTextureType = "Texture";

// The file is left out of the key on purpose: a new texture for the same channel, material and
// stage replaces the old one.
bool sameTextureKey(const OvAvatarTexture& a, const OvAvatarTexture& b) {
    return a.Channel == b.Channel && a.MaterialIndex == b.MaterialIndex && a.TextureStageIndex == b.TextureStageIndex;
}

// A template because skin and decoration overrides are separate types with the same key fields.
// The material name belongs to the key, so overrides with different names can share a sub-entity.
template <class Material>
bool sameMaterialKey(const Material& a, const Material& b) {
    return a.Channel == b.Channel && a.SubEntityIndex == b.SubEntityIndex && a.MaterialName == b.MaterialName;
}

// The layer is part of the key, so several decals can lie on the same texture stage as long as
// their layers differ.
bool sameDecalKey(const OvAvatarDecal& a, const OvAvatarDecal& b) {
    return a.Channel == b.Channel && a.MaterialIndex == b.MaterialIndex && a.TextureStageIndex == b.TextureStageIndex &&
           a.Layer == b.Layer;
}

/// Removes the entries that share the record's key, then appends the record.
template <class Record, class SameKey>
void replaceOrAppend(std::list<Record>& list, const Record& record, SameKey sameKey) {
    // The old entry is erased before the record is copied in, so the record must not be a
    // reference into this same list. A replaced entry also moves to the end.
    list.remove_if([&](const Record& entry) { return sameKey(entry, record); });
    list.push_back(record);
}

/// Erases the channel's entry when `matches` accepts it.
template <class Map, class Matches>
void eraseChannelIf(Map& map, int channel, Matches matches) {
    // A missing channel or a refused entry leaves the map as it is, so taking off a piece cannot
    // remove the one that has since taken its channel.
    const auto found = map.find(channel);
    if (found != map.end() && matches(found->second))
        map.erase(found);
}

/// Whether the text after the file's last point is "mesh" in any letter case.
bool hasMeshExtension(const String& file) {
    // "Hat.MESH" passes, while "hat.mesh.xml" and a name without a point do not.
    const std::size_t point = file.rfind('.');
    return point != String::npos && toLowerName(std::string_view(file).substr(point + 1)) == "mesh";
}

// Skips empty names and entries already in the list, so a file used by several parts is listed
// once, at the place of its first use. The search is linear, which suits short lists.
void appendResource(std::list<OvAvatarResource>& out, const String& name, const String& type) {
    if (name.empty())
        return;
    OvAvatarResource resource{name, type};
    if (std::find(out.begin(), out.end(), resource) == out.end())
        out.push_back(std::move(resource));
}

} // namespace

void OvAvatarAppearance::addSkin(const OvAvatarSkin& skin) {
    m_mapSkins[skin.Channel] = skin;
}

void OvAvatarAppearance::addDecoration(const OvAvatarDecoration& decoration) {
    m_mapDecorations[decoration.Channel] = decoration;
}

// The first effect on a channel wins: try_emplace leaves an existing entry untouched, unlike
// addSkin and addDecoration. To change an effect, remove it first or go through addAppearance,
// which overwrites.
void OvAvatarAppearance::addEffectEx(const OvAvatarEffect& effect) {
    m_mapEffectsEx.try_emplace(effect.Channel, effect);
}

void OvAvatarAppearance::addSkinTexture(const OvAvatarTexture& texture) {
    replaceOrAppend(m_listSkinTextures, texture, sameTextureKey);
}

void OvAvatarAppearance::addDecorationTexture(const OvAvatarTexture& texture) {
    replaceOrAppend(m_listDecorationTextures, texture, sameTextureKey);
}

void OvAvatarAppearance::addMaterialOverride(const OvAvatarMaterial& material) {
    replaceOrAppend(m_listMaterialOverrides, material, sameMaterialKey<OvAvatarMaterial>);
}

void OvAvatarAppearance::addDecorationMaterialOverride(const OvAvatarDecorationMaterial& material) {
    replaceOrAppend(m_listDecorationMaterialOverrides, material, sameMaterialKey<OvAvatarDecorationMaterial>);
}

// Keeps the list ordered by layer after each add: with layers 0 and 2 present, adding 1 gives 0,
// 1, 2. Readers can therefore walk it from the lowest layer up.
void OvAvatarAppearance::addDecalTexture(const OvAvatarDecal& decal) {
    replaceOrAppend(m_listDecalTextures, decal, sameDecalKey);
    // std::list::sort is a stable merge sort: equal layers keep the order of adding.
    m_listDecalTextures.sort([](const OvAvatarDecal& a, const OvAvatarDecal& b) { return a.Layer < b.Layer; });
}

// Clears the channel whatever file it holds; the overload that takes a skin checks the file first.
void OvAvatarAppearance::removeSkin(int channel) {
    m_mapSkins.erase(channel);
}

void OvAvatarAppearance::removeDecoration(int channel) {
    m_mapDecorations.erase(channel);
}

void OvAvatarAppearance::removeEffectEx(int channel) {
    m_mapEffectsEx.erase(channel);
}

void OvAvatarAppearance::removeSkin(const OvAvatarSkin& skin) {
    eraseChannelIf(m_mapSkins, skin.Channel, [&](const OvAvatarSkin& held) { return held.File == skin.File; });
}

// Link and file must both match, so the same file hung on another bone is not removed.
void OvAvatarAppearance::removeDecoration(const OvAvatarDecoration& decoration) {
    eraseChannelIf(m_mapDecorations, decoration.Channel, [&](const OvAvatarDecoration& held) {
        return held.Link == decoration.Link && held.File == decoration.File;
    });
}

void OvAvatarAppearance::removeEffectEx(const OvAvatarEffect& effect) {
    eraseChannelIf(m_mapEffectsEx, effect.Channel,
                   [&](const OvAvatarEffect& held) { return held.File == effect.File && held.Link == effect.Link; });
}

// The key's file is left empty because sameTextureKey does not look at it; whatever texture holds
// the slot goes.
void OvAvatarAppearance::removeSkinTexture(int channel, int materialIndex, int textureStageIndex) {
    const OvAvatarTexture key{channel, materialIndex, textureStageIndex, String()};
    m_listSkinTextures.remove_if([&](const OvAvatarTexture& entry) { return sameTextureKey(entry, key); });
}

void OvAvatarAppearance::removeDecorationTexture(int channel, int materialIndex, int textureStageIndex) {
    const OvAvatarTexture key{channel, materialIndex, textureStageIndex, String()};
    m_listDecorationTextures.remove_if([&](const OvAvatarTexture& entry) { return sameTextureKey(entry, key); });
}

// Requires the file as well as the key, so a texture that replaced this one stays in place.
void OvAvatarAppearance::removeSkinTexture(const OvAvatarTexture& texture) {
    m_listSkinTextures.remove_if(
        [&](const OvAvatarTexture& entry) { return sameTextureKey(entry, texture) && entry.File == texture.File; });
}

void OvAvatarAppearance::removeDecorationTexture(const OvAvatarTexture& texture) {
    m_listDecorationTextures.remove_if(
        [&](const OvAvatarTexture& entry) { return sameTextureKey(entry, texture) && entry.File == texture.File; });
}

void OvAvatarAppearance::removeMaterialOverride(int channel, int subEntityIndex, const String& materialName) {
    const OvAvatarMaterial key{channel, subEntityIndex, materialName};
    m_listMaterialOverrides.remove_if([&](const OvAvatarMaterial& entry) { return sameMaterialKey(entry, key); });
}

void OvAvatarAppearance::removeDecorationMaterialOverride(int channel, int subEntityIndex, const String& materialName) {
    const OvAvatarDecorationMaterial key{channel, subEntityIndex, materialName};
    m_listDecorationMaterialOverrides.remove_if(
        [&](const OvAvatarDecorationMaterial& entry) { return sameMaterialKey(entry, key); });
}

// Only the four key fields are filled in, since sameDecalKey compares nothing else. Removal keeps
// the remaining decals in layer order, so no new sort is needed.
void OvAvatarAppearance::removeDecalTexture(int channel, int materialIndex, int textureStageIndex, int layer) {
    OvAvatarDecal key;
    key.Channel = channel;
    key.MaterialIndex = materialIndex;
    key.TextureStageIndex = textureStageIndex;
    key.Layer = layer;
    m_listDecalTextures.remove_if([&](const OvAvatarDecal& entry) { return sameDecalKey(entry, key); });
}

void OvAvatarAppearance::removeDecalTexture(const OvAvatarDecal& decal) {
    m_listDecalTextures.remove_if(
        [&](const OvAvatarDecal& entry) { return sameDecalKey(entry, decal) && entry.File == decal.File; });
}

void OvAvatarAppearance::clearAppearance() {
    *this = OvAvatarAppearance();
}

// On failure the output keeps its former value, so use it only after a true result.
bool OvAvatarAppearance::findSkin(int channel, OvAvatarSkin& out) const {
    const auto found = m_mapSkins.find(channel);
    if (found == m_mapSkins.end())
        return false;
    out = found->second;
    return true;
}

bool OvAvatarAppearance::findDecoration(int channel, OvAvatarDecoration& out) const {
    const auto found = m_mapDecorations.find(channel);
    if (found == m_mapDecorations.end())
        return false;
    out = found->second;
    return true;
}

// Lists the files of skins, decorations, textures and decals; effects and material overrides add
// nothing. The result tells whether the list holds anything at the end, so entries the caller had
// already put there count too.
bool OvAvatarAppearance::getResources(std::list<OvAvatarResource>& out) const {
    for (const auto& [channel, skin] : m_mapSkins)
        appendResource(out, data::toModelName(skin.File), kMeshType);
    // The type is judged from the original file name, not from the converted model name: a
    // decoration with the mesh extension is a mesh, and any other is a group.
    for (const auto& [channel, decoration] : m_mapDecorations)
        appendResource(out, data::toModelName(decoration.File),
                       hasMeshExtension(decoration.File) ? kMeshType : kGroupType);
    for (const auto* textures : {&m_listSkinTextures, &m_listDecorationTextures})
        for (const OvAvatarTexture& texture : *textures)
            appendResource(out, texture.File, kTextureType);
    for (const OvAvatarDecal& decal : m_listDecalTextures)
        appendResource(out, decal.File, kTextureType);
    return !out.empty();
}

// On a clash the other appearance wins, and what it does not mention stays. Textures, materials
// and decals go through the add methods to keep one entry per key, and decals in layer order.
OvAvatarAppearance& OvAvatarAppearance::addAppearance(const OvAvatarAppearance& other) {
    if (&other == this) // the lists would change under their own walk
        return addAppearance(OvAvatarAppearance(other));
    for (const auto& [channel, skin] : other.m_mapSkins)
        m_mapSkins[channel] = skin;
    for (const auto& [channel, decoration] : other.m_mapDecorations)
        m_mapDecorations[channel] = decoration;
    for (const OvAvatarTexture& texture : other.m_listSkinTextures)
        addSkinTexture(texture);
    for (const OvAvatarTexture& texture : other.m_listDecorationTextures)
        addDecorationTexture(texture);
    for (const OvAvatarMaterial& material : other.m_listMaterialOverrides)
        addMaterialOverride(material);
    for (const OvAvatarDecorationMaterial& material : other.m_listDecorationMaterialOverrides)
        addDecorationMaterialOverride(material);
    for (const OvAvatarDecal& decal : other.m_listDecalTextures)
        addDecalTexture(decal);
    // Assigns directly instead of calling addEffectEx, which would keep the effect already on the
    // channel.
    for (const auto& [channel, effect] : other.m_mapEffectsEx)
        m_mapEffectsEx[channel] = effect;
    return *this;
}

// Undoes an outfit piece by piece: entries that no longer match what the other appearance holds
// are left on.
OvAvatarAppearance& OvAvatarAppearance::removeAppearance(const OvAvatarAppearance& other) {
    // Works from a copy, because the removals would otherwise erase entries from the containers
    // being walked.
    if (&other == this)
        return removeAppearance(OvAvatarAppearance(other));
    for (const auto& entry : other.m_mapSkins)
        removeSkin(entry.second);
    for (const auto& entry : other.m_mapDecorations)
        removeDecoration(entry.second);
    for (const OvAvatarTexture& texture : other.m_listSkinTextures)
        removeSkinTexture(texture);
    for (const OvAvatarTexture& texture : other.m_listDecorationTextures)
        removeDecorationTexture(texture);
    // Material overrides are matched by key alone, as they have no variant that compares a whole
    // record.
    for (const OvAvatarMaterial& material : other.m_listMaterialOverrides)
        removeMaterialOverride(material.Channel, material.SubEntityIndex, material.MaterialName);
    for (const OvAvatarDecorationMaterial& material : other.m_listDecorationMaterialOverrides)
        removeDecorationMaterialOverride(material.Channel, material.SubEntityIndex, material.MaterialName);
    for (const OvAvatarDecal& decal : other.m_listDecalTextures)
        removeDecalTexture(decal);
    for (const auto& entry : other.m_mapEffectsEx)
        removeEffectEx(entry.second);
    return *this;
}

} // namespace OrvelEngine
