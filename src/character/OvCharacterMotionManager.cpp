/*
 * Holds motions by avatar name and motion id, and motion events by character id and motion id.
 * Queries return pointers into these tables, or null for an unknown key. The event table owns its
 * events through raw pointers, and several entries may share one, so every release first gathers
 * the pointers in a set and deletes each object once. Events handed to addEvent must therefore
 * come from new and be deleted by nobody else.
 */
#include "OrvelEngine/character/OvCharacterMotionManager.h"

#include <unordered_set>

template <>
OrvelEngine::OvCharacterMotionManager* Ogre::Singleton<OrvelEngine::OvCharacterMotionManager>::msSingleton = nullptr;

namespace OrvelEngine {
namespace {

/// Every event object the table refers to, each once.
std::unordered_set<OvCharacterMotionEvent*> referencedEvents(const OvCharacterMotionManager::EventGroups& groups) {
    std::unordered_set<OvCharacterMotionEvent*> events;
    for (const auto& [charId, motions] : groups)
        for (const auto& [motionId, motionEvents] : motions)
            for (const auto& [id, event] : motionEvents.getEventMap())
                if (event)
                    events.insert(event);
    return events;
}

} // namespace

OvCharacterMotionManager::OvCharacterMotionManager() = default;

OvCharacterMotionManager::~OvCharacterMotionManager() {
    clearEvents();
}

OvCharacterMotionManager& OvCharacterMotionManager::getSingleton() {
    // Valid only while an instance exists; callers that cannot be sure use getSingletonPtr and
    // test for null.
    return *msSingleton;
}

OvCharacterMotionManager* OvCharacterMotionManager::getSingletonPtr() {
    return msSingleton;
}

OvCharacterMotion* OvCharacterMotionManager::queryMotion(const String& avatarName, unsigned int id) {
    const auto avatar = m_mapMotionGroups.find(avatarName);
    if (avatar == m_mapMotionGroups.end())
        return nullptr;
    const auto motion = avatar->second.find(id);
    return motion == avatar->second.end() ? nullptr : &motion->second;
}

bool OvCharacterMotionManager::queryMotion(const String& avatarName, unsigned int id, OvCharacterMotion& motion) {
    const OvCharacterMotion* found = queryMotion(avatarName, id);
    if (!found)
        return false;
    motion = *found;
    return true;
}

void OvCharacterMotionManager::addMotion(const String& avatarName, unsigned int id, const OvCharacterMotion& motion) {
    // Replaces a motion already stored under this id, while the file reader keeps the first one.
    m_mapMotionGroups[avatarName][id] = motion;
}

void OvCharacterMotionManager::clearMotionGroups() {
    clearEvents();
    m_mapMotionGroups.clear();
}

OvMotionEvent* OvCharacterMotionManager::queryMotionEvent(int charId, unsigned int motionId) {
    const auto character = m_mapEventGroups.find(charId);
    if (character == m_mapEventGroups.end())
        return nullptr;
    const auto motion = character->second.find(motionId);
    return motion == character->second.end() ? nullptr : &motion->second;
}

void OvCharacterMotionManager::addEvent(int charId, unsigned int motionId, const OvMotionEvent& events) {
    OvMotionEvent& slot = m_mapEventGroups[charId][motionId];
    // The old value is copied before it is overwritten, because its pointers are needed to find
    // what to delete. Replacing events A and B by B and C deletes only A, provided no other entry
    // holds it.
    const OvMotionEvent replaced = slot;
    slot = events;
    if (!replaced.hasEvent())
        return;
    // The new value, or another entry, may share events with the old one: only the unreferenced ones go.
    const std::unordered_set<OvCharacterMotionEvent*> stillHeld = referencedEvents(m_mapEventGroups);
    // One event may stand under several ids of the old value; this set lets only the first of them
    // delete it.
    std::unordered_set<OvCharacterMotionEvent*> released;
    for (const auto& [id, event] : replaced.getEventMap())
        if (event && !stillHeld.count(event) && released.insert(event).second)
            delete event;
}

void OvCharacterMotionManager::clearEvents() {
    for (OvCharacterMotionEvent* event : referencedEvents(m_mapEventGroups))
        delete event;
    m_mapEventGroups.clear();
}

} // namespace OrvelEngine
