#pragma once
// One loaded scene: its Ogre scene manager, the registry of everything placed in it, and its factories.

#include "OrvelEngine/OvPrerequisites.h"
#include "OrvelEngine/scene/OvSceneListener.h"
#include "OrvelEngine/scene/OvSceneObj.h"

#include <rk/terrain/OvFastFindShadowCasterVisitor.h>

#include <OgreIteratorWrapper.h>
#include <OgreSharedPtr.h>
#include <OgreVector.h>

#include <array>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace Ogre {
class OvTerrainSceneManager;
}

namespace OrvelEngine {

class OvAudioDevice;
class OvAvatar;
class OvAvatarAppearance;
class OvCharacter;
class OvDecalFan;
class OvDecalPlane;
class OvDecalShadow;
class OvEnvSound;
class OvExtraLightObj;
class OvGroup;
class OvGroupResource;
class OvSceneNodeResource;
class OvCombinationMgr;
class OvLine;
class OvLocalEnvironment;
class OvLogicObj;
class OvSceneDesc;
class OvSceneEffectExObj;
class OvScenarioController;
class OvTimerObj;
class OvWeatherSys;
class OvWireBox;

/// A scene record the host reads from a scene file. The scene reads only these four fields; the arrays are
/// borrowed for the call.
struct OV_EXPORT SceneMod {
    /// Length of the fixed text fields; a text fills it when it has no terminating NUL.
    static constexpr std::size_t kTextSize = 260;

    struct EffectEntry {
        char path[kTextSize];
        float position[3];
        float scale[3];
        /// Radians: pitch, yaw, roll.
        float rotation[3];
    };
    struct LogicEntry {
        float position[3];
        float scale[3];
        float boxMin[3];
        float boxMax[3];
        char typeName[kTextSize];
        char parameter[kTextSize];
    };

    const EffectEntry* effectEntries = nullptr;
    int effectCount = 0;
    const LogicEntry* logicEntries = nullptr;
    int logicCount = 0;
};

/// One effect the scene started, in the order started.
struct OV_EXPORT SSceneEffect {
    /// The node the effect was started on.
    Ogre::SceneNode* node = nullptr;
    Ogre::Bone* bone = nullptr;
    /// The group the effect was started for; null for none.
    OvGroup* group = nullptr;
    /// Owned by the list.
    OvSceneEffectExObj* effectObj = nullptr;
    /// Three of createEffectEx's flags, kept as given for the host; the engine reads none of them.
    bool hostFlag1 = false;
    bool hostFlag4 = false;
    bool hostFlag3 = false;
    float scaleBias = 1.0f;
    float depthBias = 0.0f;
};

/// One loaded scene. It owns an Ogre scene manager (and through it the scene graph) and every scene object that
/// its factories create or that the host hands to addObj; it keeps one name map per object kind (SceneObjType),
/// a uid map, unique node names and the groups in creation order. The name and uid maps only look up: an object
/// displaced from its name map by another of the same name is still the scene's, and is destroyed by deleteObj,
/// deleteAllObjs or the scene's destruction.
///
/// Created and deleted by the host, before the application goes. Needs a live Ogre::Root. Host thread only, except
/// getUniqueName and the uid operations, which take locks of their own.
class OV_EXPORT OvScene : public Ogre::OvFastFindShadowCasterVisitor {
public:
    using ObjectMap = std::map<String, OvSceneObj*>;
    using ObjectIterator = Ogre::MapIterator<ObjectMap>;

    /// Name of the node under which the scene-file import places its groups when the scene manager has one.
    static constexpr const char* kImportParentNode = "RootNode";
    /// Value of getObjectScreenRatio when the object sits at the camera or the view has no size.
    static constexpr float kScreenRatioAtCamera = 99999.0f;
    /// The weather file every scene reads its weather types from, through the resource groups.
    static constexpr const char* kWeatherFile = "weather.xml";
    /// Near clip distance of the cameras the scene creates, in world units.
    static constexpr float kCameraNearClip = 0.5f;

