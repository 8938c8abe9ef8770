#pragma once
// The interactive props of a scene and their templates.

#include "OrvelEngine/OvPrerequisites.h"

#include <OgreSingleton.h>
#include <OgreVector.h>

#include <map>
#include <vector>

namespace OrvelEngine {

/// An effect and a sound that fire when an object passes from one state to another.
struct OV_EXPORT StateChangeEvent {
    /// States 0 to 3; 3 is the state before the first change.
    int StateFrom = 3;
    int StateTo = 3;
    /// An effect description id; 0 is none.
    int EfxId = 0;
    /// The group child node the effect is placed at; the group's own node when it has none of that name.
    String EfxBind = "Scene_Root";
    /// Empty: no sound.
    String SoundFile;
};

/// One template of the dynamic-object table. The states 0, 1 and 2 take the attributes that begin with "Bi", "Ai"
/// and "Ni"; state 3 uses only `Group`. Group names are stored with ".mdl", animation names with ".skl".
struct OV_EXPORT DynamicObjectDesc {
    int Id = 0;
    String Name;
    /// Used when a state's own group is empty, and for state 3.
    String Group;
    String BiGroup;
    String AiGroup;
    String NiGroup;
    /// Uniform scales of the object's node.
    float BiScale = 1.0f;
    float AiScale = 1.0f;
    float NiScale = 1.0f;
    /// Uniform scales of the state's effect.
    float BiEfxScale = 1.0f;
    float AiEfxScale = 1.0f;
    float NiEfxScale = 1.0f;
    /// Where the state's effect sits in the group node's space.
    Ogre::Vector3 BiEfxPos = Ogre::Vector3::ZERO;
    Ogre::Vector3 AiEfxPos = Ogre::Vector3::ZERO;
    Ogre::Vector3 NiEfxPos = Ogre::Vector3::ZERO;
    String BiAniFile;
    bool BiAniLoop = true;
    String AiAniFile;
    bool AiAniLoop = false;
    /// Effects started on entering states 0 and 1; 0 is none.
    unsigned int BiEfxId = 0;
    unsigned int AiEfxId = 0;
    String NiAniFile;
    bool NiAniLoop = true;
    unsigned int NiEfxId = 0;
    /// The picking box in the object's local space.
    Ogre::Vector3 MinCorner = Ogre::Vector3::ZERO;
    Ogre::Vector3 MaxCorner = Ogre::Vector3::ZERO;
    bool CanInteract = true;
    /// In file order.
    std::vector<OrvelEngine::StateChangeEvent> StateChangeEvent;
};

/// Keeps the interactive props (chests, doors, switches) that the host places in one scene, and the templates
/// they are made from. Created and destroyed by the host; host thread only. Not copyable.
class OV_EXPORT DynamicObjectManager : public Ogre::Singleton<DynamicObjectManager> {
public:
    using DescMap = std::map<int, DynamicObjectDesc>;

    DynamicObjectManager();
    virtual ~DynamicObjectManager();
    DynamicObjectManager(const DynamicObjectManager&) = delete;
    DynamicObjectManager& operator=(const DynamicObjectManager&) = delete;

    static DynamicObjectManager& getSingleton();
    static DynamicObjectManager* getSingletonPtr();

    /// Replaces the templates with those of a "DynamicObjects" file found through the resource groups: from the
    /// first "Object" element on, every sibling element is read as a template, and of two with one non-zero id the
    /// first stays (a later id 0 replaces an earlier one). False, with the table unchanged, when the file cannot be
    /// read or parsed or has another root.
    bool loadXMLFile(const String& fileName);
    /// Writes every template to `path`, in ascending id order, through a temporary file; texts are escaped, corners
    /// and effect positions keep two decimals and scales six. False, with any old file whole, when it cannot be
    /// written.
    bool saveXMLFile(const String& path);

    /// The template of that id; else the template of id 0; else null. Valid until the table changes.
    const DynamicObjectDesc* getDynamicObjectDesc(int id) const;
    DescMap& _getDynamicObjectDescMap() { return m_descs; }

private:
    DescMap m_descs;
};

} // namespace OrvelEngine
