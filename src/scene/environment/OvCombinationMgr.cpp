/*
 * Keeps the list of object combinations of a scene, reads and writes it as XML, and rebuilds
 * combinations whose objects vanished and came back. Each update photographs the live combinations
 * into m_snapshots, then moves the last snapshot of a combination that has run empty into
 * m_history. restoreOperation later looks for scene objects that stand where the remembered
 * members stood and groups them again. m_snapshots is keyed by the address of the combination, so
 * an entry has to go before or together with the object it belongs to.
 */
#include "OrvelEngine/scene/environment/OvCombinationMgr.h"

#include "OrvelEngine/scene/OvScene.h"
#include "data/DataLog.h"
#include "data/XmlDocument.h"

#include <OgreMath.h>
#include <OgreSceneNode.h>

#include <algorithm>

namespace OrvelEngine {
namespace {

constexpr float kColourScale = 1.0f / 255.0f;
constexpr float kPlacementTolerance = 0.001f;

// Gives "data/a.xml" for both "data" and "data/"; an empty directory yields the bare file name,
// not a path that starts at the root.
String joinPath(const String& directory, const String& fileName) {
    if (directory.empty())
        return fileName;
    const char last = directory.back();
    return last == '/' || last == '\\' ? directory + fileName : directory + "/" + fileName;
}

/// Whether every combination and member of the file has the attributes a combination file always writes.
bool complete(const data::XmlElement& root) {
    for (const data::XmlElement combination : root.childrenFrom("Combination")) {
        for (const char* name : {"Name", "ColorR", "ColorG", "ColorB", "Frozen"})
            if (!combination.has(name))
                return false;
        for (const data::XmlElement member : combination.childrenFrom("Member"))
            if (!member.has("Uid"))
                return false;
    }
    return true;
}

bool matches(const CbDetailSnapshot::Member& member, const Ogre::SceneNode& node) {
    // Position and scale may differ by 0.001 per axis and orientation by one degree, which absorbs
    // rounding when an object is created again at the same place.
    return node.getPosition().positionEquals(member.position, kPlacementTolerance) &&
           node.getOrientation().equals(member.orientation, Ogre::Radian(Ogre::Math::fDeg2Rad)) &&
           node.getScale().positionEquals(member.scale, kPlacementTolerance);
}

} // namespace

OvCombinationMgr::OvCombinationMgr(OvScene* scene) : m_scene(scene) {}

OvCombinationMgr::~OvCombinationMgr() {
    clearAll();
}

void OvCombinationMgr::clearAll() {
    // The snapshots are keyed by pointers into m_combinations, so both are emptied together.
    m_snapshots.clear();
    m_combinations.clear();
    m_history.clear();
}

bool OvCombinationMgr::importCombinations(const String& directory, const String& fileName) {
    const String path = joinPath(directory, fileName);
    data::XmlDocument document;
    if (!document.loadFile(path))
        return false;
    const data::XmlElement root = document.root("CombinationList");
    if (!root)
        return false;
    // This check has to come before clearAll: a file that fails it leaves the present combinations
    // untouched.
    if (!complete(root)) {
        data::logDataProblem(path, "a combination or member lacks an attribute; the combinations are kept");
        return false;
    }
    clearAll();
    for (const data::XmlElement element : root.childrenFrom("Combination")) {
        String name;
        Ogre::ColourValue colour = Ogre::ColourValue::White;
        int frozen = 0;
        element.read("Name", name);
        element.convert("ColorR", colour.r);
        element.convert("ColorG", colour.g);
        element.convert("ColorB", colour.b);
        // The file holds channels from 0 to 255 and Ogre expects 0 to 1, so 255 becomes 1.0 and 51
        // becomes 0.2.
        colour.r *= kColourScale;
        colour.g *= kColourScale;
        colour.b *= kColourScale;
        colour.a = 1.0f;
        element.convert("Frozen", frozen);
        std::vector<unsigned int> members;
        for (const data::XmlElement member : element.childrenFrom("Member")) {
            unsigned int uid = 0;
            member.convert("Uid", uid);
            members.push_back(uid);
        }
        // addCombination returns the object it has just stored, never null, so the frozen flag can
        // be set directly on the result.
        addCombination(name, members, colour)->setFrozen(frozen != 0);
    }
    return true;
}

bool OvCombinationMgr::exportCombinations(const String& directory, const String& fileName) {
    data::XmlDocument document;
    data::XmlOutElement root = document.createRoot("CombinationList");
    for (const auto& combination : m_combinations) {
        // A combination without members is left out, as the next update would drop it anyway.
        if (combination->getMemberList().empty())
            continue;
        const Ogre::ColourValue& colour = combination->getShowColor();
        data::XmlOutElement element = root.append("Combination");
        element.write("Name", combination->getName())
            .write("ColorR", static_cast<int>(colour.r * 255.0f))
            .write("ColorG", static_cast<int>(colour.g * 255.0f))
            .write("ColorB", static_cast<int>(colour.b * 255.0f))
            .write("Frozen", combination->getFrozen() ? 1 : 0);
        for (const unsigned int uid : combination->getMemberList())
            element.append("Member").write("Uid", static_cast<int>(uid));
    }
    return document.save(joinPath(directory, fileName));
}

OvCombination* OvCombinationMgr::addCombination(const String& name, const std::vector<unsigned int>& members,
                                                Ogre::ColourValue colour) {
    // The list owns the combination through a unique_ptr, so the returned pointer survives growth
    // of the vector and ends only when the combination is removed or the list is cleared.
    m_combinations.push_back(std::make_unique<OvCombination>(m_scene, name, members, colour));
    return m_combinations.back().get();
}

OvCombination* OvCombinationMgr::getCombination(int index) {
    if (index < 0 || index >= getNumCombinations())
        return nullptr;
    return m_combinations[static_cast<std::size_t>(index)].get();
}

bool OvCombinationMgr::removeCombination(int index) {
    OvCombination* combination = getCombination(index);
    if (!combination)
        return false;
    // The snapshot is dropped without passing through m_history, so restoreOperation does not
    // bring back a combination removed on purpose. It must be erased while the pointer still names
    // a live entry.
    m_snapshots.erase(combination);
    m_combinations.erase(m_combinations.begin() + index);
    return true;
}

bool OvCombinationMgr::_removeCombination(OvCombination* combination) {
    m_snapshots.erase(combination);
    // The argument is only compared with the owned pointers; one that is not in the list removes
    // nothing, and the result is still true.
    std::erase_if(m_combinations, [combination](const auto& owned) { return owned.get() == combination; });
    return true;
}

// The first combination that holds the uid wins. Without a match index becomes -1 and the result
// is null.
OvCombination* OvCombinationMgr::queryUidBelong(unsigned int uid, int& index) {
    for (std::size_t i = 0; i < m_combinations.size(); ++i) {
        const std::vector<unsigned int>& members = m_combinations[i]->getMemberList();
        if (std::find(members.begin(), members.end(), uid) != members.end()) {
            index = static_cast<int>(i);
            return m_combinations[i].get();
        }
    }
    index = -1;
    return nullptr;
}

void OvCombinationMgr::update(float /*seconds*/) {
    for (const auto& combination : m_combinations) {
        if (combination->getMemberList().empty())
            continue;
        // A combination seen for the first time has an empty stored entry, so its first non-empty
        // snapshot is taken. Equal counts replace as well, which keeps placements current when
        // members move; with 3 stored and 2 found, the 3 stay.
        CbDetailSnapshot snapshot = combination->getDetailSnapshot();
        // A snapshot that found fewer objects does not overwrite a fuller one.
        if (!snapshot.members.empty() && m_snapshots[combination.get()].members.size() <= snapshot.members.size())
            m_snapshots[combination.get()] = std::move(snapshot);
    }
    for (const auto& combination : m_combinations) {
        if (!combination->getMemberList().empty())
            continue;
        // This has to run before the empty combinations are erased below, because their addresses
        // are the keys to their snapshots. One that never had a snapshot leaves no history.
        if (const auto stored = m_snapshots.find(combination.get()); stored != m_snapshots.end()) {
            m_history.push_back(std::move(stored->second));
            m_snapshots.erase(stored);
        }
    }
    std::erase_if(m_combinations, [](const auto& combination) { return combination->getMemberList().empty(); });
}

void OvCombinationMgr::restoreOperation() {
    for (auto entry = m_history.begin(); entry != m_history.end();) {
        std::vector<unsigned int> uids;
        // An entry is restored only when all its members are found; otherwise it waits in the
        // history for a later call.
        if (!_findIdentityMembers(*entry, uids)) {
            ++entry;
            continue;
        }
        // Members that already belong to a combination are not taken from it. If none is left, the
        // entry is used up without making a new combination.
        std::erase_if(uids, [this](unsigned int uid) {
            int index = -1;
            return queryUidBelong(uid, index) != nullptr;
        });
        if (!uids.empty())
            addCombination(entry->name, uids, entry->colour)->setFrozen(entry->frozen);
        entry = m_history.erase(entry);
    }
}

bool OvCombinationMgr::_findIdentityMembers(CbDetailSnapshot& snapshot, std::vector<unsigned int>& uids) {
    // The slots run parallel to snapshot.members, and kNoUid marks a member not found yet.
    uids.assign(snapshot.members.size(), kNoUid);
    if (m_scene) {
        for (int type = 0; type < SceneObjType::Count; ++type) {
            for (auto objects = m_scene->getSceneObjectIterator(type); objects.hasMoreElements();) {
                OvSceneObj* object = objects.getNext();
                const Ogre::SceneNode* node = object->getSceneNode();
                if (!node)
                    continue;
                // There is no early exit, so if several objects of the right type match a member,
                // the last one visited supplies the uid.
                for (std::size_t i = 0; i < snapshot.members.size(); ++i)
                    if (snapshot.members[i].type == type && matches(snapshot.members[i], *node))
                        uids[i] = object->getUID();
            }
        }
    }
    // A single unfilled slot makes the whole search fail, and without a scene that holds for every
    // non-empty snapshot.
    return std::find(uids.begin(), uids.end(), kNoUid) == uids.end();
}

} // namespace OrvelEngine