    /// Creates the scene manager named `sceneName` of the type `sceneManagerType` (empty: Ogre's generic one); a
    /// terrain scene manager is told that this scene owns it. Then makes the scene's local environment, its weather
    /// system (with the types of kWeatherFile) and its combination manager. `audioDevice` is borrowed and may be null
    /// (then no environment sound can be made). Throws what Ogre throws for an unknown type, and Ogre's not-found
    /// exception when no resource group holds kWeatherFile; a constructor that throws leaves no scene manager behind.
    OvScene(const String& sceneName, const String& sceneManagerType, OvAudioDevice* audioDevice);
    /// Destroys the cut-scene player (with the cast of a cut-scene in play, which gives its camera back), the
    /// combinations, the weather and the local environment, then every object (timers first); forgets the cameras it
    /// lent the render device's viewport, and destroys the scene manager.
    virtual ~OvScene();
    OvScene(const OvScene&) = delete;
    OvScene& operator=(const OvScene&) = delete;

    /// What a host subclass may replace: the player's character (null here), the description of the current
    /// scene (null here), and whether camera shocks play (true here).
    virtual OvCharacter* getMainCharacter() { return nullptr; }
    virtual const OvSceneDesc* getCurSceneDesc() { return nullptr; }
    virtual bool getCameraShock() { return true; }

    // Registry.

    /// `baseName` + "-" + a number, the first number of that base name and category not used before in this
    /// scene whose name is no scene node's. Counts per category; the node test is shared. Takes a lock of its
    /// own, but reads the scene graph: another thread may call it only while the graph does not change.
    String getUniqueName(const String& baseName, const String& category);
    /// Takes an object the host made with new, which the scene owns from then on: enters it into its kind's map
    /// under its name (displacing an object of that name, which stays the scene's) and, for a group, into the group
    /// list. Returns the object; null, with the object destroyed, when its kind is not one of SceneObjType.
    OvSceneObj* addObj(OvSceneObj* object);
    /// Destroys an object of this scene and takes it out of every map where it stands; a map entry of another
    /// object of that name or uid stays. False, and the object left alone, when it is not this scene's.
    bool deleteObj(OvSceneObj* object);
    /// Destroys every object: the timers first, then each kind in SceneObjType order. Node names, unique-name
    /// counters and the cameras stay.
    void deleteAllObjs();
    /// The object of that kind and name; null when none (or for a kind out of range).
    OvSceneObj* findObj(int type, const String& name);
    /// The object registered under the uid; null when none. Any thread.
    OvSceneObj* findObj(unsigned int uid);
    int getNumObjs(int type) const;
    /// The object at `index` of the kind's map in name order; null when the index is out of range.
    OvSceneObj* getObj(int type, int index);
    /// Over the kind's map in name order; empty for a kind out of range. Invalid once that map changes.
    ObjectIterator getSceneObjectIterator(int type);
    /// Enters the object under the uid, replacing an earlier object of that uid. Called by OvSceneObj::setUID.
    void _registerUID(unsigned int uid, OvSceneObj* object);
    /// Forgets the uid when it is registered.
    void _unregisterUID(unsigned int uid);
    /// The group at that position of the creation order; null when the index is not below _getGroupNum().
    OvGroup* _getGroup(unsigned int index);
    int _getGroupNum() const { return static_cast<int>(m_groups.size()); }
    /// A name lookup of nodes that the host keeps beside Ogre's; the nodes are borrowed.
    void setNodeName(const String& name, Ogre::SceneNode* node);
    void clearNodeName();
    Ogre::SceneNode* findNodeByName(const String& name);

    // Cameras.

    /// A camera of the scene manager with the near clip distance kCameraNearClip. With `makeDefault`, and when the
    /// render device has a viewport, the viewport shows it at the viewport's aspect ratio and it becomes the
    /// default camera. Throws what Ogre throws for a name in use.
    Ogre::Camera* createCamera(const String& name, bool makeDefault);
    Ogre::Camera* getDefaultCamera() { return m_defaultCamera; }
    void setDefaultCamera(Ogre::Camera* camera) { m_defaultCamera = camera; }

