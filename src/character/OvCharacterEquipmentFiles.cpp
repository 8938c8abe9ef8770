// The Equipments file, the weapon- and wing-motion files and the Avatars (equipment level) file.
#include "OrvelEngine/character/OvCharacterManager.h"

#include "data/ResourceLookup.h"
#include "data/XmlDocument.h"

#include <OgreStringConverter.h>

namespace OrvelEngine {
namespace {

/// Bone lists are split at commas into at most this many pieces plus the rest.
constexpr unsigned int kMaxBoneSplits = 20;

/// The document's root element of that tag; empty, with a log line, when the file cannot be had.
data::XmlElement loadRoot(data::XmlDocument& document, const String& fileName, const char* rootName) {
    // The name is tested first, so an empty one never reaches the resource lookup. Each loader
    // below takes the empty element as failure and returns false before it clears its table, so a
    // failed load leaves the earlier entries in place.
    if (fileName.empty() || !document.loadResource(fileName))
        return data::XmlElement();
    return document.root(rootName);
}

/// One "TagPoints" element: its link names. The trail ids carry over from the previous "TagPoints".
OvEquipmentTrail parseTrail(const data::XmlElement& element, OvEquipmentTrail carried) {
    // Only the names start afresh. With SlashId 3 in one "TagPoints" and no SlashId in the next,
    // the next one also gets 3.
    carried.Names.clear();
    element.read("SlashId", carried.SlashId);
    element.read("SlashType", carried.SlashType);
    for (const data::XmlElement point : element.childrenFrom("TagPoint")) {
        String name;
        if (point.require("Name", name))
            carried.Names.push_back(std::move(name));
    }
    return carried;
}

OvEquipMotion parseEquipMotion(const data::XmlElement& element) {
    OvEquipMotion motion;
    element.read("Id", motion.Id);
    element.read("DescName", motion.DescName);
    element.read("AniName", motion.AniName);
    // The name is turned into its skeleton form only when the attribute was there; a save writes
    // that form back, not the text first read.
    if (element.read("File", motion.File))
        motion.File = data::toSkeletonName(motion.File);
    element.convert("WaitMotionEnd", motion.WaitMotionEnd);
    element.convert("LockFaceTarget", motion.LockFaceTarget);
    element.convert("FitTargetDist", motion.FitTargetDist);
    // The text is kept beside the split list because writeEquipMotions saves the text and not the
    // list; code that changes one has to change the other.
    if (element.read("NoScalingBones", motion.NoScalingBones))
        motion.NoScalingBoneList = Ogre::StringUtil::split(motion.NoScalingBones, ",", kMaxBoneSplits);
    return motion;
}

// A set without motions gets no "Motions" element at all, so its DefaultMotionId is not saved
// either.
void writeEquipMotions(data::XmlOutElement out, const OvEquipMotionDesc& set) {
    if (set.Motions.empty())
        return;
    data::XmlOutElement motions = out.append("Motions");
    motions.write("DefaultMotionId", set.DefaultMotionId);
    for (const auto& [id, motion] : set.Motions)
        motions.append("Motion")
            .write("Id", motion.Id)
            .write("DescName", motion.DescName)
            .write("AniName", motion.AniName)
            .write("File", motion.File)
            .write("WaitMotionEnd", motion.WaitMotionEnd ? 1 : 0)
            .write("LockFaceTarget", motion.LockFaceTarget ? 1 : 0)
            .write("FitTargetDist", motion.FitTargetDist ? 1 : 0)
            .write("NoScalingBones", motion.NoScalingBones);
}

} // namespace

void OvCharacterManager::parseEquipment(const data::XmlElement& element, OvEquipmentDesc& desc) {
    element.read("AvatarName", desc.AvatarName);
    element.read("AppearanceId", desc.AppearanceId);
    element.read("WeaponType", desc.WeaponType);
    element.read("Name", desc.Name);
    OvEquipmentTrail carried;
    for (const data::XmlElement child : element.childrenFrom("TagPoints")) {
        // The ids pass on even through a group that is not stored: if the first has SlashId 5 and
        // no names, and the second has names but no SlashId, only the second is kept, with 5.
        carried = parseTrail(child, carried);
        if (!carried.Names.empty())
            desc.TagPoints.push_back(carried);
    }
}

void OvCharacterManager::parseEquipMotions(const data::XmlElement& element, OvEquipMotionDesc& set) {
    for (const data::XmlElement motions : element.childrenFrom("Motions")) {
        // Each "Motions" element starts the set over, so with several of them the last one counts
        // and its motions are not mixed with earlier ones.
        set.Motions.clear();
        set.DefaultMotionId = 0;
        motions.read("DefaultMotionId", set.DefaultMotionId);
        for (const data::XmlElement child : motions.childrenFrom("Motion")) {
            OvEquipMotion motion = parseEquipMotion(child);
            // try_emplace keeps the first motion of an Id and drops later ones with the same Id.
            set.Motions.try_emplace(motion.Id, std::move(motion));
        }
    }
}

bool OvCharacterManager::loadXMLFile_Weapon(const String& fileName) {
    data::XmlDocument document;
    const data::XmlElement root = loadRoot(document, fileName, "Equipments");
    if (!root)
        return false;
    // This table also holds the entries that loadXMLFile_WingMotion adds, and they go here too.
    // The wing file therefore has to be loaded after this one for its equipment to be found.
    m_mapEquipmentDescs.clear();
    for (const data::XmlElement element : root.childrenFrom("Equipment1")) {
        OvEquipmentDesc desc;
        parseEquipment(element, desc);
        // The key has to equal what getEquipmentDesc builds, avatar name, hyphen and number, or
        // the entry is not found. The first entry of a key stays.
        m_mapEquipmentDescs.try_emplace(desc.GetEquipmentID(), std::move(desc));
    }
    return true;
}

bool OvCharacterManager::saveXMLFile_Weapon(const String& path) {
    data::XmlDocument document;
    data::XmlOutElement root = document.createRoot("Equipments");
    // Equipment added by the wing file lies in the same table and is written out with the rest.
    for (const auto& [key, desc] : m_mapEquipmentDescs) {
        data::XmlOutElement element = root.append("Equipment1");
        element.write("AvatarName", desc.AvatarName)
            .write("AppearanceId", desc.AppearanceId)
            .write("WeaponType", desc.WeaponType)
            .write("Name", desc.Name);
        for (const OvEquipmentTrail& trail : desc.TagPoints) {
            data::XmlOutElement points = element.append("TagPoints");
            // Both ids are written for every group, so a reload does not lean on the carry-over in
            // parseTrail.
            points.write("SlashId", trail.SlashId).write("SlashType", trail.SlashType);
            for (std::size_t index = 0; index < trail.Names.size(); ++index)
                points.append("TagPoint").write("Id", static_cast<int>(index)).write("Name", trail.Names[index]);
        }
    }
    return document.save(path);
}

bool OvCharacterManager::loadXMLFile_WeaponMotion(const String& fileName) {
    data::XmlDocument document;
    const data::XmlElement root = loadRoot(document, fileName, "Equipments");
    if (!root)
        return false;
    m_mapEquipMotionDescs.clear();
    for (const data::XmlElement element : root.childrenFrom("Equipment1")) {
        OvEquipMotionDesc set;
        element.read("WeaponType", set.WeaponType);
        element.read("AvatarName", set.AvatarName);
        parseEquipMotions(element, set);
        // Here a later element for the same avatar replaces the earlier one, while
        // loadXMLFile_Weapon keeps the first. The name is used for the key before the set is moved
        // from.
        m_mapEquipMotionDescs[set.AvatarName] = std::move(set);
    }
    return true;
}

bool OvCharacterManager::saveXMLFile_WeaponMotion(const String& path) {
    data::XmlDocument document;
    data::XmlOutElement root = document.createRoot("Equipments");
    for (const auto& [name, set] : m_mapEquipMotionDescs) {
        data::XmlOutElement element = root.append("Equipment1");
        element.write("WeaponType", set.WeaponType).write("AvatarName", set.AvatarName);
        writeEquipMotions(element, set);
    }
    return document.save(path);
}

bool OvCharacterManager::loadXMLFile_WingMotion(const String& fileName) {
    data::XmlDocument document;
    const data::XmlElement root = loadRoot(document, fileName, "Equipments");
    if (!root)
        return false;
    // Only the wing table is emptied; the shared equipment table just gains or replaces entries
    // below.
    m_mapWingMotionDescs.clear();
    for (const data::XmlElement avatar : root.childrenFrom("Avatar")) {
        String name;
        avatar.read("Name", name);
        std::map<unsigned int, OvEquipMotionDesc> wings;
        for (const data::XmlElement element : avatar.childrenFrom("Equipment1")) {
            OvEquipmentDesc equipment;
            equipment.AvatarName = name;
            element.read("AppearanceId", equipment.AppearanceId);
            OvEquipMotionDesc set;
            parseEquipMotions(element, set);
            // The sets are keyed by AppearanceId under their avatar, the same two steps that
            // getWingMotionDesc takes. This has to come before the next statement, which moves
            // equipment away.
            wings[equipment.AppearanceId] = std::move(set);
            m_mapEquipmentDescs[equipment.GetEquipmentID()] = std::move(equipment);
        }
        m_mapWingMotionDescs[name] = std::move(wings);
    }
    return true;
}

bool OvCharacterManager::loadXMLFile_WeaponSpec(const String& fileName) {
    data::XmlDocument document;
    const data::XmlElement root = loadRoot(document, fileName, "Avatars");
    if (!root)
        return false;
    m_mapEquipmentSpecs.clear();
    for (const data::XmlElement avatar : root.childrenFrom("Avatar")) {
        int avatarId = 0;
        avatar.read("AvatarID", avatarId);
        OvEquipmentSpec spec;
        for (const data::XmlElement level : avatar.childrenFrom("Level")) {
            int number = 0;
            int appearanceId = 0;
            level.read("LevelNum", number);
            level.read("AppearanceId", appearanceId);
            // A level without a LevelNum lands under 0, and a repeated number takes the last
            // AppearanceId.
            spec.Levels[number] = appearanceId;
        }
        // A second "Avatar" with the same AvatarID replaces the whole spec; the levels of the two
        // are not merged.
        m_mapEquipmentSpecs[static_cast<unsigned int>(avatarId)] = std::move(spec);
    }
    return true;
}

} // namespace OrvelEngine
