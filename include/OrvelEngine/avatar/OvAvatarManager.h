#pragma once
// The registry of live avatars, and the two animation managers that hold nothing in this engine.

#include "OrvelEngine/OvPrerequisites.h"

#include <OgreSingleton.h>

#include <map>
#include <vector>

namespace OrvelEngine {

class OvAvatar;

/// Live avatars by count id, so that a caller holding only the id (the launcher link after a download) can find
/// its avatar again. Avatars enter and leave it themselves. Created and destroyed by the singleton manager; host
/// thread only. Not copyable.
class OV_EXPORT OvAvatarManager : public Ogre::Singleton<OvAvatarManager> {
public:
    OvAvatarManager();
    ~OvAvatarManager();
    OvAvatarManager(const OvAvatarManager&) = delete;
    OvAvatarManager& operator=(const OvAvatarManager&) = delete;

    static OvAvatarManager& getSingleton();
    static OvAvatarManager* getSingletonPtr();

    /// Counts one more avatar and enters it under the new count, which getAvaterCountNum then returns.
    void addAvatar(OvAvatar* avatar);
    void eraseAvatar(int id);
    /// A look-up in a compact table of flags, cheap enough for every character in every frame.
    bool avatarIsAlive(int id) const {
        return id > 0 && static_cast<size_t>(id) < m_aliveIds.size() && m_aliveIds[static_cast<size_t>(id)];
    }
    /// Null when no live avatar has that id.
    OvAvatar* getAvatarByCountID(int id);
    /// The last count given; it starts at 0 with the library and is never reset, so ids are never reused.
    static int getAvaterCountNum() { return m_nAvaterCountNum; }
    int get_m_AliveAvatarList_size() const { return static_cast<int>(m_AliveAvatarList.size()); }

private:
    static int m_nAvaterCountNum;
    std::map<int, OvAvatar*> m_AliveAvatarList;
    /// Whether each count id is alive; it grows by one flag for each avatar ever made.
    std::vector<bool> m_aliveIds;
};

/// Holds nothing in this engine; it exists as a singleton for its callers. Created and destroyed by the singleton
/// manager.
class OV_EXPORT OvAvatarAnimationManager : public Ogre::Singleton<OvAvatarAnimationManager> {
public:
    OvAvatarAnimationManager();
    virtual ~OvAvatarAnimationManager();
    OvAvatarAnimationManager(const OvAvatarAnimationManager&) = delete;
    OvAvatarAnimationManager& operator=(const OvAvatarAnimationManager&) = delete;

    static OvAvatarAnimationManager& getSingleton();
    static OvAvatarAnimationManager* getSingletonPtr();
};

/// Holds nothing in this engine; it exists as a singleton for its callers. Created and destroyed by the singleton
/// manager.
class OV_EXPORT OvAnimationManager : public Ogre::Singleton<OvAnimationManager> {
public:
    OvAnimationManager();
    virtual ~OvAnimationManager();
    OvAnimationManager(const OvAnimationManager&) = delete;
    OvAnimationManager& operator=(const OvAnimationManager&) = delete;

    static OvAnimationManager& getSingleton();
    static OvAnimationManager* getSingletonPtr();
};

} // namespace OrvelEngine