    // Terrain queries: answered by a terrain scene manager; 0 or false on any other scene.

    /// The exact height on the drawn triangles when `exact`, else the bilinear height of the height cell.
    float getTerrainHeight(float x, float z, bool exact);
    float getWaterHeight(float x, float z);
    bool isTerrainObstacle(float x, float z);
    /// The width of one walk-grid cell in world units.
    float getTerrainGridSize();
    /// The sky mode (0) and the terrain's sky material; empty on a scene without terrain.
    void getSkyInfo(int& mode, String& material);

    // Accessors.

    Ogre::SceneManager* getSceneMgr() { return m_sceneManager; }
    Ogre::SceneNode* getRootNode() { return m_rootNode; }
    OvAudioDevice* getAudioDevice() { return m_audioDevice; }
    /// Owned by the scene, for its life.
    OvLocalEnvironment* getLocalEnvironment() { return m_localEnvironment.get(); }
    OvWeatherSys* getWeatherSys() { return m_weatherSys.get(); }
    OvCombinationMgr* getCombinationMgr() { return m_combinationMgr.get(); }
    /// The scene's cut-scene player; lives as long as the scene.
    OvScenarioController* getScenarioController() { return m_scenarioController.get(); }
    /// Kept for the host; the engine never calls it.
    OvSceneListener* getListener() { return m_listener; }
    void setListener(OvSceneListener* listener) { m_listener = listener; }
    int getEffectQualityMode() const { return m_effectQualityMode; }
    float getAvatarMipmapBias() const { return m_avatarMipmapBias; }
    float getGroupMipmapBias() const { return m_groupMipmapBias; }
    /// Two values kept for the host (70.0 and 0.015 until set).
    void setObjectScreenRatioCulling(float distance, float ratio);
    void getObjectScreenRatioCulling(float& distance, float& ratio) const;
    /// Counters kept for the host; the engine counts nothing into them.
    void getObjectScreenRatioCullingState(int& culled, int& tested) const;
    void clearObjectScreenRatioCullingState();
    void getHOCStatus(int& culled, int& tested) const;
    void clearHOCStatus();
    /// The player's position; until it is set the group pass advances every animated group without a distance or
    /// camera test.
    void setMainRolePos(const Ogre::Vector3& position) { m_mainRolePos = position; }

    // Factories. Each places its object as its table says and enters it into its kind's map under its name,
    // displacing an object of that name (which stays the scene's). "The parent" is the scene node of that name
    // when the scene manager has one, else the root node. A factory that makes a child node of the object's name
    // throws what Ogre throws when that node name is taken.

    /// A line on a new child node of the parent; `depthCheck` as OvLine takes it.
    OvLine* createLine(const String& name, const String& parentName, bool depthCheck);
    /// A wire box on a new child node of the parent; shares the map of lines.
    OvWireBox* createWireBox(const String& name, const String& parentName);
    /// Decals lie on the parent itself.
    OvDecalPlane* createDecalPlane(const String& name, const String& parentName);
    OvDecalFan* createDecalFan(const String& name, const String& parentName);
    /// A blob-shadow batch, made (Create) with the Ogre material of that name.
    OvDecalShadow* createDecalShadow(const String& name, const String& materialName, const String& parentName);
    /// A sound on a new child node of the parent; null, and nothing made, when the scene has no audio device.
    OvEnvSound* createEnvSound(const String& name, const String& soundFile, const String& parentName);
    /// Timers, logic objects and extra lights hang on new children of the root node; the second text is not read.
    OvTimerObj* createTimerObj(const String& name, const String& unused);
    OvLogicObj* createLogicObj(const String& name, const String& unused);
    OvExtraLightObj* createExtraLightObj(const String& name, const String& unused);
    /// A group without resource on a new child node of the parent; also the last of the group list.
    OvGroup* createGroup(const String& name, const String& parentName);

