// The "AvatarMotions" file.
#include "OrvelEngine/character/OvCharacterMotionManager.h"

#include "data/ResourceLookup.h"
#include "data/XmlDocument.h"

namespace OrvelEngine {
namespace {

/// The version written into new files.
constexpr int kMotionFileVersion = 1;

/// One "Animation" element; false when it lacks its file or name.
bool parseAnimation(const data::XmlElement& element, OvMotionAnimation& animation) {
    // Both attributes are needed; the caller leaves out an animation that lacks one and goes on
    // with the next.
    if (!element.require("File", animation.File) || !element.require("Name", animation.Name))
        return false;
    // The converted name replaces the one read, so saving writes the converted form.
    animation.File = data::toSkeletonName(animation.File);
    element.read("Loop", animation.Loop);
    element.read("Priority", animation.Priority);
    element.read("Transfer", animation.Transfer);
    element.read("UseShortestPath", animation.UseShortestPath);
    return true;
}

void writeAnimation(data::XmlOutElement out, const OvMotionAnimation& animation) {
    out.write("Name", animation.Name).write("File", animation.File);
    // Priority is written only above 0 and the three flags only when false, so whoever reads the
    // file must take a missing flag as true.
    if (animation.Priority > 0)
        out.write("Priority", animation.Priority);
    if (!animation.Loop)
        out.write("Loop", "0");
    if (!animation.Transfer)
        out.write("Transfer", "0");
    if (!animation.UseShortestPath)
        out.write("UseShortestPath", "0");
}

} // namespace

bool OvCharacterMotionManager::loadXMLFile(const String& fileName) {
    data::XmlDocument document;
    if (!document.loadResource(fileName))
        return false;
    const data::XmlElement root = document.root("AvatarMotions");
    if (!root)
        return false;
    // The old motions go only once the document and its root are accepted, so a failed load leaves
    // the table as it was. Pointers handed out by queryMotion end here; the event table is not
    // touched.
    m_mapMotionGroups.clear();
    for (const data::XmlElement avatar : root.childrenFrom("Avatar"))
        parseAvatarMotions(avatar);
    return true;
}

void OvCharacterMotionManager::parseAvatarMotions(const data::XmlElement& avatar) {
    String name;
    if (!avatar.require("Name", name))
        return;
    // queryMotion and addMotion use names as given, so their callers must pass this converted form
    // to find or replace motions from a file.
    name = toLowerName(name);
    for (const data::XmlElement element : avatar.childrenFrom("Motion")) {
        int id = 0;
        element.read("Id", id);
        // With ids 1, 2, 1, 3 the avatar keeps 1 and 2, and 3 is never read. The test also covers
        // an earlier element with the same avatar name.
        if (queryMotion(name, static_cast<unsigned int>(id)))
            return; // a repeated id ends the avatar: the first definition stays
        OvCharacterMotion motion;
        element.read("Name", motion.Name);
        for (const data::XmlElement child : element.child("Animations").childrenFrom("Animation")) {
            OvMotionAnimation animation;
            if (parseAnimation(child, animation))
                motion.Animations.push_back(std::move(animation));
        }
        // A motion is stored even if none of its animations could be read; users must expect an
        // empty list.
        m_mapMotionGroups[name].emplace(static_cast<unsigned int>(id), std::move(motion));
    }
}

bool OvCharacterMotionManager::saveXMLFile(const String& path) {
    data::XmlDocument document;
    data::XmlOutElement root = document.createRoot("AvatarMotions");
    root.write("Version", kMotionFileVersion);
    for (const auto& [name, motions] : m_mapMotionGroups) {
        if (motions.empty())
            continue;
        data::XmlOutElement avatar = root.append("Avatar");
        avatar.write("Name", name);
        for (const auto& [id, motion] : motions) {
            data::XmlOutElement element = avatar.append("Motion");
            // Signed, as the reader takes it.
            element.write("Id", static_cast<int>(id)).write("Name", motion.Name);
            // The id and name are already written, so a motion without animations survives saving
            // and loading.
            if (motion.Animations.empty())
                continue;
            data::XmlOutElement animations = element.append("Animations");
            for (const OvMotionAnimation& animation : motion.Animations)
                writeAnimation(animations.append("Animation"), animation);
        }
    }
    return document.save(path);
}

} // namespace OrvelEngine
