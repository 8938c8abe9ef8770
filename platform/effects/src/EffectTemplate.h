#pragma once
// Effect templates: what an effect is made of, read from its template file.

#include <rk/effects/OrvelEffect.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace OrvelEffect {

/// One template file, "<name>.efx2". Lines of words; "#" starts a comment:
///   life <seconds>        how long the effect emits; 0 (the default): until it is deactivated
///   linger <seconds>      the longest its particles are given to die out once it ends (default 2)
///   attack <0|1>          the effect is a hit on its target
///   snap none|ground|water  keeps the effect's node on the ground, or on the ground or the water
///   system <particle template> [x y z [scale]]  an Ogre particle system at that offset, any number of them
struct EffectTemplate {
    enum class Snap { None, Ground, Water };
    struct System {
        String particleTemplate;
        Ogre::Vector3 offset = Ogre::Vector3::ZERO;
        float scale = 1.0f;
    };

    float life = 0.0f;
    float linger = 2.0f;
    bool attack = false;
    Snap snap = Snap::None;
    std::vector<System> systems;
};

/// Walks the lines of a library script, without comments ("#" on) and blank lines, handing each line's words to
/// `readLine`. False, with the line in `error`, at the first line `readLine` refuses.
bool readScriptLines(const String& text, const std::function<bool(const std::vector<String>&)>& readLine,
                     String& error);

/// Reads a template's text. False, with the line in `error`, for an unknown word, a number that does not read or
/// a file without systems.
bool parseEffectTemplate(const String& text, EffectTemplate& out, String& error);

/// The templates read so far, by name. Host thread only.
class EffectTemplateLibrary {
public:
    /// The template of that name, read from the resource groups the first time; null when there is no such file,
    /// it does not read, or it names a particle template Ogre does not have. A failure is logged once a name.
    const EffectTemplate* find(const String& name);
    void clear() { m_templates.clear(); }

private:
    std::map<String, std::unique_ptr<EffectTemplate>> m_templates;
};

} // namespace OrvelEffect
