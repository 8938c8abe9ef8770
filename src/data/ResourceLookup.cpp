/*
 * Finds data files whose names may carry backslashes or other letter case than the stored
 * resource. Opening and the existence test turn the slashes and then share one search, so both
 * match the same names. Opening goes on to ask Ogre for the stored name and group the search
 * returned, and logs what fails, while the existence test stays silent. The rewrites at the end
 * are plain text replacements and do not consult the resource groups.
 */
#include "data/ResourceLookup.h"

#include "data/DataLog.h"
#include "data/TextParse.h"

#include "OrvelEngine/shell/OvUtil.h"

#include <OgreException.h>
#include <OgreResourceGroupManager.h>

#include <OgreString.h>

#include <algorithm>
#include <optional>

namespace OrvelEngine::data {
namespace {

String baseName(const String& name) {
    const std::size_t slash = name.find_last_of('/');
    return slash == String::npos ? name : name.substr(slash + 1);
}

struct Located {
    String name;
    String group;
};

/// The resource to open for `name`: itself where it exists, else one that differs only in case.
/// A name without a folder also matches a resource listed below a folder, as Ogre's index does.
std::optional<Located> locate(const String& name) {
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    // An exact name wins over a case variant and spares the walk through every group's listing.
    if (groups.resourceExistsInAnyGroup(name))
        return Located{name, groups.findGroupContainingResource(name)};
    // A name with a folder must match a whole listed path: "b.xml" finds "Maps/B.xml", but
    // "x/b.xml" does not. With several matches, the first in listing order is taken.
    const bool bareName = name.find('/') == String::npos;
    for (const String& group : groups.getResourceGroups()) {
        const Ogre::StringVectorPtr listed = groups.listResourceNames(group);
        for (const String& candidate : *listed) {
            if (equalNoCase(candidate, name) || (bareName && equalNoCase(baseName(candidate), name)))
                return Located{candidate, group};
        }
    }
    return std::nullopt;
}

} // namespace

String withForwardSlashes(String name) {
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

Ogre::DataStreamPtr openDataResource(const String& requested) {
    if (!Ogre::ResourceGroupManager::getSingletonPtr()) {
        logDataProblem(requested, "no resource groups to search");
        return {};
    }
    const String name = withForwardSlashes(requested);
    try {
        const std::optional<Located> found = locate(name);
        if (!found) {
            logDataProblem(requested, "not found in any resource group");
            return {};
        }
        // The listed spelling is opened, as the requested one may differ from it in case or lack
        // the folder.
        Ogre::DataStreamPtr stream = Ogre::ResourceGroupManager::getSingleton().openResource(found->name, found->group);
        if (!stream)
            logDataProblem(requested, "could not be opened");
        return stream;
    } catch (const Ogre::Exception& error) {
        logDataProblem(requested, error.getDescription());
        return {};
    }
}

bool dataResourceExists(const String& requested) {
    if (!Ogre::ResourceGroupManager::getSingletonPtr())
        return false;
    try {
        return locate(withForwardSlashes(requested)).has_value();
    } catch (const Ogre::Exception&) {
        return false;
    }
}

String toModelName(const String& name) {
    // Occurrences anywhere in the name are replaced, not just the ending: "a.mesh.grp" becomes
    // "a.mdl.mdl".
    return Ogre::StringUtil::replaceAll(Ogre::StringUtil::replaceAll(name, kMeshExtension, kModelExtension),
                                        kGroupExtension, kModelExtension);
}

String toSkeletonName(const String& name) {
    return Ogre::StringUtil::replaceAll(name, kSkeletonExtension, kSklExtension);
}

} // namespace OrvelEngine::data
