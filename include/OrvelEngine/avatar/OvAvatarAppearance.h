#pragma once
// What an avatar wears: skins, decorations, effects, replacement textures, material overrides and decals,
// each entry in a channel (a body or equipment slot that only the content gives a meaning).

#include "OrvelEngine/OvPrerequisites.h"

#include <cstdint>
#include <list>
#include <map>

namespace OrvelEngine {

/// A skin model of one channel.
struct OV_EXPORT OvAvatarSkin {
    int Channel = 0;
    String File;
};

/// A model (group or mesh) hung on a bone.
struct OV_EXPORT OvAvatarDecoration {
    int Channel = 0;
    /// The bone (link point) it hangs on.
    String Link;
    String File;
    bool WorldSpace = false;
    bool InheritRotate = true;
    bool InheritScale = false;
    /// Kept and saved; the renderer does not use it.
    float ScaleBias = 1.0f;
    /// A motion name; kept and saved, the renderer does not use it.
    String Motion;
};

/// An effect bound to the avatar.
struct OV_EXPORT OvAvatarEffect {
    int Channel = 0;
    String File;
    /// The bone the effect follows.
    String Link;
    /// The bone the effect turns toward.
    String HeadTo;
    bool InheritRotate = true;
    bool InheritScale = true;
};

/// A texture that replaces one texture unit of a skin's or decoration's material.
struct OV_EXPORT OvAvatarTexture {
    int Channel = 0;
    int MaterialIndex = 0;
    int TextureStageIndex = 0;
    String File;
};

/// A texture painted over a rectangle of a skin texture.
struct OV_EXPORT OvAvatarDecal {
    int Channel = 0;
    int MaterialIndex = 0;
    int TextureStageIndex = 0;
    String File;
    /// Stacking order: lower layers are painted first.
    int Layer = 0;
    /// The rectangle on the target texture, in texels.
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool AlphaBlend = false;
    /// Blend codes, meaningful with AlphaBlend.
    std::uint8_t SrcBlend = 1;
    std::uint8_t DestBlend = 0;
    std::uint8_t BlendFactor = 255;
    bool BlendColor = false;
    /// The tint, meaningful with BlendColor.
    std::uint8_t BlendColorR = 255;
    std::uint8_t BlendColorG = 255;
    std::uint8_t BlendColorB = 255;
};

/// The material that replaces one sub-entity's material of a skin.
struct OV_EXPORT OvAvatarMaterial {
    int Channel = 0;
    int SubEntityIndex = 0;
    String MaterialName;
};

/// The material that replaces one sub-entity's material of a decoration.
struct OV_EXPORT OvAvatarDecorationMaterial {
    int Channel = 0;
    int SubEntityIndex = 0;
    String MaterialName;
};

/// One file an appearance needs, for loading or downloading it.
struct OV_EXPORT OvAvatarResource {
    String name;
    /// "Mesh", "Group" or "Texture".
    String type;

    bool operator==(const OvAvatarResource& other) const { return name == other.name && type == other.type; }
};

/// A value type: copies share nothing. Skins, decorations and effects are keyed by channel; the lists keep
/// the order of adding, but decals are kept sorted by layer (equal layers in the order of adding).
/// Not thread-safe; an appearance is used by one thread at a time.
class OV_EXPORT OvAvatarAppearance {
public:
    /// Store the record in its channel, replacing what the channel held.
    void addSkin(const OvAvatarSkin& skin);
    void addDecoration(const OvAvatarDecoration& decoration);
    /// Stores the effect only in a channel that holds none yet: the first effect of a channel stays.
    void addEffectEx(const OvAvatarEffect& effect);
    /// Replace the entries of the same channel, material index and texture stage, then append.
    void addSkinTexture(const OvAvatarTexture& texture);
    void addDecorationTexture(const OvAvatarTexture& texture);
    /// Replace the entries of the same channel, sub-entity and material name, then append; other materials of
    /// the same sub-entity stay beside it.
    void addMaterialOverride(const OvAvatarMaterial& material);
    void addDecorationMaterialOverride(const OvAvatarDecorationMaterial& material);
    /// Replaces the decals of the same channel, material index, texture stage and layer; the new one goes after
    /// the decals of its layer.
    void addDecalTexture(const OvAvatarDecal& decal);

    /// Remove a channel's entry whatever it holds.
    void removeSkin(int channel);
    void removeDecoration(int channel);
    void removeEffectEx(int channel);
    /// Remove the channel's entry only when it is the same: the same file for a skin, the same link and file for
    /// a decoration or an effect.
    void removeSkin(const OvAvatarSkin& skin);
    void removeDecoration(const OvAvatarDecoration& decoration);
    void removeEffectEx(const OvAvatarEffect& effect);
    /// Remove every entry of that channel, material index and texture stage.
    void removeSkinTexture(int channel, int materialIndex, int textureStageIndex);
    void removeDecorationTexture(int channel, int materialIndex, int textureStageIndex);
    /// Remove every entry with the record's channel, file, material index and texture stage.
    void removeSkinTexture(const OvAvatarTexture& texture);
    void removeDecorationTexture(const OvAvatarTexture& texture);
    void removeMaterialOverride(int channel, int subEntityIndex, const String& materialName);
    void removeDecorationMaterialOverride(int channel, int subEntityIndex, const String& materialName);
    void removeDecalTexture(int channel, int materialIndex, int textureStageIndex, int layer);
    /// The four keys and the same file.
    void removeDecalTexture(const OvAvatarDecal& decal);
    void clearAppearance();

    /// Copy the channel's entry out; false, with `out` untouched, for an empty channel.
    bool findSkin(int channel, OvAvatarSkin& out) const;
    bool findDecoration(int channel, OvAvatarDecoration& out) const;

    /// Appends the model and texture files of the skins, decorations, textures and decals that `out` does not
    /// hold yet. Model names are rewritten from ".mesh" and ".grp" to ".mdl"; a decoration counts as "Mesh"
    /// when its file ends in ".mesh" in any case, else "Group". True when `out` is not empty afterwards.
    bool getResources(std::list<OvAvatarResource>& out) const;

    /// Merges `other` over this appearance: every channel and every texture, material and decal key it names
    /// takes its entry (its effects replace those of their channels); the rest stays. Returns this one.
    OvAvatarAppearance& addAppearance(const OvAvatarAppearance& other);
    /// Takes out the entries of `other` that this appearance still holds unchanged (as the record forms of the
    /// removers compare them). Returns this one.
    OvAvatarAppearance& removeAppearance(const OvAvatarAppearance& other);

    std::map<int, OvAvatarSkin> m_mapSkins;
    std::map<int, OvAvatarDecoration> m_mapDecorations;
    std::list<OvAvatarTexture> m_listSkinTextures;
    std::list<OvAvatarTexture> m_listDecorationTextures;
    std::list<OvAvatarDecal> m_listDecalTextures;
    std::map<int, OvAvatarEffect> m_mapEffectsEx;
    std::list<OvAvatarMaterial> m_listMaterialOverrides;
    std::list<OvAvatarDecorationMaterial> m_listDecorationMaterialOverrides;
};

} // namespace OrvelEngine
