#include "OrvelEngine/scene/dynamic/DynamicObjectManager.h"

#include "data/ResourceLookup.h"
#include "data/SafeSave.h"
#include "data/TextParse.h"
#include "data/XmlDocument.h"

template <>
OrvelEngine::DynamicObjectManager* Ogre::Singleton<OrvelEngine::DynamicObjectManager>::msSingleton = nullptr;

namespace OrvelEngine {
namespace {

/// A flag written as an integer: any value but 0 is true; an unreadable one is false.
void readFlag(const data::XmlElement& element, const char* name, bool& flag) {
    int value = 0;
    if (element.convert(name, value))
        flag = value != 0;
}

void readModelName(const data::XmlElement& element, const char* name, String& value) {
    if (element.read(name, value))
        value = data::toModelName(value);
}

void readSkeletonName(const data::XmlElement& element, const char* name, String& value) {
    if (element.read(name, value))
        value = data::toSkeletonName(value);
}

StateChangeEvent readEvent(const data::XmlElement& element) {
    StateChangeEvent event;
    element.convert("StateFrom", event.StateFrom);
    element.convert("StateTo", event.StateTo);
    element.convert("EfxId", event.EfxId);
    element.read("EfxBind", event.EfxBind);
    element.read("SoundFile", event.SoundFile);
    return event;
}

void readTemplate(const data::XmlElement& object, DynamicObjectDesc& desc) {
    object.read("Name", desc.Name);
    readModelName(object, "Group", desc.Group);
    readModelName(object, "BiGroup", desc.BiGroup);
    readModelName(object, "AiGroup", desc.AiGroup);
    readModelName(object, "NiGroup", desc.NiGroup);
    readFlag(object, "CanInteract", desc.CanInteract);
    readSkeletonName(object, "BiAniFile", desc.BiAniFile);
    readFlag(object, "BiAniLoop", desc.BiAniLoop);
    readSkeletonName(object, "AiAniFile", desc.AiAniFile);
    readFlag(object, "AiAniLoop", desc.AiAniLoop);
    object.read("BiEfxId", desc.BiEfxId);
    object.read("AiEfxId", desc.AiEfxId);
    object.convert("MinCorner", desc.MinCorner, data::Meaning::Position);
    object.convert("MaxCorner", desc.MaxCorner, data::Meaning::Position);
    readSkeletonName(object, "NiAniFile", desc.NiAniFile);
    readFlag(object, "NiAniLoop", desc.NiAniLoop);
    object.read("NiEfxId", desc.NiEfxId);
    object.convert("BiScale", desc.BiScale, data::Meaning::Scale);
    object.convert("AiScale", desc.AiScale, data::Meaning::Scale);
    object.convert("NiScale", desc.NiScale, data::Meaning::Scale);
    object.convert("BiEfxScale", desc.BiEfxScale, data::Meaning::Scale);
    object.convert("AiEfxScale", desc.AiEfxScale, data::Meaning::Scale);
    object.convert("NiEfxScale", desc.NiEfxScale, data::Meaning::Scale);
    object.convert("BiEfxPos", desc.BiEfxPos, data::Meaning::Position);
    object.convert("AiEfxPos", desc.AiEfxPos, data::Meaning::Position);
    object.convert("NiEfxPos", desc.NiEfxPos, data::Meaning::Position);
    desc.StateChangeEvent.clear();
    for (const data::XmlElement event : object.childrenFrom("StateChangeEvent"))
        desc.StateChangeEvent.push_back(readEvent(event));
}

/// Builds one line of the file, attribute by attribute, in the saved layout.
class LineWriter {
public:
    explicit LineWriter(String& out) : m_out(out) {}

    LineWriter& text(const char* name, const String& value) { return raw(name, data::escapeXmlAttribute(value)); }
    LineWriter& number(const char* name, int value) { return raw(name, std::to_string(value)); }
    LineWriter& flag(const char* name, bool value) { return number(name, value ? 1 : 0); }
    LineWriter& scale(const char* name, float value) { return raw(name, data::formatFixed(value)); }
    LineWriter& point(const char* name, const Ogre::Vector3& value) {
        constexpr int kDecimals = 2;
        return raw(name, data::formatFixed(value.x, kDecimals) + " " + data::formatFixed(value.y, kDecimals) + " " +
                             data::formatFixed(value.z, kDecimals));
    }

private:
    LineWriter& raw(const char* name, const String& value) {
        m_out += ' ';
        m_out += name;
        m_out += "=\"";
        m_out += value;
        m_out += '"';
        return *this;
    }

