#pragma once
// The motions of every avatar and the motion events of every character kind, with their two files.

#include "OrvelEngine/avatar/OvNameOrder.h"
#include "OrvelEngine/character/OvCharacterMotion.h"
#include "OrvelEngine/character/OvCharacterMotionEvent.h"

#include <OgreSingleton.h>

#include <map>

namespace OrvelEngine {

namespace data {
class XmlElement;
}

/// Owns the motions, keyed by avatar name (letter case ignored) and motion id, and the motion events, keyed by
/// character descriptor id and motion id. Every event object that the event table refers to is owned here and
/// deleted exactly once, when the table is emptied or the last reference to it is replaced. Created and
/// destroyed by the singleton manager; host thread only. Not copyable.
class OV_EXPORT OvCharacterMotionManager : public Ogre::Singleton<OvCharacterMotionManager> {
public:
    using MotionMap = std::map<unsigned int, OvCharacterMotion>;
    using MotionGroups = std::map<String, MotionMap, ci_less>;
    using EventGroups = std::map<int, std::map<unsigned int, OvMotionEvent>>;

    OvCharacterMotionManager();
    ~OvCharacterMotionManager();
    OvCharacterMotionManager(const OvCharacterMotionManager&) = delete;
    OvCharacterMotionManager& operator=(const OvCharacterMotionManager&) = delete;

    static OvCharacterMotionManager& getSingleton();
    static OvCharacterMotionManager* getSingletonPtr();

    /// Replaces the motions with those of an "AvatarMotions" file found through the resource groups; avatar
    /// names are stored lower-cased. A repeated (avatar, id) ends that avatar element: the first stays. An
    /// avatar without a name is skipped with a log line. False, with the motions kept, when the file cannot be
    /// read or parsed or has another root. The events are not touched.
    bool loadXMLFile(const String& fileName);
    /// Writes the motions to `path` through a temporary file; false, with the old file whole, on a failed write.
    bool saveXMLFile(const String& path);

    /// The motion, or null. Valid until the motions next change.
    OvCharacterMotion* queryMotion(const String& avatarName, unsigned int id);
    /// Copies the motion into `motion`; false, with it untouched, when there is none.
    bool queryMotion(const String& avatarName, unsigned int id, OvCharacterMotion& motion);
    /// Stores a copy, replacing a motion of that id; a new avatar name keeps the letter case given.
    void addMotion(const String& avatarName, unsigned int id, const OvCharacterMotion& motion);
    /// The avatar's motions, created empty when it has none.
    MotionMap& getMotionMap(const String& avatarName) { return m_mapMotionGroups[avatarName]; }
    MotionGroups& getMotionGroups() { return m_mapMotionGroups; }
    int get_m_mapMotionGroups_size() const { return static_cast<int>(m_mapMotionGroups.size()); }
    /// Deletes every event object and empties both tables.
    void clearMotionGroups();

    /// Replaces the events with those of an "AvatarMotionEvent" file found through the resource groups. Files
    /// without a Version get a rigor-over event after the last hit of each motion. A repeated (character, motion)
    /// ends that element: the first stays. False, with the events kept, when the file cannot be read or parsed or
    /// has another root. The motions are not touched.
    bool loadXMLFile_Event(const String& fileName);
    /// Writes the events to `path` (with Version 1) through a temporary file; false on a failed write.
    bool saveXMLFile_Event(const String& path);

    /// The events of (character descriptor id, motion id), or null.
    OvMotionEvent* queryMotionEvent(int charId, unsigned int motionId);
    /// Stores a copy under the two keys, replacing an earlier value, and takes ownership of its event objects.
    /// Events of the replaced value that nothing in the table refers to any more are deleted.
    void addEvent(int charId, unsigned int motionId, const OvMotionEvent& events);
    /// The table itself. Event objects put in through it are owned like those of addEvent; those taken out are
    /// the caller's.
    EventGroups& getEventGroups() { return m_mapEventGroups; }
    int get_m_mapEventGroups_size() const { return static_cast<int>(m_mapEventGroups.size()); }

private:
    /// Reads one "Avatar" element of the motions file.
    void parseAvatarMotions(const data::XmlElement& avatar);
    /// Reads one "Event" element of the events file.
    void parseCharacterEvents(const data::XmlElement& element);
    /// Empties the event table, deleting each event object once.
    void clearEvents();
    /// Adds the rigor-over events of files written before they were stored.
    void addRigorOverEvents();

    MotionGroups m_mapMotionGroups;
    EventGroups m_mapEventGroups;
    /// The Version of the last events file that had one.
    int m_nEventVersion = 0;
};

} // namespace OrvelEngine
