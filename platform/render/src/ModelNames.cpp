/*
 * Brings resource names to one form so that they can serve as map keys. modelKey strips folders,
 * lowers the case and swaps the extension, using hasEnding for the last step.
 */
#include "ModelNames.h"

#include <OgreStringConverter.h>

#include <array>
#include <utility>

namespace rkrender {

Ogre::String modelKey(const Ogre::String& name) {
    Ogre::String key = name;
    const size_t slash = key.find_last_of("/\\");
    if (slash != Ogre::String::npos)
        key.erase(0, slash + 1);
    // Has to come before the endings are compared, since they are listed in lower case.
    // "Models\Hero.MESH" becomes "hero.mesh" here and "hero.mdl" below.
    Ogre::StringUtil::toLowerCase(key);
    static const std::array<std::pair<const char*, const char*>, 3> kRewrites{
        {{".mesh", ".mdl"}, {".grp", ".mdl"}, {".skeleton", ".skl"}}};
    for (const auto& [from, to] : kRewrites) {
        if (hasEnding(key, from)) {
            key.replace(key.size() - Ogre::String(from).size(), Ogre::String::npos, to);
            break;
        }
    }
    return key;
}

bool hasEnding(const Ogre::String& name, const Ogre::String& ending) {
    // The length test comes first: for a name shorter than the ending the subtraction would wrap
    // round to a huge position.
    return name.size() >= ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0;
}

} // namespace rkrender
