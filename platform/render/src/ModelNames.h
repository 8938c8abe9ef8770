#pragma once
// The one rewrite of resource names: content authored on a system that ignores case names
// files in any case and with Ogre's own extensions, while this layer stores them lower-cased
// under the engine's extensions.

#include <OgrePrerequisites.h>

namespace rkrender {

/// Lower-cased file name without folders, ".mesh" and ".grp" turned into ".mdl", ".skeleton" into ".skl".
Ogre::String modelKey(const Ogre::String& name);

/// Whether a name ends in `ending`, letter for letter. Ogre's own test reads before the name when the ending is
/// the longer of the two.
bool hasEnding(const Ogre::String& name, const Ogre::String& ending);

} // namespace rkrender
