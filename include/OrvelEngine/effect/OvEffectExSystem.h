#pragma once
// The engine's bridge to the effect library: loading it, creating and removing effects, the effect descriptions
// and the live skill effects.

#include "OrvelEngine/effect/OvEffectDesc.h"

#include <rk/effects/OrvelEffect.h>

#include <OgreSingleton.h>
#include <OgreVector.h>

#include <map>
#include <memory>

namespace rk::os {
class SharedLibrary;
}

namespace OrvelEngine {

class OvCharacter;
class OvCharacterEffect;
class OvScene;
class OvSceneEffectExObj;
class OvTerrainHeightGetter;

/// Every effect the engine shows is created and removed here, through the effect library "RK_Effect.dll", which
/// Initial loads by name: the engine runs without it, and then every operation does nothing and every creation
/// gives null. Made by the singleton manager; the application calls Initial once the render device is up. The
/// host calls SetScene when its current scene changes, LoadXMLFile with its description file and Update each
/// frame. Host thread only; not copyable.
///
/// Effects are pooled by the library: keep an OvEffectHandle, not the pointer, across frames (see there).
/// SetScene, RemoveAll and Release end every effect; handles to them then give null.
class OV_EXPORT OvEffectExSystem : public Ogre::Singleton<OvEffectExSystem> {
public:
    using DescMap = std::map<unsigned int, OvEffectDesc>;
    using CharEffectMap = std::map<unsigned int, std::unique_ptr<OvCharacterEffect>>;

    /// No library, no manager, no scene.
    OvEffectExSystem();
    /// Release.
    virtual ~OvEffectExSystem();
    OvEffectExSystem(const OvEffectExSystem&) = delete;
    OvEffectExSystem& operator=(const OvEffectExSystem&) = delete;

    static OvEffectExSystem& getSingleton();
    static OvEffectExSystem* getSingletonPtr();

    // Life.

    /// Loads the library (releasing one held before) and makes its manager with a height getter. False, after a
    /// warning box "RK_Effect.dll not exist", when the library is missing; false, with the library unloaded
    /// again, when it lacks CreateEffectManager or that gives no manager.
    bool Initial();
    /// Deletes the skill effects, the manager with all its effects, and unloads the library.
    void Release();
    /// Null before Initial and after Release.
    OrvelEffect::IEffectManager* GetEffectManager() const { return m_pEffectMgr; }
    /// The ground heights the library is given; null while it has none (before Initial and after Release).
    const OvTerrainHeightGetter* GetTerrainHeightGetter() const { return m_pHeightGetter.get(); }
    /// Binds the scene whose scene manager new effects are made in. Another scene than the current one first ends
    /// every effect (RemoveAll) and frees those of the old scene manager; null unbinds. A scene being destroyed
    /// unbinds itself.
    void SetScene(OvScene* scene);
    OvScene* GetScene() const { return m_pScene; }
    void SetCallback(OvEffectCallback* callback) { m_pCallback = callback; }
    OvEffectCallback* GetCallback() const { return m_pCallback; }
    void SetMainPlayerPos(const Ogre::Vector3& position) { m_vMainPlayerPos = position; }
    /// Which library generation handles made now carry; it changes whenever the library's effects all go.
    unsigned int GetGeneration() const { return m_generation; }

    // Effects.

    /// An effect of the template, hung under `node` when given. Null without a manager or when the library cannot
    /// make it. Flags as IEffectManager::CreateEffect takes them.
    OrvelEffect::IEffect* Create(const String& templateName, Ogre::SceneNode* node, OrvelEffect::EEffectType type,
                                 bool f1, bool f2, bool f3, bool f4, bool f5);
    /// A scene effect (kind ET_SCENE) under `node` and its scene object on the current scene, named after the
    /// effect's node; owned by the caller (the scene's effect list). `scene` is not read. Null when no effect.
    OvSceneEffectExObj* CreateSceneEffect(OvScene* scene, Ogre::SceneNode* node, const String& templateName, bool f1);
    /// Ends the effect; nothing for null or an effect that is not live. The bool is not read.
    void Remove(OrvelEffect::IEffect* effect, bool unused);
    /// Ends the object's effect, if it is still live, and deletes the object.
    void Remove(OvSceneEffectExObj* object, bool unused);
    /// Ends and deletes the skill effect of that id; returns the entry after it. An unknown id changes nothing
    /// and gives the end.
    CharEffectMap::iterator Remove(unsigned int characterEffectId, bool unused);
    /// With a current scene: deletes every skill effect and ends every effect. Without one, nothing.
    void RemoveAll();
    /// The live effect of that id; null when none.
    OrvelEffect::IEffect* GetById(unsigned long id) const;

