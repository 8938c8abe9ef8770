#pragma once
// Finding data files among Ogre's resource groups, and the engine's resource-name rewrites.

#include "OrvelEngine/OvPrerequisites.h"

#include <OgreDataStream.h>

namespace OrvelEngine::data {

/// The name with every backslash turned into a slash, so that names and locations written for a
/// system that separates folders with backslashes work here.
String withForwardSlashes(String name);

/// Opens a data file searching every resource group. The name may use backslashes, and when no
/// resource has that exact name a resource whose name differs only in letter case is taken (data
/// files are named with no regard to case; Ogre's names are case-sensitive). Null, with one log
/// line, when nothing matches or the archive fails. Host thread only: Ogre's resource groups
/// have no lock.
Ogre::DataStreamPtr openDataResource(const String& name);

/// Whether openDataResource would find a file of that name, whatever its letter case. Host thread only.
bool dataResourceExists(const String& name);

/// The name with every ".mesh" and then every ".grp" replaced by ".mdl", case-sensitively.
String toModelName(const String& name);

/// The name with every ".skeleton" replaced by ".skl", case-sensitively.
String toSkeletonName(const String& name);

} // namespace OrvelEngine::data
