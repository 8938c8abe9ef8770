#pragma once
// The character manager: the live characters by id, their per-frame passes and render order, and the descriptor
// tables of the character data files with their getters.

#include "OrvelEngine/character/OvCharacterDesc.h"

#include <OgreIteratorWrapper.h>
#include <OgreSingleton.h>

#include <array>
#include <map>
#include <unordered_map>
#include <vector>

class RkAvatar;

namespace OrvelEngine {

class OvAvatar;
class OvAvatarAppearance;
class OvCharacter;
class OvCharacterMotionEventListener;
class OvScene;

/// What the host implements to hear of characters drawn by another engine; the character manager borrows it.
class OV_EXPORT OvRenderEngineNotifier {
public:
    virtual ~OvRenderEngineNotifier() = default;
    /// A character to bring up to date; also called by the cut-scene player after each step.
    virtual void notifyCharacter(OvCharacter* character) = 0;
    /// Writes the world position of the character's link point `name`.
    virtual void getLinkPointWorldPos(const String& name, OvCharacter* character, Ogre::Vector3& position) = 0;
    /// The position of the character light.
    virtual void setCharacterLightPos(const Ogre::Vector3& position) = 0;
};

namespace data {
class XmlElement;
}

/// Owns the live characters by id and holds the descriptor tables read from the Characters, Equipments,
/// weapon-motion, wing-motion, Slashes and Avatars files. Created and destroyed by the singleton manager; host
/// thread only. Not copyable. Characters still registered when it goes are not released: the host destroys them
/// first (destroyAllChars).
///
/// The per-frame passes (updateFrame, checkEvent, updateAutoPlayer, the notifiers) may create and destroy
/// characters from inside: a character made during a pass waits for the next one, a destroyed one is skipped.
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

    /// The tables themselves.
    CharacterDescMap& getCharacterDescList() { return m_mapCharacterDescs; }
    EquipmentDescMap& getEquipmentDescList() { return m_mapEquipmentDescs; }
    EquipMotionDescMap& getEquipMotionDescList() { return m_mapEquipMotionDescs; }
    SlashDescMap& getSlashDescList() { return m_mapSlashDescs; }
    /// Emptied by loadXMLFile; nothing in the engine fills it.
    TagPointNameMap& getTagPointNameList() { return m_mapTagPointNames; }

    // Characters.

    using CharMap = std::unordered_map<unsigned int, OvCharacter*>;
    using CharIterator = Ogre::MapIterator<CharMap>;
    using CharFactory = OvCharacter* (*)(unsigned int id, unsigned int descId, OvAvatar* avatar);
    /// Near players tracked for their equipment effects.
    static constexpr int kNearPlayerSlots = 4;
    /// LOD-allowed models nearer than this many keep their full detail.
    static constexpr int kFullDetailAvatars = 20;
    static constexpr int kDefaultLodNum = 16;

    /// Makes the kind's avatar in the scene (named avatar name + id, its appearance the kind's merged with
    /// `extra`, applied at once or when its files are loaded), then the character through `factory` (null: a
    /// plain OvCharacter), and registers it under `id`, replacing an entry of that id without releasing it (the
    /// earlier character is then the caller's). Null, with nothing registered, for a kind without descriptor,
    /// without a scene or when the scene makes no avatar.
    OvCharacter* createChar(unsigned int id, unsigned int descId, CharFactory factory = nullptr,
                            const OvAvatarAppearance* extra = nullptr);
    /// Releases the character of `id` when one is registered.
    void destroyChar(unsigned int id);
    /// Releases every registered character.
    void destroyAllChars();
    /// Null for kNoCharacterId and unknown ids.
    OvCharacter* findChar(unsigned int id);
    /// Registers a character made elsewhere (owned from now on), replacing the entry of `id` without releasing it.
    void addCharToMangager(unsigned int id, OvCharacter* character);
    /// Unregisters the character (which becomes the caller's) without releasing it.
    void removeCharToMangager(OvCharacter* character);
    /// The table itself. The passes notice a change made through it only when it changes the number of entries:
    /// to replace or remove a character, use addCharToMangager, removeCharToMangager or destroyChar.
    CharMap& GetCharMap() { return m_mapChars; }
    CharIterator getCharIterator() { return CharIterator(m_mapChars.begin(), m_mapChars.end()); }
    int getCharMapSize() const { return static_cast<int>(m_mapChars.size()); }
    int get_m_mapChars_size() const { return getCharMapSize(); }
    /// A character's destructor tells the manager, so that no entry and no list keeps it.
    void _onCharDestroyed(OvCharacter* character);

    /// The scene characters are made in; borrowed. A scene's cut-scene player is handed this manager.
    void setScene(OvScene* scene);
    OvScene* getScene() { return m_scene; }
    /// Borrowed; receives the motion events that fire in checkEvent.
    void setMotionEventListener(OvCharacterMotionEventListener* listener) { m_motionEventListener = listener; }
    OvCharacterMotionEventListener* getMotionEventListener() { return m_motionEventListener; }
    /// The host's notifier, borrowed; the engine never sets it.
    OvRenderEngineNotifier* renderEngineNotifier = nullptr;

    // Per-frame passes, in the host's order.