    /// Loads the group file through the group resource manager (default resource group) and places it as
    /// createGroupFromResource does. Null when there is no such resource. The fourth argument is not read.
    OvGroup* createGroupFromFile(const String& name, const String& groupFile, const String& parentName, bool unused,
                                 bool resetAnimation);
    /// A group whose node tree is built from the resource under the parent: its top node carries the group's
    /// name, every node below a unique name. Its model comes from the resource's file name; with
    /// `resetAnimation` its animation starts at 0 (or at random where the resource says so).
    OvGroup* createGroupFromResource(const Ogre::SharedPtr<OvGroupResource>& resource, const String& name,
                                     const String& parentName, bool resetAnimation);
    /// Places the resource with a batch transform (position, orientation, scale), making scene nodes only where
    /// something hangs on them; the names of the objects made are added to `names`. Null, and nothing registered,
    /// when nothing needed a node.
    OvGroup* createBatchedGroupFromResource(const Ogre::SharedPtr<OvGroupResource>& resource, const String& name,
                                            const String& parentName, bool resetAnimation,
                                            const Ogre::Vector3& position, const Ogre::Quaternion& orientation,
                                            const Ogre::Vector3& scale, std::list<String>& names);
    /// Groups the caller owns: in neither the name map nor the group list. The caller deletes them, before the
    /// scene. Null when there is no such resource.
    OvGroup* _createGroupFromFileWithoutManage(const String& name, const String& groupFile, const String& parentName,
                                               bool unused);
    OvGroup* _createGroupFromResourceWithoutManage(const Ogre::SharedPtr<OvGroupResource>& resource, const String& name,
                                                   const String& parentName);
    /// The resource of a group file, by its lower-cased name; empty when there is none.
    Ogre::SharedPtr<OvGroupResource> _getGroupResource(const String& groupFile);
    /// The name inside its group of the node or of its nearest ancestor that belongs to a group; empty when
    /// none does.
    String getGroupChildName(Ogre::SceneNode* node);
    /// Stores the switch for the effects of every group, and shows or hides the effects of the registered groups.
    void setAllEffectVisible(bool visible);
    bool getAllEffectVisible() const { return m_allEffectsVisible; }

    /// An avatar on its own node under the parent, with the skeleton of `skeletonFile` (its extension replaced by
    /// ".skl", lower-cased; none for an empty name or the placeholder "dummy_mons"), its appearance not applied
    /// unless `updateNow`. The avatar's motion animations are linked to its skeleton. The fifth argument is not
    /// read; `miniId` is the placeholder-avatar id of the launcher link.
    OvAvatar* createAvatar(const String& name, const String& skeletonFile, const OvAvatarAppearance& appearance,
                           const String& parentName, bool unused, int miniId, bool updateNow);

    // Effects started in the scene, each with its scene object (owned by the effect list).

    using EffectList = std::vector<SSceneEffect>;
    /// An effect of the template `effectName` on `node` (null: the root node), with its scene object, recorded
    /// with the bone, the group and the host's three flags. `unlimited` exempts the effect from the effect
    /// library's limits; `loop` is not read (the effect's template says whether it loops). Null, and nothing
    /// recorded, when the effect system makes no effect.
    OvSceneEffectExObj* createEffectEx(const String& effectName, Ogre::SceneNode* node, Ogre::Bone* bone,
                                       bool hostFlag1, bool loop, bool hostFlag3, bool hostFlag4, OvGroup* group,
                                       bool unlimited);
    /// Ends the effect and deletes the object of every entry of that object (or node), and drops the entries.
    void deleteEffectEx(OvSceneEffectExObj* object, bool unused);
    void deleteEffectEx(Ogre::SceneNode* node, bool unused);
    /// The same for the first entry of that object whose group is `group` or null; nothing when there is none.
    void deleteEffectByGroupEx(OvSceneEffectExObj* object, OvGroup* group, bool unused);
    /// Drops every entry; the effects run on and the objects are the caller's.
    void deleteAllEffectEx();
    EffectList& getEffectListEx() { return m_effectList; }
    void _resetGroupEffectScaleBiasEx(OvSceneEffectExObj* object, float bias);
    void _resetGroupEffectDepthBiasEx(OvSceneEffectExObj* object, float bias);
    /// Starts the resource's effects on the group: those whose file ends in "efx2", on the node and bone they
    /// name.
    void _resetGroupEffectEx(const Ogre::SharedPtr<OvGroupResource>& resource, OvGroup* group);
    /// One hidden-in-game group per effect entry of the record, named after its path, placed, turned and scaled
    /// from it under the node "RootNode" (or the root), with the effect started on it. A null record imports
    /// nothing.
    void createSceneEffectEx(const SceneMod* record);

