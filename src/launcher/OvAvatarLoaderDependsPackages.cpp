// The launcher's answers: downloaded packages become resource locations, and the characters whose names are all
// in come back.
#include "OrvelEngine/launcher/OvAvatarLoaderDepends.h"

#include "LauncherFrame.h"

#include "OrvelEngine/launcher/AvatarLoaderSocket.h"

#include <rk/render/CMeshMgr.h>

#include <OgreArchive.h>
#include <OgreResourceGroupManager.h>
#include <OgreScriptCompiler.h>

#include <filesystem>
#include <system_error>

namespace OrvelEngine {
namespace {

const char* const kPackedArchiveType = "Ovp";
const char* const kDownloadArchiveType = "Ovz";
const char* const kDownloadFailed = "下载文件失败，请关闭客户端重启launcher!";

Ogre::Archive* findLocation(const String& path) {
    for (const auto& location : Ogre::ResourceGroupManager::getSingleton().getResourceLocationList(Ogre::RGN_DEFAULT)) {
        if (location.archive->getName() == path)
            return location.archive;
    }
    return nullptr;
}

/// Materials, programs and particle systems are read when a group is initialised; the default group is, long
/// before a package arrives, so the package's scripts are read here.
void parseScripts(Ogre::Archive& archive) {
    Ogre::ScriptCompilerManager& compiler = Ogre::ScriptCompilerManager::getSingleton();
    for (const String& pattern : compiler.getScriptPatterns()) {
        const Ogre::StringVectorPtr files = archive.find(pattern, /*recursive=*/true);
        for (const String& file : *files) {
            try {
                Ogre::DataStreamPtr stream = archive.open(file);
                compiler.parseScript(stream, Ogre::RGN_DEFAULT);
            } catch (const Ogre::Exception& error) {
                launcher::logLinkProblem("the script '" + file + "' of the package '" + archive.getName() +
                                         "' cannot be read: " + error.getDescription());
            }
        }
    }
}

/// False, with a log line, when the package cannot be opened as an archive of the type.
bool registerPackage(const String& path, const String& type) {
    if (findLocation(path))
        return true; // the launcher may report one package twice
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        launcher::logLinkProblem("the downloaded package '" + path + "' does not exist");
        return false;
    }
    try {
        Ogre::ResourceGroupManager::getSingleton().addResourceLocation(path, type, Ogre::RGN_DEFAULT,
                                                                       /*recursive=*/true);
    } catch (const std::exception& failure) {
        launcher::logLinkProblem("the downloaded package '" + path + "' cannot be opened as '" + type +
                                 "': " + failure.what());
        return false;
    }
    if (Ogre::Archive* archive = findLocation(path))
        parseScripts(*archive);
    return true;
}

} // namespace

OvAvatarLoaderDepends::NameSet OvAvatarLoaderDepends::addToOgreResourcesManager(const NameSet& paths, bool packed) {
    NameSet failed;
    bool added = false;
    for (const String& path : paths) {
        if (path.empty())
            continue;
        if (registerPackage(path, packed ? kPackedArchiveType : kDownloadArchiveType))
            added = true;
        else
            failed.insert(path);
    }
    // The renderer finds model files through an index of the locations; the loader thread must see the new ones.
    CMeshMgr* meshes = CMeshMgr::Instance();
    if (added && meshes)
        meshes->_refreshFileIndex();
    return failed;
}

void OvAvatarLoaderDepends::changeBackToClientAvatar(std::vector<OvCharacter*>& switchedBack) {
    NameSet noticePackages;
    // Package path of a download answer to the names its request asked for.
    std::map<String, NameSet> downloadPackages;
    NameSet doneNames;
    AvatarLoaderSocket::ResultTable& results = m_link->getResultList();
    for (auto result = results.begin(); result != results.end();) {
        const ResultList& answer = result->second;
        if (!answer.done) {
            ++result;
            continue;
        }
        const bool notice = result->first == 0;
        if (answer.resultCode < 0) {
            if (!answer.failedNames.empty())
                launcher::showLinkError(kDownloadFailed);
        } else if (notice) {
            noticePackages.insert(answer.doneFilePath);
        } else if (answer.doneFilePath.empty()) {
            doneNames.insert(answer.requestedNames.begin(), answer.requestedNames.end());
        } else {
            downloadPackages[answer.doneFilePath].insert(answer.requestedNames.begin(), answer.requestedNames.end());
        }
        result = results.erase(result);
    }

    NameSet downloadPaths;
    for (const auto& [path, names] : downloadPackages)
        downloadPaths.insert(path);
    NameSet unopened = addToOgreResourcesManager(noticePackages, /*packed=*/true);
    unopened.merge(addToOgreResourcesManager(downloadPaths, /*packed=*/false));
    for (const String& path : unopened) {
        launcher::showLinkError(kDownloadFailed);
        downloadPackages.erase(path); // its names stay waiting, as for any failed download
    }
    for (const auto& [path, names] : downloadPackages)
        doneNames.insert(names.begin(), names.end());

    Lock lock(m_lock);
    dropRecordsWithoutAvatar();
    if (doneNames.empty())
        return;
    for (auto entry = m_pending.begin(); entry != m_pending.end();) {
        PendingAvatar& record = entry->second;
        for (const String& name : doneNames)
            record.waitingNames.erase(name);
        if (record.switched && record.waitingNames.empty() && record.missingNames.empty()) {
            bringBack(entry->first, record, switchedBack);
            entry = m_pending.erase(entry);
        } else {
            ++entry;
        }
    }
}

} // namespace OrvelEngine