    /// Every character's updateFrame.
    void updateFrame(float dt);
    /// Every character's checkMotionEvent, but those whose descriptor id is 0.
    void checkEvent(float dt);
    void updateAutoPlayer();
    /// Sorts the renderer's model list by distance to the player, models of no character last.
    void sortRenderAvatar();
    /// The distance order of two characters' models: nearer first, writing both render distance keys.
    static bool avatarCompareFun(OvCharacter* a, OvCharacter* b);
    /// Picks the characters to draw, nearest first: detail levels past kFullDetailAvatars, a budget of pets and
    /// one of shadows. Fills the render list.
    void sortAvatarByPos();
    /// The characters the last sortAvatarByPos kept, nearest first.
    const std::vector<OvCharacter*>& getRenderList() const { return m_renderList; }
    /// The notifier's notifyCharacter for every character; nothing without notifier.
    void notifyBasaltEngine();
    /// The notifier's notifyCharacter for each character of the render list; nothing without notifier.
    void notifySortBasaltEngine();
    void SetPetLodNum(const int& count) { m_petLodNum = count; }
    void SetShadowLodNum(const int& count) { m_shadowLodNum = count; }

    /// Takes the character's id into a near-player slot: a free one, one of a character gone, or that of the
    /// farthest when the character is nearer. False when it is already in a slot or none was taken.
    bool _tryUpdateNearPlayer(OvCharacter* character);
    /// Frees the slots of characters gone or whose avatar runs no effect.
    void _clearUnreferencedPlayerID();
    const std::array<int, kNearPlayerSlots>& getNearPlayers() const { return m_nearPlayers; }
    /// Makes the equipment effects of character `id` again, unless `id` is the one selected last and its avatar
    /// still runs effects; then `id` is the selected one. Nothing for an id without a character or avatar.
    void loadSelectedEquipEffect(int id);
    int getSelectedEquipEffectId() const { return m_selectedEquipEffectId; }
    int getLastNearPlayer() const { return m_lastNearPlayer; }
    int getEvictedNearPlayer() const { return m_evictedNearPlayer; }

    /// Moves the character onto an avatar of kind `descId` and back where it stood (the launcher link's
    /// placeholder swap); see _changeCharAvatar.
    void changeCharAvatar(unsigned int id, unsigned int descId, unsigned int motionId, bool loop);
    /// Nothing unless the character and its avatar exist, the avatar is no placeholder, the character's kind is
    /// not 0 and differs from `descId`, and `descId` has a descriptor whose appearance exists.
    void _changeCharAvatar(OvCharacter* character, unsigned int descId, unsigned int motionId, bool loop);

    // Operations that change nothing here.
    void _processLoadEquipEffect(int id);
    void _processUnloadEquipEffect(int id);

private:
    /// One "Character" element; false when it lacks a required attribute.
    static bool parseCharacter(const data::XmlElement& element, OvCharacterDesc& desc);
    /// One "Equipment1" element of the Equipments file.
    static void parseEquipment(const data::XmlElement& element, OvEquipmentDesc& desc);
    /// The "Motions" children of an "Equipment1" element into `set`; the last of them counts.
    static void parseEquipMotions(const data::XmlElement& element, OvEquipMotionDesc& set);

    /// The kind's appearance merged with `extra`; false when the kind names an appearance that does not exist
    /// and `strict` is set.
    static bool buildAppearance(const OvCharacterDesc& desc, const OvAvatarAppearance* extra, bool strict,
                                OvAvatarAppearance& out);
    /// Takes the character out of the render list.
    void forgetRendered(OvCharacter* character);
    /// The table as a list in the characters' memory order, which walks a large crowd fastest.
    void fillInMemoryOrder(std::vector<std::pair<unsigned int, OvCharacter*>>& list) const;
    /// The outer passes' list, made again only when the table has changed. Not during a pass.
    const std::vector<std::pair<unsigned int, OvCharacter*>>& charsInMemoryOrder();
    /// Calls `step` for every character registered when the pass starts and still registered when its turn comes.
    template <class Step>
    void forEachChar(Step step);

    CharacterDescMap m_mapCharacterDescs;
    TagPointNameMap m_mapTagPointNames;
    EquipmentDescMap m_mapEquipmentDescs;
    EquipMotionDescMap m_mapEquipMotionDescs;
    WingMotionDescMap m_mapWingMotionDescs;
    EquipmentSpecMap m_mapEquipmentSpecs;
    SlashDescMap m_mapSlashDescs;

    CharMap m_mapChars;
    /// Set once the host listed a character under an id not its own, or under two ids.
    bool m_irregularEntries = false;
    std::vector<OvCharacter*> m_renderList;
    OvScene* m_scene = nullptr;
    OvCharacterMotionEventListener* m_motionEventListener = nullptr;
    int m_petLodNum = kDefaultLodNum;
    int m_shadowLodNum = kDefaultLodNum;
    std::array<int, kNearPlayerSlots> m_nearPlayers{-1, -1, -1, -1};
    int m_lastNearPlayer = -1;
    int m_evictedNearPlayer = -1;
    int m_selectedEquipEffectId = -1;
    /// Reused by the passes and the sort, so that a frame allocates nothing.
    std::vector<std::pair<unsigned int, OvCharacter*>> m_passScratch;
    std::vector<OvCharacter*> m_sortScratch;
    /// A character to draw, its distance key and its model, as the render sort orders them.
    struct Candidate {
        float key;
        /// Whether the character is a pet, read while the table is walked in memory order: the distance order
        /// that the flags are set in is no order in memory.
        bool pet;
        OvCharacter* character;
        RkAvatar* model;
    };
    std::vector<Candidate> m_candidates;
    int m_passDepth = 0;
    /// Counts the changes of the table of characters, so that a pass knows when to look again.
    unsigned int m_charsVersion = 0;
    /// The table's version when the outer pass list was made.
    unsigned int m_passVersion = ~0u;
    /// Counts removals from the render list, so that a walk over it knows when to look again.
    unsigned int m_renderListRemovals = 0;
};

} // namespace OrvelEngine
