/*
 * Picks a motion's events by type or by the frames an animation has just passed; checkEvent
 * returns one shared list, so its result holds only until the next call on any motion.
 */
#include "OrvelEngine/character/OvCharacterMotionEvent.h"

namespace OrvelEngine {
namespace {

/// The result of every checkEvent call; cleared at the start of each.
std::vector<OvCharacterMotionEvent*>& firedEvents() {
    static std::vector<OvCharacterMotionEvent*> fired;
    return fired;
}

bool fires(float frame, float previous, float current) {
    // The range below excludes its lower end, so frame 0 would otherwise be missed at the start.
    if (previous == 0.0f && frame == 0.0f)
        return true;
    // From 4 to 6, frames 5 and 6 fire; 4 belonged to the previous call.
    if (current >= previous)
        return previous < frame && frame <= current;
    // The animation wrapped to its start.
    return frame > previous || frame < current;
}

} // namespace

OvCharacterMotionEvent::~OvCharacterMotionEvent() = default;

// Appends without clearing, so pass an empty vector if the result is to mean that this motion has
// such events.
bool OvMotionEvent::getEvents(int type, std::vector<OvCharacterMotionEvent*>& out) const {
    for (const auto& [id, event] : m_mapEvents)
        if (event && event->Type == type)
            out.push_back(event);
    return !out.empty();
}

std::vector<OvCharacterMotionEvent*>& OvMotionEvent::checkEvent(float previous, float current) {
    std::vector<OvCharacterMotionEvent*>& fired = firedEvents();
    fired.clear();
    for (const auto& [id, event] : m_mapEvents)
        if (event && fires(static_cast<float>(event->ActionFrame), previous, current))
            fired.push_back(event);
    return fired;
}

} // namespace OrvelEngine
