#pragma once
// The missing-resource front end: finds what an avatar lacks, shows a placeholder, asks the launcher for the
// files and brings the character back once its packages are in.

#include "OrvelEngine/OvPrerequisites.h"
#include "OrvelEngine/avatar/OvAvatarAppearance.h"

#include <OgreSingleton.h>

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace OrvelEngine {

class AvatarLoaderSocket;
class OvCharacter;

/// Resource-package levels, compared as ordered numbers: a level is done once the launcher reports it or a higher
/// one. Any 32-bit level that the launcher names is a value of the type, also one beyond those below.
enum ResourceDataType : int {
    /// Installed with the client: present from the start.
    RDT_Base = 1,
    RDT_Second = 2,
    RDT_Third = 3,
    /// Every package is present.
    RDT_All = 4,
};

/// Lets a character appear while files of its avatar are not installed. The host asks, file by file, whether an
/// avatar's models and materials are present; what is missing, with the missing files it depends on (from
/// OvMiniResDependceManager), is recorded under the avatar's count id. The characters concerned stand on the
/// placeholder kind that their avatar names (its mini id) while the launcher downloads the names; once every name
/// of a character is reported done, the packages are resource locations of the default group and the character is
/// back on its own kind, dressed in the appearance it was checked with. It also relays the launcher's progress on
/// the packages that scenes need.
///
/// Created and destroyed by the singleton manager; the constructor opens the link to the launcher on 127.0.0.1,
/// port 10524, which never blocks and, while no launcher listens, is tried again once a second. Needs the avatar
/// manager and, to switch characters, the character manager. The host calls every operation on its own thread,
/// once a frame: eventListen, then updateMiniAvatar, sendListToLauncher and changeBackToClientAvatar (or
/// updateIfOver). One lock guards the pending avatars and the requested names. Not copyable.
///
/// No name is lost: a request that cannot be sent is tried again on a later pass, and the names of requests that
/// were unanswered when the connection broke are asked for again on the next connection. A downloaded package that
/// cannot be opened is logged and counts as a failed download.
class OV_EXPORT OvAvatarLoaderDepends : public Ogre::Singleton<OvAvatarLoaderDepends> {
public:
    using NameSet = std::set<String>;

    /// What is recorded for an avatar whose files are missing.
    struct OV_EXPORT PendingAvatar {
        /// The character stands on its placeholder.
        bool switched = false;
        /// The character's descriptor id before the switch; 0xFFFFFFFF until then.
        unsigned int savedDescId = 0xFFFFFFFF;
        /// What the character's own avatar wears again once it is back.
        OvAvatarAppearance appearance;
        /// Found missing and not yet handed to the launcher.
        NameSet missingNames;
        /// Handed to the launcher and not yet reported done.
        NameSet waitingNames;
    };
    /// Avatar count id to its record. A switched record stands twice: under the avatar that was checked and under
    /// the placeholder that replaced it.
    using PendingTable = std::map<int, PendingAvatar>;

    struct SceneRecord {
        int level = 0;
        bool done = false;
    };

    static constexpr const char* kLauncherHost = "127.0.0.1";
    static constexpr int kLauncherPort = 10524;
    /// The package level asked for in every download request.
    static constexpr int kRequestLevel = RDT_All;

    OvAvatarLoaderDepends();
    /// Forgets what is pending and closes the link.
    ~OvAvatarLoaderDepends();
    OvAvatarLoaderDepends(const OvAvatarLoaderDepends&) = delete;
    OvAvatarLoaderDepends& operator=(const OvAvatarLoaderDepends&) = delete;

    static OvAvatarLoaderDepends& getSingleton();
    static OvAvatarLoaderDepends* getSingletonPtr();

    // Finding what is missing.

    /// True when the file is a resource of the default group. Otherwise false, and, when an avatar is registered
    /// under the count id, the file and its missing dependencies are recorded for it; `appearance` becomes the
    /// record's appearance unless the character already stands on its placeholder.
    bool CheckResource(String fileName, int avatarCountId, const OvAvatarAppearance& appearance);
    /// The material itself is not tested, only the files it depends on: true when none of them is missing (and then
    /// no record is made), false with them recorded otherwise. False for a count id without avatar.
    bool CheckMaterial(String materialName, int avatarCountId, const OvAvatarAppearance& appearance);
    /// Adds to `out` each dependency of the model file, or of the material, that is not present.
    void _getChildResourceListByFileName(const String& fileName, NameSet& out);
    void _getChildResourceListByMaterialName(const String& materialName, NameSet& out);

    // Placeholders.

    /// Puts the character of every record not yet switched onto the placeholder kind its avatar names, and appends
    /// it to `switched`. Records whose avatar is gone are dropped; those whose avatar has no character wait.
    void updateMiniAvatar(std::vector<OvCharacter*>& switched);
    /// The same for one character, right away. Nothing for null or a character without a record.
    void changeToMiniAvatar(OvCharacter* character);

    // The launcher.

    /// Asks the launcher for every recorded name that no earlier request holds, one request per avatar (split when
    /// too long for one frame). Only while connected.
    void sendListToLauncher();
    /// The link's poll; then the names of requests lost with a broken connection are recorded as missing again.
    void eventListen();
    /// Reads the launcher's answers: registers the downloaded packages (addToOgreResourcesManager), tells the user of
    /// failed downloads, and brings back each switched character whose names are all done, appending it to
    /// `switchedBack`. Packages of resource-package notices are registered as "Ovp" archives, those of download
    /// answers as "Ovz".
    void changeBackToClientAvatar(std::vector<OvCharacter*>& switchedBack);
    /// Adds each non-empty path as a recursive resource location of the default group, of archive type "Ovp" when
    /// `packed`, else "Ovz", and parses the scripts (materials and the like) it brings. Returns the paths that could
    /// not be opened; each is logged.
    NameSet addToOgreResourcesManager(const NameSet& paths, bool packed);
    /// Puts the character back on its own kind at once, whatever the downloads, playing `motionId`; its appearance
    /// is not given back. False for null, without a record, or when the record's avatar is gone (the record is
    /// dropped then).
    bool changeBackToClientAvatar(OvCharacter* character, int motionId);
    /// Once every package is present: brings back every waiting character, dressed, drops every record and closes
    /// the link. Nothing before.
    void updateIfOver();

    // Scene packages.

    /// Scene key to its package level; level RDT_Base counts as done.
    void initSceneInfo(std::map<int, int>& levels);
    /// Marks done every scene whose level is at most `level`. RDT_All sets the all-done flag and tells the launcher
    /// that the engine needs nothing more. The link calls it for each resource-package notice.
    void setSceneResDone(ResourceDataType level);
    /// True, leaving `level` alone, for a scene without record; otherwise its level and whether it is done.
    bool getSceneState(int sceneKey, unsigned int& level);
    /// Asks for the progress of a package level; nothing once all is done.
    void sendDownLoadProgress(unsigned int level);
    /// Done over all of the last progress reply; 0 when that is not a fraction (no count, or more done than all).
    float getDownLoadProgress();
    void sendResourcesOver();
    bool getReourceLodingIsOver() const { return m_allDone; }

    /// The records and the names requested so far; read them on the host thread.
    const PendingTable& getPendingAvatars() const { return m_pending; }
    const NameSet& getRequestedNames() const { return m_requestedNames; }
    AvatarLoaderSocket& getLink() { return *m_link; }

private:
    using Lock = std::lock_guard<std::recursive_mutex>;

    /// Adds the file's or material's missing dependencies (and, for a file, the file) to the avatar's record.
    bool recordMissing(int avatarCountId, const OvAvatarAppearance& appearance, NameSet missing, bool mustRecord);
    /// Drops the records whose avatar is gone. Lock held.
    void dropRecordsWithoutAvatar();
    /// Sends one avatar's names; false when the link took no more. Lock held.
    bool requestNames(PendingAvatar& record);
    /// Records the names of requests that will get no answer as missing again.
    void takeBackUnanswered();
    /// Puts the record's character back on its own kind and dresses it. Lock held.
    void bringBack(int avatarCountId, PendingAvatar& record, std::vector<OvCharacter*>& switchedBack);
    /// Marks the record switched and files a copy under the character's placeholder, once the character stands on
    /// it. Lock held.
    void recordSwitch(OvCharacter* character, PendingAvatar& record);

    std::recursive_mutex m_lock;
    PendingTable m_pending;
    NameSet m_requestedNames;
    std::unique_ptr<AvatarLoaderSocket> m_link;
    int m_handleCounter = 0;
    std::map<int, SceneRecord> m_scenes;
    bool m_allDone = false;
};

} // namespace OrvelEngine
