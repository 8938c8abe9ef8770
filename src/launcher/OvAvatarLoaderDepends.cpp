// The front end's records of missing files and the requests that ask the launcher for them.
#include "OrvelEngine/launcher/OvAvatarLoaderDepends.h"

#include "LauncherFrame.h"

#include "OrvelEngine/avatar/OvAvatarManager.h"
#include "OrvelEngine/launcher/AvatarLoaderSocket.h"
#include "OrvelEngine/launcher/OvMiniResDependceManager.h"

#include <OgreResourceGroupManager.h>

template <>
OrvelEngine::OvAvatarLoaderDepends* Ogre::Singleton<OrvelEngine::OvAvatarLoaderDepends>::msSingleton = nullptr;

namespace OrvelEngine {
namespace {

bool isPresent(const String& name) {
    return Ogre::ResourceGroupManager::getSingleton().resourceExists(Ogre::RGN_DEFAULT, name);
}

bool avatarRegistered(int avatarCountId) {
    OvAvatarManager* avatars = OvAvatarManager::getSingletonPtr();
    return avatars && avatars->getAvatarByCountID(avatarCountId);
}

void addMissing(const std::vector<String>& dependencies, OvAvatarLoaderDepends::NameSet& out) {
    for (const String& dependency : dependencies) {
        if (!isPresent(dependency))
            out.insert(dependency);
    }
}

} // namespace

OvAvatarLoaderDepends::OvAvatarLoaderDepends()
    : m_link(std::make_unique<AvatarLoaderSocket>(kLauncherHost, kLauncherPort)) {
    // The listener is in place before the link starts, so no level reported early is lost. It
    // captures this object, which therefore has to outlive the link.
    m_link->setLevelListener([this](int level) { setSceneResDone(static_cast<ResourceDataType>(level)); });
    m_link->start();
}

OvAvatarLoaderDepends::~OvAvatarLoaderDepends() {
    {
        Lock lock(m_lock);
        m_pending.clear();
        m_requestedNames.clear();
    }
    // The link's listener calls into this object, so the link is destroyed here, while the members
    // it reaches still exist.
    m_link.reset();
}

OvAvatarLoaderDepends& OvAvatarLoaderDepends::getSingleton() {
    return *msSingleton;
}

OvAvatarLoaderDepends* OvAvatarLoaderDepends::getSingletonPtr() {
    return msSingleton;
}

// True only when the file itself is present; its dependencies are not checked then. Otherwise the
// file and its absent listed dependencies are recorded under the avatar's count id for
// sendListToLauncher. With no registered avatar nothing is recorded and the answer is still false.
bool OvAvatarLoaderDepends::CheckResource(String fileName, int avatarCountId, const OvAvatarAppearance& appearance) {
    if (isPresent(fileName))
        return true;
    if (!avatarRegistered(avatarCountId))
        return false;
    NameSet missing;
    _getChildResourceListByFileName(fileName, missing);
    missing.insert(fileName);
    recordMissing(avatarCountId, appearance, std::move(missing), /*mustRecord=*/true);
    return false;
}

// Judges a material by its listed dependencies alone. One with no list, or with every dependency
// present, gives true and starts no record; an unregistered avatar gives false.
bool OvAvatarLoaderDepends::CheckMaterial(String materialName, int avatarCountId,
                                          const OvAvatarAppearance& appearance) {
    if (!avatarRegistered(avatarCountId))
        return false;
    NameSet missing;
    _getChildResourceListByMaterialName(materialName, missing);
    return !recordMissing(avatarCountId, appearance, std::move(missing), /*mustRecord=*/false);
}

bool OvAvatarLoaderDepends::recordMissing(int avatarCountId, const OvAvatarAppearance& appearance, NameSet missing,
                                          bool mustRecord) {
    Lock lock(m_lock);
    // Taken before the set is moved or merged, since both change it. The return value speaks of
    // this check alone, not of names recorded earlier.
    const bool anyMissing = !missing.empty();
    const auto found = m_pending.find(avatarCountId);
    if (found == m_pending.end()) {
        if (!anyMissing && !mustRecord)
            return false;
        PendingAvatar& record = m_pending[avatarCountId];
        record.appearance = appearance;
        record.missingNames = std::move(missing);
        return anyMissing;
    }
    PendingAvatar& record = found->second;
    record.missingNames.merge(missing);
    // A character on its placeholder keeps the appearance it had when it was switched.
    if (!record.switched)
        record.appearance = appearance;
    return anyMissing;
}

void OvAvatarLoaderDepends::_getChildResourceListByFileName(const String& fileName, NameSet& out) {
    std::vector<String> dependencies;
    if (OvMiniResDependceManager* lists = OvMiniResDependceManager::getSingletonPtr();
        lists && lists->GetMeshDependsByName(fileName, dependencies))
        addMissing(dependencies, out);
}

void OvAvatarLoaderDepends::_getChildResourceListByMaterialName(const String& materialName, NameSet& out) {
    std::vector<String> dependencies;
    if (OvMiniResDependceManager* lists = OvMiniResDependceManager::getSingletonPtr();
        lists && lists->GetMaterialDependsByName(materialName, dependencies))
        addMissing(dependencies, out);
}

// The caller holds m_lock. An avatar swap leaves a record behind under the old count id, and this
// is where it goes.
void OvAvatarLoaderDepends::dropRecordsWithoutAvatar() {
    for (auto record = m_pending.begin(); record != m_pending.end();) {
        if (avatarRegistered(record->first))
            ++record;
        else
            record = m_pending.erase(record);
    }
}

void OvAvatarLoaderDepends::sendListToLauncher() {
    if (!m_link->getConnectState())
        return;
    Lock lock(m_lock);
    dropRecordsWithoutAvatar();
    for (auto& [countId, record] : m_pending) {
        if (!record.missingNames.empty() && !requestNames(record))
            break; // the link takes no more now; the rest goes on a later pass
    }
}

// Moves the record's missing names to waitingNames and asks for those no earlier request covers.
// If two avatars lack a.mesh, the first one's turn sends the name and the second one only waits
// for the same answer. The caller holds m_lock. False means the link takes no more for now and the
// unsent names are back in missingNames.
bool OvAvatarLoaderDepends::requestNames(PendingAvatar& record) {
    NameSet unrequested;
    for (const String& name : record.missingNames) {
        record.waitingNames.insert(name);
        if (!m_requestedNames.count(name))
            unrequested.insert(name);
    }
    // Emptied before sending, so that afterwards it holds just the names put back. Those stay in
    // waitingNames too, where inserting them again on the next pass changes nothing.
    record.missingNames.clear();
    std::vector<std::set<String>> requests = AvatarLoaderSocket::splitRequest(unrequested);
    for (auto request = requests.begin(); request != requests.end(); ++request) {
        if (m_link->hasUnsentFrames()) {
            // The launcher reads slowly: the rest waits for a later pass rather than overfill the link.
            for (; request != requests.end(); ++request)
                record.missingNames.merge(*request);
            return false;
        }
        if (!AvatarLoaderSocket::fitsInFrame(*request)) {
            // No frame can carry it, so it is not asked for again; the refusal tells the user.
            launcher::logLinkProblem("the name '" + *request->begin() + "' is too long for a download request");
            m_link->sendMsgToLauncher(++m_handleCounter, kRequestLevel, *request);
            continue;
        }
        // Each attempt uses up a handle, even a failed one, so a number is not shared by two
        // requests.
        if (!m_link->sendMsgToLauncher(++m_handleCounter, kRequestLevel, *request)) {
            // This request and those behind it are asked for on a later pass.
            for (; request != requests.end(); ++request)
                record.missingNames.merge(*request);
            return false;
        }
        // Marked only after a successful send; marked earlier, a name that never left would not be
        // asked for again.
        m_requestedNames.insert(request->begin(), request->end());
    }
    return true;
}

void OvAvatarLoaderDepends::eventListen() {
    m_link->eventListen();
    takeBackUnanswered();
}

// Names of unanswered requests leave m_requestedNames, or requestNames would go on skipping them,
// and return to the missingNames of each record still waiting for them. The next
// sendListToLauncher then asks again.
void OvAvatarLoaderDepends::takeBackUnanswered() {
    const std::map<int, std::set<String>> unanswered = m_link->takeUnansweredRequests();
    if (unanswered.empty())
        return;
    Lock lock(m_lock);
    for (const auto& [handle, names] : unanswered) {
        for (const String& name : names) {
            m_requestedNames.erase(name);
            for (auto& [countId, record] : m_pending) {
                if (record.waitingNames.count(name))
                    record.missingNames.insert(name);
            }
        }
    }
}

} // namespace OrvelEngine
