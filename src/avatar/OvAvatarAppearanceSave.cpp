// Writing the "AvatarAppearances" file.
#include "OrvelEngine/avatar/OvAvatarAppearanceManager.h"

#include "data/XmlDocument.h"

namespace OrvelEngine {
namespace {

// The writer leaves ScaleBias out at this value, so a saved file reads back the same only while a
// new OvAvatarDecoration starts with it too.
constexpr float kDefaultScaleBias = 1.0f;

/// A section's container and its items, written only when there are items.
template <class Container, class WriteItem>
void writeSection(data::XmlOutElement& appearance, const char* section, const char* item, const Container& items,
                  WriteItem writeItem) {
    if (items.empty())
        return;
    data::XmlOutElement container = appearance.append(section);
    // The callback gets the container's entry as it is. For the map sections that is a pair of key
    // and value, hence the small lambdas that pass entry.second on; the list sections hand over
    // their element directly.
    for (const auto& entry : items)
        writeItem(container.append(item), entry);
}

template <class Material>
void writeMaterial(data::XmlOutElement out, const Material& material) {
    out.write("Channel", material.Channel)
        .write("SubEntityIndex", material.SubEntityIndex)
        .write("MaterialName", material.MaterialName);
}

void writeTexture(data::XmlOutElement out, const OvAvatarTexture& texture) {
    out.write("Channel", texture.Channel)
        .write("MaterialIndex", texture.MaterialIndex)
        .write("TextureStageIndex", texture.TextureStageIndex)
        .write("File", texture.File);
}

void writeDecoration(data::XmlOutElement out, const OvAvatarDecoration& decoration) {
    // Channel and file are written for each decoration, the rest only where it differs from an
    // assumed default: no link, no motion, WorldSpace off, InheritRotate on, InheritScale off. The
    // reader leaves such values to the struct, so a changed default there needs the same change
    // here.
    out.write("Channel", decoration.Channel).write("File", decoration.File);
    if (!decoration.Link.empty())
        out.write("Link", decoration.Link);
    if (decoration.WorldSpace)
        out.write("WorldSpace", "1");
    if (!decoration.InheritRotate)
        out.write("InheritRotate", "0");
    if (decoration.InheritScale)
        out.write("InheritScale", "1");
    // An exact comparison: 1.0 is left out, 1.5 is written.
    if (decoration.ScaleBias != kDefaultScaleBias)
        out.writeFixed("ScaleBias", decoration.ScaleBias);
    if (!decoration.Motion.empty())
        out.write("Motion", decoration.Motion);
}

void writeEffect(data::XmlOutElement out, const OvAvatarEffect& effect) {
    // Follows the same scheme as writeDecoration with one difference: for an effect InheritScale
    // counts as on by default, so here the off state is the one written, as "0".
    out.write("Channel", effect.Channel).write("File", effect.File);
    if (!effect.Link.empty())
        out.write("Link", effect.Link);
    if (!effect.HeadTo.empty())
        out.write("HeadTo", effect.HeadTo);
    if (!effect.InheritRotate)
        out.write("InheritRotate", "0");
    if (!effect.InheritScale)
        out.write("InheritScale", "0");
}

void writeDecal(data::XmlOutElement out, const OvAvatarDecal& decal) {
    // Nearly all decal values are written even when zero, unlike those of decorations and effects.
    // The byte fields are widened to int, the type readByte takes them back through.
    out.write("Channel", decal.Channel)
        .write("MaterialIndex", decal.MaterialIndex)
        .write("TextureStageIndex", decal.TextureStageIndex)
        .write("Layer", decal.Layer)
        .write("File", decal.File)
        .write("Left", decal.Left)
        .write("Top", decal.Top)
        .write("Right", decal.Right)
        .write("Bottom", decal.Bottom)
        .write("AlphaBlend", decal.AlphaBlend ? 1 : 0);
    // Blend modes and, further down, colour bytes are written only under their flag, matching the
    // reader, which ignores them when the flag is off.
    if (decal.AlphaBlend)
        out.write("SrcBlend", int{decal.SrcBlend}).write("DestBlend", int{decal.DestBlend});
    out.write("BlendFactor", int{decal.BlendFactor}).write("BlendColor", decal.BlendColor ? 1 : 0);
    if (decal.BlendColor)
        out.write("BlendColorR", int{decal.BlendColorR})
            .write("BlendColorG", int{decal.BlendColorG})
            .write("BlendColorB", int{decal.BlendColorB});
}

/// The sections of one appearance, in the order the file has always had them.
void writeAppearance(data::XmlOutElement out, const OvAvatarAppearance& appearance) {
    // The reader finds each section by its name, so this order matters for the look of the file
    // and not for loading it.
    writeSection(out, "Skins", "Skin", appearance.m_mapSkins, [](data::XmlOutElement item, const auto& entry) {
        item.write("Channel", entry.second.Channel).write("File", entry.second.File);
    });
    writeSection(out, "MaterialOverrides", "MaterialOverride", appearance.m_listMaterialOverrides,
                 writeMaterial<OvAvatarMaterial>);
    writeSection(out, "DecorationMaterialOverrides", "DecorationMaterialOverride",
                 appearance.m_listDecorationMaterialOverrides, writeMaterial<OvAvatarDecorationMaterial>);
    writeSection(out, "DecorationTextures", "DecorationTexture", appearance.m_listDecorationTextures, writeTexture);
    writeSection(out, "SkinTextures", "SkinTexture", appearance.m_listSkinTextures, writeTexture);
    // Decorations without a file are filtered out before writeSection sees the map, because its
    // test for emptiness decides about the container. With two decorations that both lack a file,
    // no "Decorations" element is written at all.
    std::map<int, OvAvatarDecoration> decorations;
    for (const auto& [channel, decoration] : appearance.m_mapDecorations)
        if (!decoration.File.empty())
            decorations.emplace(channel, decoration);
    writeSection(out, "Decorations", "Decoration", decorations,
                 [](data::XmlOutElement item, const auto& entry) { writeDecoration(item, entry.second); });
    writeSection(out, "EffectsEx", "EffectEx", appearance.m_mapEffectsEx,
                 [](data::XmlOutElement item, const auto& entry) { writeEffect(item, entry.second); });
    writeSection(out, "DecalTextures", "DecalTexture", appearance.m_listDecalTextures, writeDecal);
}

} // namespace

// Builds the document from the id groups, not from the appearance table. An appearance put in with
// addAppearance is therefore written only if some group of that avatar lists its id. The result is
// that of the final save.
bool OvAvatarAppearanceManager::saveXMLFile(const String& path) {
    data::XmlDocument document;
    data::XmlOutElement root = document.createRoot("AvatarAppearances");
    for (const auto& [name, groups] : m_mapAppIDGroups) {
        data::XmlOutElement avatar = root.append("Avatar");
        avatar.write("Name", name);
        for (const OvAvatarAppIDGroup& group : groups) {
            data::XmlOutElement groupOut = avatar.append("AppearanceGroup");
            groupOut.write("Name", group.Name).write("SuitID", group.SuitID);
            for (const auto& [id, appearanceName] : group.m_mapIdNames) {
                // Made anew for each id, because queryAppearance adds to the object it is given
                // and would otherwise carry sections over from the previous id. When an id has no
                // appearance the object stays empty, and the element gets its Id and Name but no
                // sections.
                OvAvatarAppearance appearance;
                queryAppearance(name, id, appearance);
                data::XmlOutElement element = groupOut.append("Appearance");
                // Signed, as the reader takes it: an id with the top bit set reads back as the same bits.
                element.write("Id", static_cast<int>(id)).write("Name", appearanceName);
                writeAppearance(element, appearance);
            }
        }
    }
    return document.save(path);
}

} // namespace OrvelEngine
