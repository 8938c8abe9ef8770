// The Efxs file: the effect descriptions.
#include "OrvelEngine/effect/OvEffectExSystem.h"

#include "data/XmlDocument.h"

#include <OgreMath.h>

#include <cmath>

namespace OrvelEngine {

namespace {

bool nearly(float value, float reference) {
    return Ogre::Math::RealEqual(value, reference);
}

/// No speed (0 or below) starts no follow-up effect; any other must be a speed.
void readFollowUpSpeed(const data::XmlElement& element, float& speed) {
    // Starts from the present value, so an absent attribute leaves the speed alone. A value of -1
    // is taken as it is and means no follow-up; a positive one out of range is logged and the
    // earlier speed kept.
    float value = speed;
    if (!element.read("OnHitTriggerEfxSpeed", value))
        return;
    if (value > 0.0f && !data::isWithin(data::Meaning::Speed, value)) {
        element.logOutside("OnHitTriggerEfxSpeed", data::Meaning::Speed);
        return;
    }
    speed = value;
}

// Fills a freshly made description. The attribute names must match those in writeDesc, or a value
// saved there would be lost on the next load.
void parseDesc(const data::XmlElement& element, OvEffectDesc& desc) {
    element.read("Id", desc.Id);
    element.read("File", desc.File);
    element.readWord("Name", desc.Name);
    element.read("TargetBind", desc.TargetBind);
    element.read("SrcBind", desc.SrcBind);
    element.read("TargetTag", desc.TargetTag);
    element.read("SrcTag", desc.SrcTag);
    element.readWord("TargetDummy", desc.TargetDummy);
    element.readWord("SrcDummy", desc.SrcDummy);
    element.read("Self", desc.Self);
    element.read("Loop", desc.Loop);
    element.read("FaceTarget", desc.FaceTarget);
    element.read("FaceSrc", desc.FaceSrc);
    // Reads that carry a Meaning name the kind of quantity the number stands for; the plain ones
    // are ids, switches, modes and text.
    element.read("Scale", desc.Scale, data::Meaning::Scale);
    element.read("ScaleChar", desc.ScaleChar);
    element.read("Length", desc.Length, data::Meaning::Length);
    element.read("Follow", desc.Follow);
    element.read("FollowRotate", desc.FollowRotate);
    element.read("Link", desc.Link);
    element.read("TrackType", desc.TrackType);
    element.read("TrackAngle", desc.TrackAngle, data::Meaning::Angle);
    element.read("BindOffset", desc.BindOffset);
    element.read("OnHitTriggerEfx", desc.OnHitTriggerEfx);
    element.read("TrackReverse", desc.TrackReverse);
    // Has a reader of its own because 0 and below are valid here, although they are not speeds.
    readFollowUpSpeed(element, desc.OnHitTriggerEfxSpeed);
    element.read("CustomParamList", desc.CustomParamList);
    element.read("CustomTrackFile", desc.CustomTrackFile);
    element.read("SoundFile", desc.SoundFile);
}

// A false flag leaves no attribute, so it relies on the reader's default being false.
void writeFlag(data::XmlOutElement& out, const char* name, bool value) {
    if (value)
        out.write(name, "1");
}

void writeIfSet(data::XmlOutElement& out, const char* name, int value) {
    if (value != 0)
        out.write(name, value);
}

void writeIfSet(data::XmlOutElement& out, const char* name, const String& value) {
    if (!value.empty())
        out.write(name, value);
}

// Writes Id, Name and File in any case and leaves out most values that equal their default, which
// keeps the file short. Changing a default in OvEffectDesc therefore changes what existing files
// mean: an entry without Scale stands for 1.
void writeDesc(data::XmlOutElement out, const OvEffectDesc& desc) {
    out.write("Id", static_cast<int>(desc.Id)).write("Name", desc.Name).write("File", desc.File);
    writeIfSet(out, "TargetBind", static_cast<int>(desc.TargetBind));
    writeIfSet(out, "SrcBind", static_cast<int>(desc.SrcBind));
    writeIfSet(out, "TargetTag", static_cast<int>(desc.TargetTag));
    writeIfSet(out, "SrcTag", static_cast<int>(desc.SrcTag));
    writeIfSet(out, "TargetDummy", desc.TargetDummy);
    writeIfSet(out, "SrcDummy", desc.SrcDummy);
    writeFlag(out, "Self", desc.Self);
    writeFlag(out, "Loop", desc.Loop);
    writeIfSet(out, "FaceTarget", desc.FaceTarget);
    writeIfSet(out, "FaceSrc", desc.FaceSrc);
    if (!nearly(desc.Scale, 1.0f))
        out.writeFixed("Scale", desc.Scale);
    writeFlag(out, "ScaleChar", desc.ScaleChar);
    // A Length of 0 is written although it acts like 1 when effects are stretched, so the number
    // in the file stays what it was.
    if (!nearly(desc.Length, 1.0f))
        out.writeFixed("Length", desc.Length);
    writeIfSet(out, "Follow", desc.Follow);
    writeIfSet(out, "FollowRotate", desc.FollowRotate);
    writeIfSet(out, "Link", desc.Link);
    writeIfSet(out, "TrackType", desc.TrackType);
    if (!nearly(desc.TrackAngle, 0.0f))
        out.writeFixed("TrackAngle", desc.TrackAngle);
    writeFlag(out, "BindOffset", desc.BindOffset);
    writeIfSet(out, "CustomParamList", desc.CustomParamList);
    writeIfSet(out, "OnHitTriggerEfx", static_cast<int>(desc.OnHitTriggerEfx));
    // The reverse of the other flags: only false is written, so an entry without the attribute
    // stands for true.
    if (!desc.TrackReverse)
        out.write("TrackReverse", "0");
    // The file keeps a whole number of units a second.
    if (desc.OnHitTriggerEfxSpeed > 0.0f)
        out.write("OnHitTriggerEfxSpeed", static_cast<int>(std::trunc(desc.OnHitTriggerEfxSpeed)));
    writeIfSet(out, "CustomTrackFile", desc.CustomTrackFile);
    writeIfSet(out, "SoundFile", desc.SoundFile);
}

} // namespace

// Replaces the whole table. A file that cannot be loaded or has no Efxs root returns early, with
// the old descriptions and the running skill effects still in place.
bool OvEffectExSystem::LoadXMLFile(const String& fileName) {
    data::XmlDocument document;
    if (!document.loadResource(fileName))
        return false;
    const data::XmlElement root = document.root("Efxs");
    if (!root)
        return false;
    // The skill effects point into the table that goes.
    for (auto entry = m_mapCharEffect.begin(); entry != m_mapCharEffect.end();)
        entry = Remove(entry->first, true);
    // Comes after the removal above, because each record holds a bare pointer to its description.
    m_mapEffectDesc.clear();
    for (const data::XmlElement element : root.childrenFrom("Efx")) {
        // A new description for each element, so no value carries over from the element before.
        OvEffectDesc desc;
        parseDesc(element, desc);
        // try_emplace keeps the first entry of an id: if two elements have Id 7, the second is
        // ignored without a message.
        m_mapEffectDesc.try_emplace(desc.Id, desc);
    }
    return true;
}

// Writes every description in the table, and returns what the document's save reports.
bool OvEffectExSystem::SaveXMLFile(const String& path) const {
    data::XmlDocument document;
    data::XmlOutElement root = document.createRoot("Efxs");
    for (const auto& [id, desc] : m_mapEffectDesc)
        writeDesc(root.append("Efx"), desc);
    return document.save(path);
}

// The pointer leads into the table itself and is good until LoadXMLFile clears it; arrive copies
// the description for that reason. Null for an unknown id.
const OvEffectDesc* OvEffectExSystem::GetDesc(unsigned int id) const {
    const auto found = m_mapEffectDesc.find(id);
    return found == m_mapEffectDesc.end() ? nullptr : &found->second;
}

} // namespace OrvelEngine
