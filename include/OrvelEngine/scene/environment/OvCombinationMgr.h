#pragma once
// Named, coloured sets of scene objects: an editing aid kept beside the scene's data.

#include "OrvelEngine/OvPrerequisites.h"

#include <OgreAxisAlignedBox.h>
#include <OgreColourValue.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <map>
#include <memory>
#include <vector>

namespace OrvelEngine {

class OvScene;

/// What a combination looked like: its name, colour and frozen flag, and the kind and node placement of each member
/// that the scene found.
struct OV_EXPORT CbDetailSnapshot {
    struct Member {
        int type = 0;
        Ogre::Vector3 position = Ogre::Vector3::ZERO;
        Ogre::Quaternion orientation = Ogre::Quaternion::IDENTITY;
        Ogre::Vector3 scale = Ogre::Vector3::UNIT_SCALE;
    };

    String name;
    Ogre::ColourValue colour = Ogre::ColourValue::White;
    bool frozen = false;
    std::vector<Member> members;
};

/// A named set of scene objects of one scene, by uid, shown in one colour and optionally frozen. Owns an unnamed
/// node under the scene's root. Made by the combination manager; host thread only.
class OV_EXPORT OvCombination {
public:
    OvCombination(OvScene* scene, const String& name, const std::vector<unsigned int>& members,
                  Ogre::ColourValue colour);
    ~OvCombination();
    OvCombination(const OvCombination&) = delete;
    OvCombination& operator=(const OvCombination&) = delete;

    void setName(const String& name) { m_name = name; }
    const String& getName() const { return m_name; }
    void setShowColor(const Ogre::ColourValue& colour) { m_colour = colour; }
    const Ogre::ColourValue& getShowColor() const { return m_colour; }
    void setShowBound(bool show) { m_showBound = show; }
    bool getShowBound() const { return m_showBound; }
    void setFrozen(bool frozen) { m_frozen = frozen; }
    bool getFrozen() const { return m_frozen; }
    /// The uids of the members; the manager drops a combination whose list is empty at its next update.
    std::vector<unsigned int>& getMemberList() { return m_members; }

    /// The members that the scene finds by uid, in list order.
    CbDetailSnapshot getDetailSnapshot() const;

    // A combination is drawn by its members; it has nothing of its own to move or bound.
    void update(float seconds);
    void updateBoundingBox();

private:
    std::vector<unsigned int> m_members;
    Ogre::ColourValue m_colour;
    String m_name;
    bool m_showBound = false;
    bool m_frozen = false;
    OvScene* m_scene;
    Ogre::SceneNode* m_node = nullptr;
};

/// The combinations of one scene, their file, and a history of combinations that lost all their members, from which
/// restoreOperation rebuilds them once matching objects exist again. Owned by its scene; host thread only.
class OV_EXPORT OvCombinationMgr {
public:
    /// The uid that stands for a member not found.
    static constexpr unsigned int kNoUid = 0xFFFFFFFFu;

    explicit OvCombinationMgr(OvScene* scene);
    ~OvCombinationMgr();
    OvCombinationMgr(const OvCombinationMgr&) = delete;
    OvCombinationMgr& operator=(const OvCombinationMgr&) = delete;

    /// Replaces every combination, and empties the snapshots and the history, with those of the
    /// "CombinationList" file `fileName` in `directory`. False, with everything as it was and a log line, when the
    /// file cannot be read or parsed, has another root, or lacks an attribute of a combination or a member.
    bool importCombinations(const String& directory, const String& fileName);
    /// Writes every combination that has members to `fileName` in `directory`, through a temporary file. False,
    /// with a log line, when it cannot be written.
    bool exportCombinations(const String& directory, const String& fileName);

    OvCombination* addCombination(const String& name, const std::vector<unsigned int>& members,
                                  Ogre::ColourValue colour);
    int getNumCombinations() const { return static_cast<int>(m_combinations.size()); }
    /// Null outside 0 .. count - 1.
    OvCombination* getCombination(int index);
    /// False outside the range.
    bool removeCombination(int index);
    /// Removes every entry of that combination; always true.
    bool _removeCombination(OvCombination* combination);
    /// The first combination that holds the uid, with its index; null and -1 when none.
    OvCombination* queryUidBelong(unsigned int uid, int& index);

    /// Once a frame: keeps each combination's fullest snapshot, moves the snapshot of a combination that lost all
    /// its members into the history, and deletes such combinations. The time is not read.
    void update(float seconds);
    /// Rebuilds, oldest first, each combination of the history whose every member is found again (same kind,
    /// position and scale within 0.001, orientation within 1 degree), leaving out uids that belong to another
    /// combination by now.
    void restoreOperation();

    /// The history, oldest first.
    const std::vector<CbDetailSnapshot>& _getOperationHistory() const { return m_history; }

protected:
    /// For each snapshot member, the uid of the scene object that matches it (the last one found), kNoUid where
    /// none does. True when every member was found.
    bool _findIdentityMembers(CbDetailSnapshot& snapshot, std::vector<unsigned int>& uids);

private:
    void clearAll();

    std::vector<std::unique_ptr<OvCombination>> m_combinations;
    std::map<const OvCombination*, CbDetailSnapshot> m_snapshots;
    std::vector<CbDetailSnapshot> m_history;
    OvScene* m_scene;
};

} // namespace OrvelEngine