    String& m_out;
};

void writeTemplate(const DynamicObjectDesc& desc, String& out) {
    out += "   <Object";
    LineWriter(out)
        .number("Id", desc.Id)
        .text("Name", desc.Name)
        .text("Group", desc.Group)
        .flag("CanInteract", desc.CanInteract)
        .text("BiAniFile", desc.BiAniFile)
        .flag("BiAniLoop", desc.BiAniLoop)
        .text("AiAniFile", desc.AiAniFile)
        .flag("AiAniLoop", desc.AiAniLoop)
        .number("BiEfxId", static_cast<int>(desc.BiEfxId))
        .number("AiEfxId", static_cast<int>(desc.AiEfxId))
        .point("MinCorner", desc.MinCorner)
        .point("MaxCorner", desc.MaxCorner)
        .text("NiAniFile", desc.NiAniFile)
        .flag("NiAniLoop", desc.NiAniLoop)
        .number("NiEfxId", static_cast<int>(desc.NiEfxId))
        .scale("BiScale", desc.BiScale)
        .scale("AiScale", desc.AiScale)
        .scale("NiScale", desc.NiScale)
        .scale("BiEfxScale", desc.BiEfxScale)
        .scale("AiEfxScale", desc.AiEfxScale)
        .scale("NiEfxScale", desc.NiEfxScale)
        .point("BiEfxPos", desc.BiEfxPos)
        .point("AiEfxPos", desc.AiEfxPos)
        .point("NiEfxPos", desc.NiEfxPos)
        .text("BiGroup", desc.BiGroup)
        .text("AiGroup", desc.AiGroup)
        .text("NiGroup", desc.NiGroup);
    out += ">\n";
    for (const StateChangeEvent& event : desc.StateChangeEvent) {
        out += "      <StateChangeEvent";
        LineWriter(out)
            .number("StateFrom", event.StateFrom)
            .number("StateTo", event.StateTo)
            .number("EfxId", event.EfxId)
            .text("EfxBind", event.EfxBind)
            .text("SoundFile", event.SoundFile);
        out += " />\n";
    }
    out += "   </Object>\n";
}

} // namespace

DynamicObjectManager::DynamicObjectManager() = default;

DynamicObjectManager::~DynamicObjectManager() {
    m_fading.clear();
    m_objects.clear();
    m_descs.clear();
}

DynamicObjectManager& DynamicObjectManager::getSingleton() {
    return *msSingleton;
}

DynamicObjectManager* DynamicObjectManager::getSingletonPtr() {
    return msSingleton;
}

bool DynamicObjectManager::loadXMLFile(const String& fileName) {
    data::XmlDocument document;
    if (!document.loadResource(fileName))
        return false;
    const data::XmlElement root = document.root("DynamicObjects");
    if (!root)
        return false;
    m_descs.clear();
    for (const data::XmlElement object : root.childrenFrom("Object")) {
        DynamicObjectDesc desc;
        object.read("Id", desc.Id);
        const DynamicObjectDesc* stored = getDynamicObjectDesc(desc.Id);
        if (stored && stored->Id != 0)
            continue;
        readTemplate(object, desc);
        m_descs[desc.Id] = std::move(desc);
    }
    return true;
}

bool DynamicObjectManager::saveXMLFile(const String& path) {
    String out = "<?xml version=\"1.0\" encoding=\"GB2312\" ?>\n<DynamicObjects>\n";
    for (const auto& [id, desc] : m_descs)
        writeTemplate(desc, out);
    out += "</DynamicObjects>\n";
    return data::saveReplacing(path, out);
}

const DynamicObjectDesc* DynamicObjectManager::getDynamicObjectDesc(int id) const {
    auto found = m_descs.find(id);
    if (found == m_descs.end())
        found = m_descs.find(0);
    return found == m_descs.end() ? nullptr : &found->second;
}

} // namespace OrvelEngine
