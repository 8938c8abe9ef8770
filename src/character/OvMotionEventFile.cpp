// The "AvatarMotionEvent" file.
#include "OrvelEngine/character/OvCharacterMotionManager.h"

#include "character/MotionEventKinds.h"
#include "data/XmlDocument.h"

#include <algorithm>

namespace OrvelEngine {
namespace {

/// Files carry this version from the time their rigor-over events were stored in them.
constexpr int kEventFileVersion = 1;

using OwnedEvents = std::map<unsigned int, std::unique_ptr<OvCharacterMotionEvent>>;

// Dereferences without a null check: parseMotionEvents stores only events that parseEvent
// accepted.
bool hasSlip(const OwnedEvents& events) {
    return std::any_of(events.begin(), events.end(),
                       [](const auto& entry) { return entry.second->Type == OvMotionEventSlip::kType; });
}

/// One "Event" of a motion's "Events"; null when its Type has no kind or the kind refuses the values.
std::unique_ptr<OvCharacterMotionEvent> parseEvent(const data::XmlElement& element, const OwnedEvents& earlier) {
    int type = 0;
    element.read("Type", type);
    const character::MotionEventKind* kind = character::findMotionEventKind(type);
    if (!kind)
        return nullptr;
    // A sound event must at least carry the RndSoundFile attribute; without it the event is
    // dropped before anything is created.
    if (type == OvMotionEventSound::kType && !element.has("RndSoundFile"))
        return nullptr;
    std::unique_ptr<OvCharacterMotionEvent> event = kind->create();
    element.read("ActionFrame", event->ActionFrame);
    kind->read(element, *event);
    // Checked only after kind->read, which has to fill NextFrame first. With NextFrame 10, an
    // ActionFrame of 0 to 10 passes, while -1 or 11 is refused.
    if (type == OvMotionEventSlip::kType) {
        // A motion has at most one slip, the first valid one.
        const int nextFrame = static_cast<const OvMotionEventSlip&>(*event).NextFrame;
        if (event->ActionFrame < 0 || event->ActionFrame > nextFrame || hasSlip(earlier))
            return nullptr;
    }
    return event;
}

/// The events of one "Motion" element, owned until they are stored.
OwnedEvents parseMotionEvents(const data::XmlElement& motion) {
    OwnedEvents events;
    for (const data::XmlElement element : motion.child("Events").childrenFrom("Event")) {
        String required;
        // Only the presence of both attributes matters here; the text read into required is not
        // used. An element lacking either is skipped and the rest are still read.
        if (!element.require("ID", required) || !element.require("Type", required))
            continue;
        int id = 0;
        element.read("ID", id);
        // A refused event leaves an earlier one with the same ID in place. A negative ID wraps
        // when cast, -1 becoming 4294967295, and writeEvent casts it back.
        if (std::unique_ptr<OvCharacterMotionEvent> event = parseEvent(element, events))
            events[static_cast<unsigned int>(id)] = std::move(event); // a later ID replaces and frees the earlier
    }
    return events;
}

// The three common attributes come first, then those of the kind. An event whose type has no kind
// is written with the common ones only.
void writeEvent(data::XmlOutElement out, unsigned int id, const OvCharacterMotionEvent& event) {
    out.write("ID", static_cast<int>(id)).write("Type", event.Type).write("ActionFrame", event.ActionFrame);
    if (const character::MotionEventKind* kind = character::findMotionEventKind(event.Type))
        kind->write(out, event);
}

} // namespace

bool OvCharacterMotionManager::loadXMLFile_Event(const String& fileName) {
    data::XmlDocument document;
    if (!document.loadResource(fileName))
        return false;
    const data::XmlElement root = document.root("AvatarMotionEvent");
    if (!root)
        return false;
    root.convert("Version", m_nEventVersion);
    // Reached only once the document and its root are found, so a failed load keeps the events
    // already held.
    clearEvents();
    for (const data::XmlElement element : root.childrenFrom("Event"))
        parseCharacterEvents(element);
    // Must follow the parsing, as it works on the filled table. Saved files carry version 1, so
    // loading them does not add the events a second time.
    if (m_nEventVersion == 0)
        addRigorOverEvents();
    return true;
}

void OvCharacterMotionManager::parseCharacterEvents(const data::XmlElement& element) {
    int charId = 0;
    element.read("CharId", charId);
    for (const data::XmlElement motion : element.childrenFrom("Motion")) {
        int motionId = 0;
        motion.read("Id", motionId);
        // With motions 1, 2, 1, 3 in one element, 3 is never read. Motions stored from an earlier
        // element with the same CharId count as well.
        if (queryMotionEvent(charId, static_cast<unsigned int>(motionId)))
            return; // a repeated motion ends the element: the first definition stays
        OvMotionEvent events;
        // From here no unique_ptr owns the event: the map holds a raw pointer, and whoever drops
        // the entry has to free it.
        for (auto& [id, event] : parseMotionEvents(motion))
            events.getEventMap()[id] = event.release();
        m_mapEventGroups[charId][static_cast<unsigned int>(motionId)] = events;
    }
}

// Gives each motion that has hit events one rigor-over event at the frame of its last hit: hits at
// 4, 9 and 7 put it at 9.
void OvCharacterMotionManager::addRigorOverEvents() {
    for (auto& [charId, motions] : m_mapEventGroups)
        for (auto& [motionId, events] : motions) {
            OvMotionEvent::EventMap& map = events.getEventMap();
            // Declared inside the loop because getEvents appends; a shared vector would carry hits
            // from one motion into the next.
            std::vector<OvCharacterMotionEvent*> hits;
            if (!events.getEvents(OvMotionEventHit::kType, hits))
                continue;
            // The map can't be empty here, since a hit was found in it. The new ID follows the
            // greatest one, so 12 gives 13 and no existing event is replaced.
            const unsigned int id = map.rbegin()->first + 1;
            if (map.count(id)) // the greatest ID wraps to 0, which is taken
                continue;
            auto rigorOver = std::make_unique<OvMotionEventRigorOver>();
            rigorOver->ActionFrame = hits.front()->ActionFrame;
            for (const OvCharacterMotionEvent* hit : hits)
                rigorOver->ActionFrame = std::max(rigorOver->ActionFrame, hit->ActionFrame);
            map[id] = rigorOver.release();
        }
}

// Writes the nesting that loadXMLFile_Event reads. Characters without motions and motions without
// events are left out, so they do not come back on loading.
bool OvCharacterMotionManager::saveXMLFile_Event(const String& path) {
    data::XmlDocument document;
    data::XmlOutElement root = document.createRoot("AvatarMotionEvent");
    root.write("Version", kEventFileVersion);
    for (const auto& [charId, motions] : m_mapEventGroups) {
        if (motions.empty())
            continue;
        // The name "Event" is used at two levels: here for a character's group, and inside
        // "Events" for a single event.
        data::XmlOutElement character = root.append("Event");
        character.write("CharId", charId);
        for (const auto& [motionId, events] : motions) {
            if (!events.hasEvent())
                continue;
            data::XmlOutElement motion = character.append("Motion");
            motion.write("Id", static_cast<int>(motionId));
            data::XmlOutElement list = motion.append("Events");
            for (const auto& [id, event] : events.getEventMap())
                if (event)
                    writeEvent(list.append("Event"), id, *event);
        }
    }
    return document.save(path);
}

} // namespace OrvelEngine
