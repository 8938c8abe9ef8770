/*
 * Converts motion events to and from their XML attributes through one table with an entry per
 * event type. Each event struct with attributes has a readFields and writeFields pair, and kindOf
 * wraps such a pair, together with a factory, into plain function pointers. A caller looks up the
 * entry by type number with findMotionEventKind, creates the event from it, and passes that event
 * back to the same entry for reading or writing. The table is constant, and the functions keep no
 * state between calls.
 */
#include "character/MotionEventKinds.h"

#include <OgreStringConverter.h>

#include <array>

namespace OrvelEngine::character {
namespace {

/// Sound names are separated by any of these; empty pieces are dropped, the others kept as written.
const char* const kSoundSeparators = "\t\n,";

void readColour(const data::XmlElement& element, Ogre::ColourValue& colour) {
    element.read("ColorR", colour.r);
    element.read("ColorG", colour.g);
    element.read("ColorB", colour.b);
}

// Alpha is neither read nor written, so a colour's alpha does not survive a trip through the file.
void writeColour(data::XmlOutElement& out, const Ogre::ColourValue& colour) {
    out.writeGeneral("ColorR", colour.r).writeGeneral("ColorG", colour.g).writeGeneral("ColorB", colour.b);
}

// Some flags are stored as words and others as 1 or 0, depending on the event: Global of a camera
// shock becomes "true", while Visible of a slash becomes 1. Each writer has to keep the form of
// its own attribute.
const char* wordOf(bool value) {
    return value ? "true" : "false";
}

// Kinds without attributes of their own.
void readFields(const data::XmlElement&, OvCharacterMotionEvent&) {}
// Overload resolution brings an event here when its type has no overload of its own, through the
// conversion to the base class. Hit, cast-out, rigor-over and OvMotionEventInterrput take this
// path. A new kind that lacks its own pair still compiles and lands here too, with its attributes
// neither read nor written.
void writeFields(data::XmlOutElement&, const OvCharacterMotionEvent&) {}

void readFields(const data::XmlElement& element, OvMotionEventSlash& event) {
    element.readNonZero("Visible", event.Visible);
    element.read("SlotID", event.SlotID);
    element.read("SlashID", event.SlashID);
    // Cleared first, so the flag starts from false whatever the event held before the attribute is
    // read.
    event.ScreenDistort = false;
    element.readNonZero("ScreenDistort", event.ScreenDistort);
}
// Attributes are found by name when read, so the order here may differ from the order in
// readFields. It does fix the order in the written file.
void writeFields(data::XmlOutElement& out, const OvMotionEventSlash& event) {
    out.write("Visible", event.Visible ? 1 : 0).write("SlashID", static_cast<int>(event.SlashID));
    // An event without a slot gets no SlotID attribute at all, so the kNoSlot marker does not
    // reach the file.
    if (event.SlotID != OvMotionEventSlash::kNoSlot)
        out.write("SlotID", static_cast<int>(event.SlotID));
    out.write("ScreenDistort", event.ScreenDistort ? 1 : 0);
}

void readFields(const data::XmlElement& element, OvMotionEventSlip& event) {
    element.read("NextFrame", event.NextFrame);
}
void writeFields(data::XmlOutElement& out, const OvMotionEventSlip& event) {
    out.write("NextFrame", event.NextFrame);
}

void readFields(const data::XmlElement& element, OvMotionEventFadeOut& event) {
    element.read("FinalAlpha", event.FinalAlpha);
    element.read("EndFrame", event.EndFrame);
}
void writeFields(data::XmlOutElement& out, const OvMotionEventFadeOut& event) {
    out.writeGeneral("FinalAlpha", event.FinalAlpha).write("EndFrame", event.EndFrame);
}

void readFields(const data::XmlElement& element, OvMotionEventFadeIn& event) {
    element.read("InitAlpha", event.InitAlpha);
    element.read("EndFrame", event.EndFrame);
}
void writeFields(data::XmlOutElement& out, const OvMotionEventFadeIn& event) {
    out.writeGeneral("InitAlpha", event.InitAlpha).write("EndFrame", event.EndFrame);
}

void readFields(const data::XmlElement& element, OvMotionEventCameraShock& event) {
    element.read("ShockId", event.ShockId);
    element.convert("Global", event.Global);
}
void writeFields(data::XmlOutElement& out, const OvMotionEventCameraShock& event) {
    out.write("ShockId", event.ShockId).write("Global", wordOf(event.Global));
}

void readFields(const data::XmlElement& element, OvMotionEventVisible& event) {
    element.convert("Visible", event.Visible);
    element.read("NextFrame", event.NextFrame);
}
void writeFields(data::XmlOutElement& out, const OvMotionEventVisible& event) {
    out.write("NextFrame", event.NextFrame).write("Visible", wordOf(event.Visible));
}

void readFields(const data::XmlElement& element, OvMotionEventSmear& event) {
    readColour(element, event.Color);
    element.read("FadeOutTime", event.FadeOutTime);
    element.read("InitAlpha", event.InitAlpha);
    element.readNonZero("Visible", event.Visible);
    // Set to 0 before the read, so a value left in the event from earlier cannot pass for one from
    // the file.
    event.BlendType = 0;
    element.read("BlendType", event.BlendType);
    element.read("ScaleFactorX", event.ScaleFactor.x);
    element.read("ScaleFactorY", event.ScaleFactor.y);
    element.read("ScaleFactorZ", event.ScaleFactor.z);
}
// The scale vector is spread over three attributes, one for each axis, with the same names that
// readFields looks up.
void writeFields(data::XmlOutElement& out, const OvMotionEventSmear& event) {
    writeColour(out, event.Color);
    out.writeGeneral("FadeOutTime", event.FadeOutTime)
        .writeGeneral("InitAlpha", event.InitAlpha)
        .write("Visible", event.Visible ? 1 : 0)
        .write("BlendType", event.BlendType)
        .writeGeneral("ScaleFactorX", event.ScaleFactor.x)
        .writeGeneral("ScaleFactorY", event.ScaleFactor.y)
        .writeGeneral("ScaleFactorZ", event.ScaleFactor.z);
}

void readFields(const data::XmlElement& element, OvMotionEventFrameJump& event) {
    element.read("JumpFrame", event.JumpFrame);
}
void writeFields(data::XmlOutElement& out, const OvMotionEventFrameJump& event) {
    out.write("JumpFrame", event.JumpFrame);
}

void readFields(const data::XmlElement& element, OvMotionEventChangeColor& event) {
    readColour(element, event.Color);
    element.read("Density", event.Density);
    element.readNonZero("Visible", event.Visible);
}
void writeFields(data::XmlOutElement& out, const OvMotionEventChangeColor& event) {
    writeColour(out, event.Color);
    out.writeGeneral("Density", event.Density).write("Visible", event.Visible ? 1 : 0);
}

// Names are appended to the list, not put in its place, so reading twice into one event would hold
// them twice. When the attribute cannot be read, the list stays as it was.
void readFields(const data::XmlElement& element, OvMotionEventSound& event) {
    String names;
    if (!element.read("RndSoundFile", names))
        return;
    // A space is not a separator: "a.wav,,b.wav" gives two names, while "a.wav, b.wav" gives a
    // second name that begins with a space. The pieces belong to a temporary list, so they can be
    // moved out.
    for (String& name : Ogre::StringUtil::split(names, kSoundSeparators))
        if (!name.empty())
            event.RndSoundFile.push_back(std::move(name));
}
void writeFields(data::XmlOutElement& out, const OvMotionEventSound& event) {
    String names;
    // The comma goes in front of a name once the text has something in it, so the names a and b
    // become "a,b" with no comma at the end. The comma is one of the separators used for reading.
    // An empty list writes an empty attribute.
    for (const String& name : event.RndSoundFile)
        names += (names.empty() ? "" : ",") + name;
    out.write("RndSoundFile", names);
}

void readFields(const data::XmlElement& element, OvMotionEventEquipVisible& event) {
    element.convert("EquipType", event.EquipType);
    element.convert("Channel", event.Channel);
    element.convert("Visible", event.Visible);
}
void writeFields(data::XmlOutElement& out, const OvMotionEventEquipVisible& event) {
    out.write("EquipType", event.EquipType).write("Channel", event.Channel).write("Visible", event.Visible);
}

void readFields(const data::XmlElement& element, OvMotionEventCameraFovy& event) {
    // This is the one field here that names its meaning to convert; the others rely on its
    // default.
    element.convert("Fovy", event.Fovy, data::Meaning::FieldOfView);
}
void writeFields(data::XmlOutElement& out, const OvMotionEventCameraFovy& event) {
    out.writeFixed("Fovy", event.Fovy);
}

void readFields(const data::XmlElement& element, OvMotionEventRadianBlur& event) {
    element.convert("RadianDist", event.RadianDist);
    element.convert("RadianTime", event.RadianTime);
    element.convert("Global", event.Global);
}
void writeFields(data::XmlOutElement& out, const OvMotionEventRadianBlur& event) {
    out.writeFixed("RadianDist", event.RadianDist)
        .writeFixed("RadianTime", event.RadianTime)
        .write("Global", wordOf(event.Global));
}

void readFields(const data::XmlElement& element, OvMotionEventMotionBlur& event) {
    element.convert("MotionStrength", event.MotionStrength);
    element.convert("MotionTime", event.MotionTime);
    element.convert("Global", event.Global);
}
void writeFields(data::XmlOutElement& out, const OvMotionEventMotionBlur& event) {
    out.writeFixed("MotionStrength", event.MotionStrength)
        .writeFixed("MotionTime", event.MotionTime)
        .write("Global", wordOf(event.Global));
}

void readFields(const data::XmlElement& element, OvMotionEventPlayEffectEx& event) {
    element.read("Efx2ID", event.Efx2ID);
}
void writeFields(data::XmlOutElement& out, const OvMotionEventPlayEffectEx& event) {
    out.write("Efx2ID", static_cast<int>(event.Efx2ID));
}

// Builds the table entry for one event type. The readFields and writeFields calls are resolved for
// that type when the template is instantiated. New overloads belong above this point, because
// ordinary name lookup in a template sees just what is declared before it, and one added below may
// be passed over for the base version.
template <class Event>
constexpr MotionEventKind kindOf() {
    // The lambdas capture nothing, which is what lets them turn into the plain function pointers
    // of MotionEventKind.
    return {Event::kType, []() -> std::unique_ptr<OvCharacterMotionEvent> { return std::make_unique<Event>(); },
            [](const data::XmlElement& element, OvCharacterMotionEvent& event) {
                // The cast is not checked at run time. The event must really be an Event, which
                // holds when it was created by this same entry; passing one of another kind is
                // undefined behaviour.
                readFields(element, static_cast<Event&>(event));
            },
            [](data::XmlOutElement& out, const OvCharacterMotionEvent& event) {
                writeFields(out, static_cast<const Event&>(event));
            }};
}

// The size has to match the list. With 19 declared and 18 given, the last entry would be filled
// with zeros: type 0 and three null function pointers. More entries than the size do not compile.
// Order matters just if two kinds share a type, since the first one found wins.
const std::array<MotionEventKind, 19> kKinds = {
    kindOf<OvMotionEventHit>(),          kindOf<OvMotionEventSlash>(),       kindOf<OvMotionEventSlip>(),
    kindOf<OvMotionEventCastOut>(),      kindOf<OvMotionEventFadeOut>(),     kindOf<OvMotionEventFadeIn>(),
    kindOf<OvMotionEventCameraShock>(),  kindOf<OvMotionEventVisible>(),     kindOf<OvMotionEventSmear>(),
    kindOf<OvMotionEventFrameJump>(),    kindOf<OvMotionEventChangeColor>(), kindOf<OvMotionEventSound>(),
    kindOf<OvMotionEventEquipVisible>(), kindOf<OvMotionEventRigorOver>(),   kindOf<OvMotionEventCameraFovy>(),
    kindOf<OvMotionEventRadianBlur>(),   kindOf<OvMotionEventMotionBlur>(),  kindOf<OvMotionEventPlayEffectEx>(),
    kindOf<OvMotionEventInterrput>(),
};

} // namespace

// A plain scan is enough for so short a table. The pointer leads into the static table, so the
// caller does not own it and may keep it. Types come from data, so the null result has to be
// checked before use.
const MotionEventKind* findMotionEventKind(int type) {
    for (const MotionEventKind& kind : kKinds)
        if (kind.type == type)
            return &kind;
    return nullptr;
}

} // namespace OrvelEngine::character