    // Skill effects between characters.

    /// A skill effect of the description `descId` from `src` to `dst` (either may be null: the positions are then
    /// used as they are), flying at `speed` when the description flies. Owned by the system; null for an unknown
    /// description or a template the library cannot make. `attached` puts the effect in track mode; `f4` keeps it
    /// out of the library's level of detail. The seventh argument and the scene are not read. Null, making nothing,
    /// for a place outside the world or a speed that is neither 0 nor up to 1e5 a second.
    OvCharacterEffect* CreateCharacterEffect(unsigned int descId, const Ogre::Vector3& srcPos,
                                             const Ogre::Vector3& dstPos, bool attached, OvCharacter* src,
                                             OvCharacter* dst, bool unused, float speed, OvScene* scene, bool f4);
    OvCharacterEffect* CreateCharacterEffect(const OvEffectDesc* desc, const Ogre::Vector3& srcPos,
                                             const Ogre::Vector3& dstPos, bool attached, OvCharacter* src,
                                             OvCharacter* dst, bool unused, float speed, OvScene* scene, bool f4);
    /// Moves every skill effect after its characters, flies the flying ones (an arrival calls the callback and
    /// starts the follow-up once), drops those whose effect ended or whose character left, then advances the
    /// library by `dt` seconds. The callback may remove effects and characters. A `dt` that is not a duration
    /// (negative, not finite, above a day) does nothing.
    void Update(float dt);
    void _UpdateImpl(float dt);
    /// Where a bind type puts an effect on `character` (not null): world position and orientation. Always true.
    bool _GetEffectBindPos(unsigned int bindType, unsigned int tag, const String& dummy, OvCharacter* character,
                           Ogre::Vector3& position, Ogre::Quaternion& orientation);
    /// (pitch, yaw) in degrees of the direction from `a` to `b`; straight up or down, or no distance, takes the
    /// facing of `character` when given.
    Ogre::Vector2 _GetEffectTrackOrientation(const Ogre::Vector3& a, const Ogre::Vector3& b, OvCharacter* character);
    /// Stretches a stretching effect between `a` and `b` and turns it by (pitch, yaw) `o`.
    void _UpdateEffectTransform(OvCharacterEffect* effect, const Ogre::Vector3& a, const Ogre::Vector3& b,
                                const Ogre::Vector2& o);

    /// Null for an unknown id.
    OvCharacterEffect* GetCharacterEffect(unsigned int id) const;
    int GetCharacterEffectCount() const { return static_cast<int>(m_mapCharEffect.size()); }
    int get_m_mapCharEffect_size() const { return GetCharacterEffectCount(); }
    /// Shows or hides every skill effect.
    void SetCharacterEffectVisible(bool visible);
    /// Takes a skill effect made by the character-effect creation; returns it.
    OvCharacterEffect* _AddCharacterEffect(std::unique_ptr<OvCharacterEffect> effect);
    /// The next skill-effect id: 1, 2, 3, ... for the life of the process, never reused.
    static unsigned int _NextCharacterEffectId();

    // Descriptions.

    /// Replaces the table with the file's "Efx" elements (of two with one Id the first stays); first deletes the
    /// skill effects, which point into the old table. False, table and effects unchanged, when the file cannot be
    /// read or its root is not "Efxs".
    bool LoadXMLFile(const String& fileName);
    /// Writes the table to a path; false when the write fails (the old file then stays whole).
    bool SaveXMLFile(const String& path) const;
    /// Null for an unknown id; valid until the next load.
    const OvEffectDesc* GetDesc(unsigned int id) const;
    const DescMap& GetDescMap() const { return m_mapEffectDesc; }