    /// One logic object per logic entry of the record ("LogicObj-<n>"), placed, boxed and named from it. The texts
    /// are read within their fixed length. A null record imports nothing.
    void _loadLogicObjs(const SceneMod* record);
    /// Turns on each weather of the terrain's weather list, in list order. Nothing on a scene without terrain.
    void _loadWeatherSet();

    // Frame update, done only when the host asks.

    /// Advances the registered groups by a time step in seconds: fading groups fade, animated groups farther from
    /// the main role than the camera's far clip distance are left alone, groups outside the camera's view are
    /// advanced as not visible. Nothing without a camera on the render device's viewport, or for a time step that is
    /// not a duration (negative, not finite, above a day); so for the avatar passes.
    void advanceGroupAnimationTime(float timeStep);
    /// Advances the avatars by a time step in seconds: first those of characters, then the others. Avatars outside
    /// the camera's view are told they are culled and advanced as not visible. Nothing without a camera on the
    /// render device's viewport.
    void advanceAnimationTime(float timeStep);
    /// One of those two passes: `ownedPass` takes the avatars of characters, else the others, so that each avatar is
    /// advanced once a frame. Hidden avatars are advanced as not visible, without a view test.
    void advanceAvatarAnimationTime(float timeStep, bool ownedPass);
    /// Draws the decals for the camera: shadows, then planes, then fans, each kind in name order.
    void Render_Decals(Ogre::Camera& camera);

    /// Field of view of the default camera, in degrees (45 until set). An angle outside (0, 180) changes nothing.
    void setDefaultCameraFovy(float degrees);
    float getDefaultCameraFovy() const { return m_defaultCameraFovy; }
    /// The field of view updateDefaultCameraFovy eases towards, in degrees; outside (0, 180) nothing changes.
    void setDefaultCameraTargetFovy(float degrees);
    float getDefaultCameraTargetFovy() const { return m_targetCameraFovy; }
    /// The target becomes the default field of view, and the default camera takes it at once.
    void resetDefaultCameraFovy();
    /// Eases the default camera's field of view towards the target, 15 times the time step's share a call. A time
    /// step that is not a duration (negative, not finite, above a day) does nothing.
    void updateDefaultCameraFovy(float timeStep);
    /// The camera's far clip distance, the end of the local environment's original fog (its current and target fog
    /// colours become that fog's colour again) and the end of the terrain's fog become the distance. A distance that
    /// is not a length within the world does nothing.
    void setViewDistance(float distance, Ogre::Camera* camera);
    /// The share of the view that the object's bounding sphere covers, roughly; kScreenRatioAtCamera when the
    /// object sits at the camera. The object must be attached to a node.
    float getObjectScreenRatio(const Ogre::MovableObject* object, const Ogre::Camera* camera);

    /// Stored, and handed to every avatar.
    void setAvatarMipmapBias(float bias);
    /// Stored, and handed to every registered group.
    void setGroupMipmapBias(float bias);
    /// Shows or hides every registered group.
    void setCollectionsVisible(bool visible);

