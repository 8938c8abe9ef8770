#include "OrvelEngine/shell/OvUtil.h"

#include "data/DataLog.h"
#include "data/ResourceLookup.h"

#include <OgreArchive.h>
#include <OgreArchiveManager.h>
#include <OgreConfigFile.h>
#include <OgreException.h>
#include <OgreResourceGroupManager.h>

#include <array>

namespace OrvelEngine {
namespace {

/// The section whose locations are added alone, without the folders below them.
const String kBootstrapSection = "Bootstrap";

/// Folders that are never added as locations of their own, nor anything below them. They are
/// matched against a location as written in the file (often with a backslash after
/// "client_media") joined with "/" to a folder listed below it.
constexpr std::array<const char*, 21> kExcludedFolders = {
    "client_media\\data/changjing",  "client_media\\data/jiaose",   "client_media\\data/models",
    "client_media\\data2/changjing", "client_media\\data2/jiaose",  "client_media\\data2/models",
    "client_media\\data3/changjing", "client_media\\data3/jiaose",  "client_media\\data3/models",
    "client_media\\data4/changjing", "client_media\\data4/jiaose",  "client_media\\data4/models",
    "client_media\\base/compositer", "client_media\\base/programs", "client_media\\base/scene",
    "client_media\\base/script",     "client_media\\base/test",     "client_media\\base/textures",
    "client_media\\base/tools",      "client_media\\core",          "client_media\\data/texiao"};

bool isExcluded(const String& location) {
    for (const char* folder : kExcludedFolders)
        if (location.find(folder) != String::npos)
            return true;
    return false;
}

void addLocation(const String& location, const String& type, const String& group) {
    Ogre::ResourceGroupManager::getSingleton().addResourceLocation(data::withForwardSlashes(location), type, group,
                                                                   /*recursive=*/false);
}

/// Adds every folder below the location, except the excluded ones, as a location of its own.
void addSubFolders(const String& location, const String& type, const String& group) {
    Ogre::Archive* archive =
        Ogre::ArchiveManager::getSingleton().load(data::withForwardSlashes(location), type, /*readOnly=*/true);
    if (!archive)
        return;
    const Ogre::StringVectorPtr folders = archive->list(/*recursive=*/true, /*dirs=*/true);
    for (const String& folder : *folders) {
        const String candidate = location + "/" + folder;
        if (!isExcluded(candidate))
            addLocation(candidate, type, group);
    }
}

} // namespace

void OvUtil_SetupResources(const String& fileName) {
    Ogre::ConfigFile file;
    try {
        file.load(data::withForwardSlashes(fileName), "\t:=", /*trimWhitespace=*/true);
    } catch (const Ogre::Exception& error) {
        data::logDataProblem(fileName, error.getDescription());
        return;
    }
    for (const auto& [group, entries] : file.getSettingsBySection()) {
        for (const auto& [type, location] : entries) {
            try {
                addLocation(location, type, group);
                if (group != kBootstrapSection)
                    addSubFolders(location, type, group);
            } catch (const Ogre::Exception& error) {
                data::logDataProblem(fileName, location + ": " + error.getDescription());
            }
        }
    }
}

} // namespace OrvelEngine