    // The library's switches and counters, handed on as they are (IEffectManager says what each means). Without
    // a manager they do nothing and the counters are 0.

    void Clear();
    void OnSceneChange();
    void Enable(bool enable);
    void ForceClearActiveEffects();
    void SetVisible(bool visible);
    void ClearPool();
    void SetLFrameLimit(bool limit);
    void SetSceneEnable(bool enable);
    void SetCharacterNode(Ogre::SceneNode* node);
    void SetPrintEffectInfo(bool print);
    int GetActiveSceneEffectCount() const;
    int GetActiveCharacterEffectCount() const;
    int GetActiveEquipEffectCount() const;
    int GetFreeEffectListTotalCount() const;
    void SetCharLodNum(int count);
    void SetSkillEffectMaxNum(int count);
    void ForConsoleTest_SetSkillCreateNum(int count);
    void ForConsoleTest_SetEquipCreateNum(int count);
    void ForConsoleTest_SetTotalCreateNum(int count);
    /// Hide and show the effects around a reflection pass.
    void OnBeginReflection();
    void OnEndReflection();

protected:
    /// The library's name as the engine gives it; a test may load another.
    virtual String libraryName() const { return "RK_Effect.dll"; }

private:
    bool printing() const;
    /// The characters a skill effect is placed between this frame.
    struct CharacterPair {
        OvCharacter* source;
        OvCharacter* target;
    };
    /// World positions and orientations of both ends of a skill effect this frame.
    struct BindPoints {
        Ogre::Vector3 source, target;
        Ogre::Quaternion sourceOrientation, targetOrientation;
    };

    /// One character effect's step of Update; it may remove the effect.
    void updateCharacterEffect(unsigned int id, float dt, bool inScenario);
    /// Keeps an effect sized by its character's scale.
    static void scaleWithCharacter(OvCharacterEffect& ce);
    /// Whether Update moves, turns or links the effect after its creation at all.
    static bool movesAfterCreation(const OvCharacterEffect& ce);
    static CharacterPair charactersOf(const OvCharacterEffect& ce, bool inScenario);
    BindPoints bindPointsOf(const OvCharacterEffect& ce, const CharacterPair& pair);
    /// Advances a flight along its track toward the target bind, which becomes the point reached. False when the
    /// arrival removed the effect or its effect ended: the step is over.
    bool fly(unsigned int id, float dt, bool inScenario, BindPoints& binds, CharacterPair& pair);
    /// Turns a facing effect toward the other end, stretching a stretching one.
    void faceAlong(OvCharacterEffect& ce, const BindPoints& binds, const CharacterPair& pair);
    static void placeOnBinds(OvCharacterEffect& ce, const BindPoints& binds);
    /// Whether a cut-scene plays on the character manager's scene: its actors then stand for the characters.
    static bool scenarioMode();
    /// The current cut-scene's actor of the character's object id (0 without a character); null when none.
    static OvCharacter* actorFor(OvCharacter* character);
    /// The arrival of a flying effect: the callback and the follow-up. False when the effect went meanwhile.
    bool arrive(unsigned int id);
    /// The character the removed effect was bound to is no longer being hit by it.
    void clearAttacked(OrvelEffect::IEffect* effect);
    void deleteCharacterEffects();
    /// A new library generation: handles made before give null from now on.
    void forgetEffects() { ++m_generation; }

    std::unique_ptr<rk::os::SharedLibrary> m_hEffectLib;
    OrvelEffect::IEffectManager* m_pEffectMgr = nullptr;
    OvScene* m_pScene = nullptr;
    std::unique_ptr<OvTerrainHeightGetter> m_pHeightGetter;
    DescMap m_mapEffectDesc;
    CharEffectMap m_mapCharEffect;
    OvEffectCallback* m_pCallback = nullptr;
    /// A new attack effect on a target first removes the one that last hit it. Off; no setter.
    bool m_bReplaceAttackedEffect = false;
    Ogre::Vector3 m_vMainPlayerPos = Ogre::Vector3::ZERO;
    unsigned int m_generation = 1;
};

} // namespace OrvelEngine
