#pragma once
// The interactive props of a scene and their templates.

#include "OrvelEngine/OvPrerequisites.h"

#include <OgreSingleton.h>
#include <OgreVector.h>

#include <OgreAxisAlignedBox.h>

#include <list>
#include <map>
#include <utility>
#include <vector>

namespace OrvelEngine {

class OvGroup;
class OvScene;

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

/// The states of a dynamic object: 0, 1 and 2 take a template's "Bi", "Ai" and "Ni" attributes; 3 is the state
/// before the first change and shows the template's `Group`.
enum DynamicObjectState : int { DynamicStateBi = 0, DynamicStateAi = 1, DynamicStateNi = 2, DynamicStateNone = 3 };

/// One interactive prop placed by the host, shown by a group of the manager's scene. A value of the manager's
/// object table; its group belongs to the scene and is deleted through it. Host thread only.
struct OV_EXPORT DynamicObject {
    unsigned int id = 0;
    int templateId = 0;
    String name;
    /// Null while the object shows nothing.
    OvGroup* group = nullptr;
    String BiAniFile;
    String AiAniFile;
    unsigned int BiEfxId = 0;
    unsigned int AiEfxId = 0;
    /// The picking box in the object's local space.
    Ogre::Vector3 boxMin = Ogre::Vector3::ZERO;
    Ogre::Vector3 boxMax = Ogre::Vector3::ZERO;
    bool BiAniLoop = true;
    bool AiAniLoop = false;
    String NiAniFile;
    bool NiAniLoop = true;
    unsigned int NiEfxId = 0;
    float BiScale = 1.0f;
    float AiScale = 1.0f;
    float NiScale = 1.0f;
    float BiEfxScale = 1.0f;
    float AiEfxScale = 1.0f;
    float NiEfxScale = 1.0f;
    Ogre::Vector3 BiEfxPos = Ogre::Vector3::ZERO;
    Ogre::Vector3 AiEfxPos = Ogre::Vector3::ZERO;
    Ogre::Vector3 NiEfxPos = Ogre::Vector3::ZERO;
    bool canInteract = true;
    int currState = DynamicStateNi;
    bool highlighted = false;
    bool canPicked = true;
    /// Kept for the host; the picks take their distance as an argument.
    float pickDistance = 0.0f;
    std::vector<StateChangeEvent> events;

    /// Enters a state: the group is rebuilt from the state's group file (the template's `Group` when that is
    /// empty) where it stood, takes the state's scale, effect and animation, and the events from the old state to
    /// the new one fire. The same state again changes nothing unless forced. Without a group only the state
    /// changes.
    void setCurrState(DynamicObjectState state, bool force);
    /// Outlines the object's model, and lights it grey; only in state 0 unless forced.
    void setHighlight(bool on, bool force);
    /// The picking box in world space (in local space while the object has no group).
    Ogre::AxisAlignedBox getAABB() const;
    void setCanPicked(bool canPicked) { this->canPicked = canPicked; }
    void setPickDistance(float distance) { pickDistance = distance; }
    /// Deletes the group from its scene; the object then shows nothing.
    void Release();

    // The picking box is not drawn.
    void createBoundBox();
    void destroyBoundBox();

protected:
    /// Fires every event from `from` to `to`, in list order: its effect at its bind node, its sound at the group.
    void triggerStateChangeEvent(int from, int to);
};

/// Keeps the interactive props (chests, doors, switches) that the host places in one scene, and the templates
/// they are made from. Created and destroyed by the host, which gives it its scene and calls
/// updateFadeInDeletedObjs each frame; host thread only. Not copyable.
class OV_EXPORT DynamicObjectManager : public Ogre::Singleton<DynamicObjectManager> {
public:
    using DescMap = std::map<int, DynamicObjectDesc>;
    using ObjectMap = std::map<unsigned int, DynamicObject>;

    /// Every group made for an object carries this user string.
    static constexpr const char* kUserString = "GameObj";

    DynamicObjectManager();
    /// Forgets the objects and the fading groups; deletes no group.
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

    /// Borrowed; the objects' groups are made in it.
    void setScene(OvScene* scene) { m_scene = scene; }
    /// Whether removed objects fade out over a second before their group goes (true until set).
    void setFadeInDeleteObjs(bool fade) { m_fadeInDeleteObjs = fade; }

    /// Places object `id` from a template (falling back to template 0) at a position, turned by `yaw` radians
    /// about the up axis, and enters state 2. False without a scene, for a taken id or when there is no template;
    /// a group file that cannot be loaded leaves the object without a group, and the call still answers true. False,
    /// making nothing, for a position outside the world or a yaw beyond a hundred turns.
    bool createDynamicObject(unsigned int id, int templateId, const Ogre::Vector3& position, float yaw);
    /// Gives the object another template and a new group where the old one stood, then re-enters state 2. False
    /// when there is no template; true, with nothing done, for an unknown object.
    bool changeDynamicObjectGroup(unsigned int id, int templateId, bool force);
    /// Removes the object; its group fades out first when fading is on.
    void destroyDynamicObject(unsigned int id);
    /// Removes every object and every fading group at once.
    void destroyAllDynamicObjects();
    void ReleaseDynamicObject(DynamicObject& object);

    /// Null for an unknown id. Valid until the object is removed.
    DynamicObject* findGameObject(unsigned int id);
    /// Every object of the template, in id order.
    std::vector<DynamicObject*> findGameObjectArrayByTemplate(int templateId);
    /// The nearest object whose world box the camera ray through a screen point (viewport pixels) meets; only
    /// pickable, interactive objects unless `all`. Null when none is hit or there is no renderer. A template's
    /// corners may come either way round; an object whose corners are not positions has no box and is not hit.
    DynamicObject* pickGameObject(const int& x, const int& y, bool all);
    /// The first pickable, interactive object (in id order) whose group lies closer than `distance` to the
    /// position. Null for a position outside the world or a distance that is not a length.
    DynamicObject* pickGameObject(const Ogre::Vector3& position, float distance);
    /// Highlights or clears every object, whatever its state.
    void setHightLightAll(bool on);
    /// Once a frame: fading groups grow more transparent by `seconds` and go once fully faded.
    void updateFadeInDeletedObjs(float seconds);

    ObjectMap& GetGameObjectMap() { return m_objects; }
    int get_m_objectMap_size() const { return static_cast<int>(m_objects.size()); }
    int get_m_currFadeInGameObjList_size() const { return static_cast<int>(m_fading.size()); }

    /// A group of an object, from the file, on the scene's root; null when the file cannot be loaded.
    static OvGroup* _makeGroup(OvScene* scene, const String& name, const String& groupFile);
    /// Deletes a group from the scene it is in, and from the outlines.
    static void _dropGroup(OvGroup*& group);

private:
    /// "GameObjectName_<id>_<creations so far>".
    String groupName(unsigned int id) const;

    DescMap m_descs;
    ObjectMap m_objects;
    OvScene* m_scene = nullptr;
    unsigned int m_createCount = 0;
    bool m_fadeInDeleteObjs = true;
    /// Alpha and group of each removed object still fading, in the order removed.
    std::list<std::pair<float, OvGroup*>> m_fading;
};

} // namespace OrvelEngine
