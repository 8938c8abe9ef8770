#pragma once
// The effect scripts' materials and the effect textures they draw with.

#include <rk/effects/OrvelEffect.h>

#include <map>
#include <set>

namespace OrvelEffect {

/// Effect textures by lower-cased name. Host thread only.
class EffectTextures {
public:
    void add(const String& name, CTexture* texture);
    CTexture* find(const String& name) const;

private:
    std::map<String, CTexture*> m_byName;
};

/// Reads the material scripts (see IEffectScriptLoader) as they appear in the resource groups. Host thread only.
class EffectScriptLoader final : public IEffectScriptLoader {
public:
    explicit EffectScriptLoader(const EffectTextures& textures) : m_textures(textures) {}

    SMaterial GetMaterial(const String& name) override;
    /// Forgets what was read; the scripts are read again on the next call.
    void clear();

private:
    /// The texture name of each material; empty for none.
    using Materials = std::map<String, String>;

    void readNewScripts();
    void readScript(const String& fileName, const String& group);

    const EffectTextures& m_textures;
    Materials m_materials;
    std::set<String> m_scriptsRead;
};

/// Reads one script's text into `materials` (a name defined before stays). False, with the line in `error`, for
/// a line that does not read; the lines before it are kept.
bool parseMaterialScript(const String& text, std::map<String, String>& materials, String& error);

} // namespace OrvelEffect
