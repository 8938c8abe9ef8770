#pragma once
// The character manager: the descriptor tables of the character data files and their getters.

#include "OrvelEngine/character/OvCharacterDesc.h"

#include <OgreSingleton.h>

#include <map>

namespace OrvelEngine {

namespace data {
class XmlElement;
}

/// Holds the descriptor tables read from the Characters, Equipments, weapon-motion, wing-motion, Slashes and
/// Avatars files. Created and destroyed by the singleton manager; host thread only. Not copyable.
///
/// Each loader takes a resource name, found through the resource groups whatever its letter case, and returns
/// false, leaving its table as it was, when the name is empty, the file cannot be read or parsed, or its root
/// element is not the file's; otherwise it replaces its table and returns true. An element that lacks a
/// required attribute is skipped with a log line. Each saver writes to a path through a temporary file and
/// returns false, with the old file whole, when any write fails.
class OV_EXPORT OvCharacterManager : public Ogre::Singleton<OvCharacterManager> {
public:
    using CharacterDescMap = std::map<unsigned int, OvCharacterDesc>;
    using TagPointNameMap = std::map<unsigned int, std::map<unsigned int, String>>;
    using EquipmentDescMap = std::map<String, OvEquipmentDesc>;
    using EquipMotionDescMap = std::map<String, OvEquipMotionDesc>;
    using WingMotionDescMap = std::map<String, std::map<unsigned int, OvEquipMotionDesc>>;
    using EquipmentSpecMap = std::map<unsigned int, OvEquipmentSpec>;
    using SlashDescMap = std::map<unsigned int, OvSlashDesc>;

    OvCharacterManager();
    ~OvCharacterManager();
    OvCharacterManager(const OvCharacterManager&) = delete;
    OvCharacterManager& operator=(const OvCharacterManager&) = delete;

    static OvCharacterManager& getSingleton();
    static OvCharacterManager* getSingletonPtr();

    /// Characters: of two kinds with one Id the first stays. Also empties the tag-point name table.
    bool loadXMLFile(const String& fileName);
    bool saveXMLFile(const String& path);
    /// Equipments: of two with one key the first stays.
    bool loadXMLFile_Weapon(const String& fileName);
    bool saveXMLFile_Weapon(const String& path);
    /// Weapon motions: of two sets with one avatar name the last stays; within a set the first motion of an Id.
    bool loadXMLFile_WeaponMotion(const String& fileName);
    bool saveXMLFile_WeaponMotion(const String& path);
    /// Wing motions; each wing is also stored as an equipment descriptor, replacing one with its key.
    bool loadXMLFile_WingMotion(const String& fileName);
    /// Slashes: one look may span consecutive elements of one Id, and values carry from element to element.
    bool loadXMLFile_Slash(const String& fileName);
    bool saveXMLFile_Slash(const String& path);
    /// Avatars: the equipment levels; a later avatar or level of one number replaces an earlier one.
    bool loadXMLFile_WeaponSpec(const String& fileName);

    /// Pointers into the tables, or null; valid until the table's next load.
    OvCharacterDesc* getCharacterDesc(unsigned int descId);
    /// The key is case-sensitive: avatar name, "-", the id in decimal.
    OvEquipmentDesc* getEquipmentDesc(const String& avatarName, unsigned int equipId);
    OvEquipMotionDesc* getEquipMotionDesc(const String& avatarName);
    OvEquipMotionDesc* getWingMotionDesc(const String& avatarName, unsigned int id);
    OvEquipmentSpec* getEquipmentSpec(unsigned int avatarId);
    OvSlashDesc* getSlashDesc(unsigned int slashId);

    CharacterDescMap& getCharacterDescList() { return m_mapCharacterDescs; }
    /// Emptied by loadXMLFile; nothing in the engine fills it.
    TagPointNameMap& getTagPointNameList() { return m_mapTagPointNames; }
    EquipmentDescMap& getEquipmentDescList() { return m_mapEquipmentDescs; }
    EquipMotionDescMap& getEquipMotionDescList() { return m_mapEquipMotionDescs; }
    SlashDescMap& getSlashDescList() { return m_mapSlashDescs; }

private:
    /// One "Character" element; false when it lacks a required attribute.
    static bool parseCharacter(const data::XmlElement& element, OvCharacterDesc& desc);
    /// One "Equipment1" element of the Equipments file.
    static void parseEquipment(const data::XmlElement& element, OvEquipmentDesc& desc);
    /// The "Motions" children of an "Equipment1" element into `set`; the last of them counts.
    static void parseEquipMotions(const data::XmlElement& element, OvEquipMotionDesc& set);

    CharacterDescMap m_mapCharacterDescs;
    TagPointNameMap m_mapTagPointNames;
    EquipmentDescMap m_mapEquipmentDescs;
    EquipMotionDescMap m_mapEquipMotionDescs;
    WingMotionDescMap m_mapWingMotionDescs;
    EquipmentSpecMap m_mapEquipmentSpecs;
    SlashDescMap m_mapSlashDescs;
};

} // namespace OrvelEngine