    /// Applies a scene settings file (root "Settings") found through the resource groups: fog, ambient light and
    /// the viewport camera's position, direction and field of view. False, with nothing changed, when the file is
    /// missing, does not parse or is no settings file.
    bool loadEnvironmentXMLFile(const String& fileName);
    /// Writes nothing; true.
    bool saveEnvironmentXMLFile(const String& fileName, bool unused);

    /// Restarts a new group's animation from its resource's animation settings at `startTime` seconds. Called by
    /// the group factories.
    void _resetGroupAnimation(const Ogre::SharedPtr<OvGroupResource>& resource, OvGroup* group, float startTime);

    // Members that change nothing in this engine.
    void _recursiveFilterObjects(Ogre::SceneNode* node, unsigned int mask, bool visible);
    void filterGroupObjects(unsigned long mask, bool visible);
    void setTinyObjectsLevel(float distance, float ratio);
    void setSky(int mode, const String& material, float distance);
    void updateShadowCaster(Ogre::Camera* camera, float distance, int count);
    void buildGroupStaticGeometry();
    void addGroupToStaticGeometry(OvGroup* group);
    void createSmearManager();
    void updateSmear();
    void enableSmearEffect(bool enable);
    bool getEnableSmearEffect() const { return false; }
    void updateOutlineObject();
    void setEffectQualityMode(int mode);
    void updateSceneObjectColorByTerrain(OvSceneObj* object);
    void updateSimulation(float timeStep);
    void _loadExtraLightObjs();
    void _loadTimerObjs();

protected:
    /// The terrain scene manager asks for the scene's own visible objects; the scene adds none.
    void _findVisibleObjects(Ogre::Camera* camera, Ogre::VisibleObjectsBoundsInfo* visibleBounds,
                             bool onlyShadowCasters) override;

private:
    using OwnedObjects = std::unordered_map<OvSceneObj*, std::unique_ptr<OvSceneObj>>;

    static bool validType(int type) { return type >= 0 && type < SceneObjType::Count; }
    /// Owns the object and enters it into its map (and the group list); the object's kind must be valid.
    OvSceneObj* registerObject(std::unique_ptr<OvSceneObj> object);
    /// registerObject for a factory's own kind.
    template <class T>
    T* adopt(std::unique_ptr<T> object) {
        T* raw = object.get();
        registerObject(std::move(object));
        return raw;
    }
    /// An avatar that enters its kind's name map joins m_avatarOrder; one that leaves it (displaced or deleted)
    /// leaves the order.
    void enterAvatarOrder(OvSceneObj* object);
    void leaveAvatarOrder(OvSceneObj* object);
    /// Destroys an owned object after taking it out of the group list and the uid map; the name map is the
    /// caller's.
    void destroyOwned(OvSceneObj* object);
    /// Destroys every object of a kind, those displaced from the name map included.
    void destroyKind(int type);
    /// What a batched placement hands down its node tree.
    struct Batch {
        const OvGroupResource& resource;
        const String& parentName;
        const Ogre::Vector3& position;
        const Ogre::Quaternion& orientation;
        const Ogre::Vector3& scale;
        std::list<String>& names;
    };
    /// A group placed from a resource, not yet registered.
    std::unique_ptr<OvGroup> buildGroup(const Ogre::SharedPtr<OvGroupResource>& resource, const String& name,
                                        const String& parentName, bool resetAnimation);
    /// What every placed group takes from its resource once it has its node and model.
    void finishGroup(OvGroup& group, const OvGroupResource& resource, bool resetAnimation, bool startEffects);
    /// One node of a group's tree: under the group's node named by the resource's parent name when there is one,
    /// named `name` (empty: a unique name), entered in the group's child nodes, placed as the resource says.
    Ogre::SceneNode* createResourceNode(const OvSceneNodeResource& resource, Ogre::SceneNode* parent,
                                        const String& name, OvGroup* group);
    /// The node and everything below it, with the objects the resource hangs on each node.
    Ogre::SceneNode* buildGroupNode(const OvSceneNodeResource& resource, Ogre::SceneNode* parent, const String& name,
                                    OvGroup* group);
    /// The same for a batch: a node only where something hangs on it or below it; null when none was needed.
    Ogre::SceneNode* buildBatchedNode(const Batch& batch, const OvSceneNodeResource& resource, Ogre::SceneNode* parent,
                                      const String& name, OvGroup* group);
    /// The node of that name when the scene manager has one, else the root node.
    Ogre::SceneNode* resolveParent(const String& parentName);
    /// Destroys the combination manager, the weather system and the local environment, in this order.
    void dropEnvironment();
    /// The scene manager as a terrain scene manager; null for any other.
    Ogre::OvTerrainSceneManager* terrain() const;
    /// Whether a cut-scene is playing on this scene.
    bool inScenarioMode() const;
    void advanceGroup(OvGroup& group, Ogre::SceneNode& node, float timeStep, float farSquared);
    /// Tests the avatar's sphere against the view and tells its model the result.
    bool avatarCulled(OvAvatar& avatar);
    /// Advances one avatar, tested against the view unless hidden.
    void advanceAvatar(OvAvatar& avatar, float timeStep);

