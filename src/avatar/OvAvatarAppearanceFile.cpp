// Reading the "AvatarAppearances" file.
#include "OrvelEngine/avatar/OvAvatarAppearanceManager.h"

#include "data/ResourceLookup.h"
#include "data/XmlDocument.h"

#include <algorithm>
#include <cstdint>

namespace OrvelEngine {
namespace {

// Tags for the OvAvatarResource entries that the section parsers below add to an avatar's resource
// list. Skins are listed as meshes, skin textures, decoration textures and decals as textures;
// decorations, effects and material overrides add no entry.
const String kMeshType = "Mesh";
const String kTextureType = "Texture";

/// The items of one section: the first item element inside the first container, then every sibling after it.
data::XmlElementRange itemsOf(const data::XmlElement& appearance, const char* section, const char* item) {
    return appearance.child(section).childrenFrom(item);
}

/// A model file name as the tables keep it: rewritten to the engine's extension, then lowered.
String storedModelName(const String& file) {
    // Lowering comes last so that it also covers the extension toModelName writes. Skins and
    // decorations both go through here, so one file spelled in two cases ends up under one name.
    return toLowerName(data::toModelName(file));
}

/// An integer attribute whose low eight bits are kept.
void readByte(const data::XmlElement& element, const char* name, std::uint8_t& value) {
    // The attribute goes through an int, seeded with the current value, and is cut to a byte only
    // when the read succeeds; otherwise the field stays as it was. Out-of-range numbers wrap
    // instead of being clamped: 300 is stored as 44, and -1 as 255.
    int wide = value;
    if (element.read(name, wide))
        value = static_cast<std::uint8_t>(wide);
}

} // namespace

// Replaces the loaded appearances with those of the file. It returns false when the resource
// cannot be loaded or has no "AvatarAppearances" root, and in both cases the present tables are
// untouched. True means only that the root was found: an avatar or appearance that parseAvatar
// skips is not reported.
bool OvAvatarAppearanceManager::loadXMLFile(const String& fileName) {
    data::XmlDocument document;
    if (!document.loadResource(fileName))
        return false;
    const data::XmlElement root = document.root("AvatarAppearances");
    if (!root)
        return false;
    // Clearing waits until the root is known to exist, so a failed load keeps the old data. It
    // must also come before the loop, because parseAvatar tests new ids against the table and
    // would take the previous load's ids for repeats.
    clearAppearanceGroups();
    for (const data::XmlElement avatar : root.childrenFrom("Avatar"))
        parseAvatar(avatar);
    return true;
}

// Reads one avatar into three local containers and stores them only at the end, under the lowered
// name. Lookups in the manager do not lower the name themselves, so this spelling is the key
// callers have to use. An element without a name is skipped whole.
void OvAvatarAppearanceManager::parseAvatar(const data::XmlElement& avatar) {
    String name;
    if (!avatar.require("Name", name))
        return;
    name = toLowerName(name);
    // Refers to what an earlier element of the same name stored, or is end(). The table is not
    // changed before the assignments at the bottom, so the iterator holds for the whole loop.
    const auto earlier = m_mapAppearanceGroups.find(name);
    AppearanceMap appearances;
    std::vector<OvAvatarAppIDGroup> groups;
    std::vector<OvAvatarResource> resources;
    for (const data::XmlElement groupElement : avatar.childrenFrom("AppearanceGroup")) {
        OvAvatarAppIDGroup group;
        groupElement.readWord("Name", group.Name);
        groupElement.read("SuitID", group.SuitID);
        for (const data::XmlElement element : groupElement.childrenFrom("Appearance")) {
            String idText;
            // The text serves only to find out whether the attribute is there; the number itself
            // comes from the second read. An appearance without an id is skipped and the group
            // goes on, unlike the repeated id below, which ends the group.
            if (!element.require("Id", idText))
                continue;
            int id = 0;
            element.read("Id", id);
            String appearanceName;
            element.readWord("Name", appearanceName);
            // An id that an earlier element of this name already holds ends the group.
            if (earlier != m_mapAppearanceGroups.end() && earlier->second.count(static_cast<unsigned int>(id)))
                break;
            OvAvatarAppearance appearance;
            // The parsers share one resource list for the whole avatar, across its groups and
            // appearances, so its order follows the file and, within an appearance, the order of
            // these calls. Each parser fills only its own section of the appearance.
            parseXMLSkin(element, appearance, resources);
            parseXMLDecoration(element, appearance, resources);
            parseXMLEffectEx(element, appearance, resources);
            parseXMLMaterialOverride(element, appearance, resources);
            parseXMLDecorationMaterialOverride(element, appearance, resources);
            parseXMLSkinTexture(element, appearance, resources);
            parseXMLDecorationTexture(element, appearance, resources);
            parseXMLDecalTexture(element, appearance, resources);
            // The first appearance with an id wins within one avatar element. The key is the id's
            // bits as unsigned, so -1 in the file becomes 4294967295, and saveXMLFile casts it
            // back.
            appearances.try_emplace(static_cast<unsigned int>(id), std::move(appearance));
            // Names are kept per group while appearances are kept per avatar. If two groups of
            // this element both list id 5, both keep a name for it, but the two names lead to the
            // one appearance read first.
            group.m_mapIdNames.try_emplace(static_cast<unsigned int>(id), appearanceName);
        }
        // A group ended by the break is still kept, with the ids read before it. A group without
        // appearances is kept too, so its name and SuitID survive a save.
        groups.push_back(std::move(group));
    }
    // The three tables are filled under the same key and belong together: saveXMLFile walks the id
    // groups and fetches each appearance by that name. Assignment replaces what the name held
    // before; it does not merge.
    m_mapAppearanceGroups[name] = std::move(appearances);
    m_mapAppIDGroups[name] = std::move(groups);
    m_mapAvatarResources[name] = std::move(resources);
}

// Skins are the one section whose files are listed without repeats: a mesh worn by several
// appearances of the avatar gets one resource entry. The search is linear over the whole list,
// textures included.
void OvAvatarAppearanceManager::parseXMLSkin(const data::XmlElement& element, OvAvatarAppearance& appearance,
                                             std::vector<OvAvatarResource>& resources) {
    for (const data::XmlElement item : itemsOf(element, "Skins", "Skin")) {
        OvAvatarSkin skin;
        item.read("Channel", skin.Channel);
        item.readWord("File", skin.File);
        skin.File = storedModelName(skin.File);
        appearance.addSkin(skin);
        const OvAvatarResource resource{skin.File, kMeshType};
        // The test for an empty name is made on the rewritten name and guards only the resource
        // list; the skin itself has been added to the appearance already.
        if (!skin.File.empty() && std::find(resources.begin(), resources.end(), resource) == resources.end())
            resources.push_back(resource);
    }
}

// Decorations without a file are dropped. The resource parameter is there for the common signature
// and is left unnamed, since decoration models are not put in the avatar's list.
void OvAvatarAppearanceManager::parseXMLDecoration(const data::XmlElement& element, OvAvatarAppearance& appearance,
                                                   std::vector<OvAvatarResource>&) {
    for (const data::XmlElement item : itemsOf(element, "Decorations", "Decoration")) {
        OvAvatarDecoration decoration;
        item.read("Channel", decoration.Channel);
        item.read("File", decoration.File);
        item.read("Link", decoration.Link);
        item.read("WorldSpace", decoration.WorldSpace);
        item.read("InheritRotate", decoration.InheritRotate);
        item.read("InheritScale", decoration.InheritScale);
        item.read("ScaleBias", decoration.ScaleBias);
        item.readWord("Motion", decoration.Motion);
        // The name is tested as read, before storedModelName rewrites it, so the test does not
        // depend on what the rewrite makes of an empty name.
        if (decoration.File.empty())
            continue;
        decoration.File = storedModelName(decoration.File);
        appearance.addDecoration(decoration);
    }
}

// Works like the decorations, but the file name is only lowered: an effect is no model, so its
// extension is left alone.
void OvAvatarAppearanceManager::parseXMLEffectEx(const data::XmlElement& element, OvAvatarAppearance& appearance,
                                                 std::vector<OvAvatarResource>&) {
    for (const data::XmlElement item : itemsOf(element, "EffectsEx", "EffectEx")) {
        OvAvatarEffect effect;
        item.read("Channel", effect.Channel);
        item.readWord("File", effect.File);
        item.read("InheritRotate", effect.InheritRotate);
        item.read("InheritScale", effect.InheritScale);
        item.read("Link", effect.Link);
        item.read("HeadTo", effect.HeadTo);
        if (effect.File.empty())
            continue;
        effect.File = toLowerName(effect.File);
        appearance.addEffectEx(effect);
    }
}

namespace {

/// Material overrides of skins and of decorations read alike.
template <class Material>
bool readMaterial(const data::XmlElement& item, Material& material) {
    // A template because the two override types are separate but carry the same three fields. The
    // result tells the caller whether the item has a material name; without one it is not added.
    item.read("Channel", material.Channel);
    item.read("SubEntityIndex", material.SubEntityIndex);
    item.readWord("MaterialName", material.MaterialName);
    return !material.MaterialName.empty();
}

/// Skin and decoration textures read alike; each is a file to load, listed once per item.
bool readTexture(const data::XmlElement& item, OvAvatarTexture& texture, std::vector<OvAvatarResource>& resources) {
    item.read("Channel", texture.Channel);
    item.read("MaterialIndex", texture.MaterialIndex);
    item.read("TextureStageIndex", texture.TextureStageIndex);
    item.readWord("File", texture.File);
    if (texture.File.empty())
        return false;
    // The name goes in as read, neither lowered nor searched for first as skins are, so a texture
    // used by three items appears three times.
    resources.push_back({texture.File, kTextureType});
    return true;
}

} // namespace

void OvAvatarAppearanceManager::parseXMLMaterialOverride(const data::XmlElement& element,
                                                         OvAvatarAppearance& appearance,
                                                         std::vector<OvAvatarResource>&) {
    for (const data::XmlElement item : itemsOf(element, "MaterialOverrides", "MaterialOverride")) {
        OvAvatarMaterial material;
        if (readMaterial(item, material))
            appearance.addMaterialOverride(material);
    }
}

void OvAvatarAppearanceManager::parseXMLDecorationMaterialOverride(const data::XmlElement& element,
                                                                   OvAvatarAppearance& appearance,
                                                                   std::vector<OvAvatarResource>&) {
    for (const data::XmlElement item : itemsOf(element, "DecorationMaterialOverrides", "DecorationMaterialOverride")) {
        OvAvatarDecorationMaterial material;
        if (readMaterial(item, material))
            appearance.addDecorationMaterialOverride(material);
    }
}

void OvAvatarAppearanceManager::parseXMLSkinTexture(const data::XmlElement& element, OvAvatarAppearance& appearance,
                                                    std::vector<OvAvatarResource>& resources) {
    for (const data::XmlElement item : itemsOf(element, "SkinTextures", "SkinTexture")) {
        OvAvatarTexture texture;
        if (readTexture(item, texture, resources))
            appearance.addSkinTexture(texture);
    }
}

void OvAvatarAppearanceManager::parseXMLDecorationTexture(const data::XmlElement& element,
                                                          OvAvatarAppearance& appearance,
                                                          std::vector<OvAvatarResource>& resources) {
    for (const data::XmlElement item : itemsOf(element, "DecorationTextures", "DecorationTexture")) {
        OvAvatarTexture texture;
        if (readTexture(item, texture, resources))
            appearance.addDecorationTexture(texture);
    }
}

// Reads a decal, its rectangle and its blending. The blend values depend on two flags, and
// writeDecal uses the same flags to decide what it writes, so a change to one side needs the same
// change on the other.
void OvAvatarAppearanceManager::parseXMLDecalTexture(const data::XmlElement& element, OvAvatarAppearance& appearance,
                                                     std::vector<OvAvatarResource>& resources) {
    for (const data::XmlElement item : itemsOf(element, "DecalTextures", "DecalTexture")) {
        OvAvatarDecal decal;
        item.read("Channel", decal.Channel);
        item.read("MaterialIndex", decal.MaterialIndex);
        item.read("TextureStageIndex", decal.TextureStageIndex);
        item.read("Layer", decal.Layer);
        item.read("Left", decal.Left);
        item.read("Top", decal.Top);
        item.read("Right", decal.Right);
        item.read("Bottom", decal.Bottom);
        item.readWord("File", decal.File);
        item.readNonZero("AlphaBlend", decal.AlphaBlend);
        // Without alpha blending the two blend modes are not looked at, even if the file gives
        // them, and keep the values a new decal starts with.
        if (decal.AlphaBlend) {
            readByte(item, "SrcBlend", decal.SrcBlend);
            readByte(item, "DestBlend", decal.DestBlend);
        }
        // Read whatever the flags say; only the three colour bytes below depend on BlendColor. As
        // with the other bytes, 256 would be stored as 0.
        readByte(item, "BlendFactor", decal.BlendFactor);
        item.readNonZero("BlendColor", decal.BlendColor);
        if (decal.BlendColor) {
            readByte(item, "BlendColorR", decal.BlendColorR);
            readByte(item, "BlendColorG", decal.BlendColorG);
            readByte(item, "BlendColorB", decal.BlendColorB);
        }
        appearance.addDecalTexture(decal);
        resources.push_back({decal.File, kTextureType});
    }
}

} // namespace OrvelEngine
