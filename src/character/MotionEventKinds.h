#pragma once
// The one table of motion-event kinds: how each is made, read from and written to the events file.

#include "OrvelEngine/character/OvCharacterMotionEvent.h"

#include "data/XmlElement.h"

#include <memory>

namespace OrvelEngine::character {

struct MotionEventKind {
    int type;
    /// A new event of the kind with its defaults.
    std::unique_ptr<OvCharacterMotionEvent> (*create)();
    /// Reads the kind's own attributes.
    void (*read)(const data::XmlElement& element, OvCharacterMotionEvent& event);
    /// Writes the kind's own attributes, in the file's order.
    void (*write)(data::XmlOutElement& out, const OvCharacterMotionEvent& event);
};

/// The kind of a Type, or null for a Type without one (3, below 1, above 20).
const MotionEventKind* findMotionEventKind(int type);

} // namespace OrvelEngine::character