    /// Ends the object's effect, takes it out of its group's list and deletes it. Nothing for null.
    void destroyEffectObject(OvSceneEffectExObj* object);
    /// Drops every entry of the effect list that `match` picks and destroys each of their objects once.
    template <class Match>
    void deleteEffectEntries(Match match);

    std::array<float, 2> m_objectScreenRatioCulling{70.0f, 0.015f};
    std::array<int, 2> m_objectScreenRatioCullingState{0, 0};
    std::array<int, 2> m_hocStatus{0, 0};
    int m_skyMode = 0;
    OvAudioDevice* m_audioDevice;
    Ogre::Root* m_root = nullptr;
    Ogre::SceneManager* m_sceneManager = nullptr;
    /// The scene manager as a terrain scene manager, found once: every walker asks for the ground each frame.
    Ogre::OvTerrainSceneManager* m_terrain = nullptr;
    Ogre::SceneNode* m_rootNode = nullptr;
    OvSceneListener* m_listener = nullptr;
    std::unique_ptr<OvLocalEnvironment> m_localEnvironment;
    std::unique_ptr<OvWeatherSys> m_weatherSys;
    std::unique_ptr<OvScenarioController> m_scenarioController;

    /// The scene's objects by kind; the name maps below only look up.
    std::array<OwnedObjects, SceneObjType::Count> m_owned;
    std::array<ObjectMap, SceneObjType::Count> m_objects;
    /// The avatars of the name map in the order they were registered, which the frame's passes walk: it follows
    /// their place in memory far better than the order of their names.
    std::vector<OvAvatar*> m_avatarOrder;
    /// The avatars without character of the frame's pass, kept so that a frame allocates nothing.
    std::vector<OvAvatar*> m_otherAvatars;
    std::map<String, std::map<String, int>> m_nameCounters;
    std::map<unsigned int, OvSceneObj*> m_uidObjects;
    std::map<String, Ogre::SceneNode*> m_namedNodes;
    /// Every registered group, in creation order.
    std::vector<OvSceneObj*> m_groups;
    EffectList m_effectList;

    int m_effectQualityMode = 0;
    float m_avatarMipmapBias = 0.0f;
    float m_groupMipmapBias = 0.0f;
    Ogre::Vector3 m_mainRolePos{-1.0f, -1.0f, -1.0f};
    std::mutex m_nameLock;
    mutable std::mutex m_uidLock;
    Ogre::Camera* m_defaultCamera = nullptr;
    bool m_allEffectsVisible = true;
    std::unique_ptr<OvCombinationMgr> m_combinationMgr;
    float m_defaultCameraFovy = 45.0f;
    float m_targetCameraFovy = 45.0f;
};

} // namespace OrvelEngine
