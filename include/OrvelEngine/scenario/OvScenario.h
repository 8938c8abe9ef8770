#pragma once
// One cut-scene: its settings, its cast, its time line and the tracks that play it.

#include "OrvelEngine/OvPrerequisites.h"
#include "OrvelEngine/avatar/OvAvatarAppearance.h"
#include "OrvelEngine/scenario/ActorController.h"
#include "OrvelEngine/scenario/PlacementController.h"

#include <OgreColourValue.h>

#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <map>
#include <memory>

namespace OrvelEngine {

namespace data {
class XmlElement;
}

class CameraController;
class EfxGenerator;
class KeyFrameNode;
class OvCharacter;
class OvGroup;
class OvScenarioController;
class OvSceneEffectExObj;
class ScreenController;
class SndGenerator;
class TimeLine;

/// An actor as the scenario file describes it.
struct OV_EXPORT ActorDesc {
    unsigned int Id = 0;
    String Name;
    /// The character description the actor is made from.
    unsigned int AvatarId = 0;
    /// The appearance; 0 takes the description's own.
    unsigned int AppId = 0;
    unsigned int StandActId = 1;
    /// The skin colour of an actor made from its description; a negative channel leaves the avatar's own.
    Ogre::ColourValue HairColor = Ogre::ColourValue::White;
    /// Made from the player's character, dressed as the player is.
    bool CopyFromPlayer = false;
    /// The name of a special actor the host registered; empty or "0" for none.
    String CopyFromSpecialActor;
    float Scale = 1.0f;
};

/// An actor of the cast: its description, its character and its track (both the scenario's).
struct OV_EXPORT ActorDescInst {
    ActorDesc desc;
    std::unique_ptr<OvCharacter> character;
    std::unique_ptr<ActorController> controller;
    ActorDescInst();
    ~ActorDescInst();
    ActorDescInst(ActorDescInst&&) noexcept;
    ActorDescInst& operator=(ActorDescInst&&) noexcept;
};

/// A look the host registers under a name for actors that copy it (a boss, a guest star).
struct OV_EXPORT SpecialActorDesc {
    OvAvatarAppearance appearance;
    /// 0 or above: the avatar gets the skeleton avatar name + ".skl".
    int skeleton = 0;
    /// The character description the actor is made from.
    unsigned int charDescId = 0;
    String avatarName;
    /// 0 for no weapon.
    unsigned int weaponEquipId = 0;
    /// Appearances of the description's avatar added to the look; 0 for none.
    unsigned int partAppearanceIds[7] = {};
    Ogre::ColourValue skinColour = Ogre::ColourValue::White;
    /// Kept for the host; the scenario does not read it.
    String note;
};

/// An effect as the scenario file describes it.
struct OV_EXPORT EfxDesc {
    unsigned int Id = 0;
    String Name;
    /// The effect description of the effect system.
    unsigned int EfxId = 0;
};

/// An effect of the cast: its description, its scene object (the scene's), the node it hangs on and its track
/// (both the scenario's).
struct OV_EXPORT EfxDescInst {
    EfxDesc desc;
    OvSceneEffectExObj* effect = nullptr;
    Ogre::SceneNode* node = nullptr;
    std::unique_ptr<EfxController> controller;
};

/// A stage prop as the scenario file describes it.
struct OV_EXPORT StagePropDesc {
    unsigned int Id = 0;
    String Name;
    /// The group file; ".grp" is read as ".mdl".
    String ResName;
};

/// A stage prop of the cast: its description, its group (the scene's) and its track (the scenario's).
struct OV_EXPORT StagePropDescInst {
    StagePropDesc desc;
    OvGroup* group = nullptr;
    std::unique_ptr<StagePropController> controller;
};

/// One cut-scene, loaded from a scenario file or built in code, and played by its controller.
///
/// The scenario owns its time line, its camera, screen and sound tracks, its actors' characters (with their
/// avatars) and the tracks of its cast; effect objects and stage-prop groups are the scene's and are deleted
/// through the scene. Loading fills the settings, the cast (created hidden), the start placements and the key frames;
/// beginAction turns the key frames into track states and seeks to time 0; each play step (setTimePosition) places
/// every track; endAction destroys the cast, gives the camera back and clears the screen. Owned by its
/// OvScenarioController, which reuses it for every cut-scene of its scene. Host thread only.
class OV_EXPORT OvScenario {
public:
    using ActorMap = std::map<unsigned int, ActorDescInst>;
    using EfxMap = std::map<unsigned int, EfxDescInst>;
    using StagePropMap = std::map<unsigned int, StagePropDescInst>;

    explicit OvScenario(OvScenarioController* owner);
    /// Destroys the tracks and the cast.
    ~OvScenario();
    OvScenario(const OvScenario&) = delete;
    OvScenario& operator=(const OvScenario&) = delete;

    /// Reads a scenario file found through the resource groups, adding to the cast and replacing the key frames.
    /// False when no such file exists (nothing changed), when it does not parse or has no "Scenario" root (only the
    /// name changed). A cast member that cannot be made is reported and skipped; the load goes on.
    bool loadFromXml(const String& fileName);

    /// Replacement texts for the attribute values of later loads: a value in which a key occurs becomes, whole,
    /// that key's replacement (the first such key in byte order). Kept until cleared.
    void _registerTextReplace(const String& key, const String& value);
    void _clearAllTextReplace();
    String _filterText(const String& text) const;

    // Cast. Ids of actors, effects and stage props are counted apart; the get operations give null for an unknown
    // id, the del operations false.

    /// Makes the actor's avatar and character, hidden, and its track: as a copy of a registered special actor,
    /// as a copy of the controller's player (dressed as the player) or from its character description. False for
    /// an id already in the cast or a description, appearance or special actor that does not exist; nothing is
    /// left behind then.
    bool addActor(const ActorDesc& desc);
    bool delActor(unsigned int id);
    ActorDescInst* getActor(unsigned int id);
    ActorController* getActorController(unsigned int id);
    const ActorMap& getActorMap() const { return m_actors; }

    /// Starts the effect description's effect on a node of its own, hidden at (-100, -100, -100), and its track.
    /// False, with a message for an unknown description, when it cannot.
    bool addEffect(const EfxDesc& desc);
    /// Ends the effect and destroys its node.
    bool delEffect(unsigned int id);
    EfxDescInst* getEffect(unsigned int id);
    EfxController* getEfxController(unsigned int id);
    const EfxMap& getEfxMap() const { return m_effects; }

    /// Keeps a copy under the name; a name registered already keeps its first look.
    void _registerSpecialActorDesc(const String& name, const SpecialActorDesc& desc);
    void _clearAllSpecialActorDesc();

    /// Creates the prop's group, hidden at (-100, -100, -100), and its track. False, with a message for a missing
    /// or unusable model, when it cannot; false for an id already in the cast.
    bool addStageProp(const StagePropDesc& desc);
    /// Null for an unknown id.
    StagePropDescInst* getStageProp(unsigned int id);
    StagePropController* getStagePropController(unsigned int id);
    const StagePropMap& getStagePropMap() const { return m_stageProps; }

    // Action.

    /// Resets every track, builds the track states from the key frames and seeks to time 0.
    void beginAction();
    /// Gives the camera back, destroys the cast, resets the effect, sound and screen tracks and clears the fade.
    /// The key frames and the replacement texts stay.
    void endAction();
    /// Destroy every actor (character, avatar and track), every effect (through the scene, with its node) or every
    /// stage prop (through the scene); endAction does all three.
    void _destoryAllActors();
    void _destroyAllEfx();
    void _destroyAllStageProp();
    /// One play step: places every track at the time (seconds), limited to the end of the cut-scene when `clamp`,
    /// and records whether the end has been reached (getPlayingState 0). A time that is not finite does nothing.
    void setTimePosition(float time, bool clamp);
    /// The scenario time at which the cut-scene ends: its last frame, or the stretched time of its last key frame
    /// when that comes earlier.
    float getEndTime() const;
    /// The frame time of the current play step, handed to the tracks; one that is not finite is not taken.
    void setDeltaTime(float seconds);
    /// 1 while the play time is before the end, else 0.
    int getPlayingState() const { return m_playingState; }
    void setPlayingState(int state) { m_playingState = state; }

    /// Turns the key frames into track states; true.
    bool _refreshKeyFrameData();
    /// Adds what one node scripts to its track; a node for a cast member that does not exist adds nothing.
    void _addToInterpolater(const KeyFrameNode& node);

    // Settings.

    const String& getName() const { return m_name; }
    void setName(const String& name) { m_name = name; }
    /// Whether the host may let the player skip the cut-scene; true also puts the escape tip in each time line.
    bool isCanEscaped() const { return m_canEscape; }
    void setCanEscaped(bool canEscape) { m_canEscape = canEscape; }
    /// A view distance for the host; -1 when the file gives none.
    float getCustomViewDist() const { return m_viewDistance; }
    bool getIsHideNPC() const { return m_hideNpc; }
    /// Empty: the time line's check never fails.
    const String& getErrorDesc() const { return m_errorDesc; }

    CameraController* getCameraController() { return m_camera.get(); }
    ScreenController* getScreenController() { return m_screen.get(); }
    EfxGenerator* getEfxGenerator() { return m_effectActions.get(); }
    SndGenerator* getSndGenerator() { return m_sound.get(); }
    TimeLine* getTimeLine() { return m_timeLine.get(); }
    OvScenarioController* getScenarioController() { return m_owner; }

    // Members that change nothing in this engine: they return true.
    bool modifyActor(unsigned int id, const ActorDesc& desc);
    bool modifyEffect(unsigned int id, const EfxDesc& desc);
    bool saveToXml(const String& fileName);

private:
    // Sections of the scenario file, in the order they are read.
    void readSettings(const data::XmlElement& root);
    void readCast(const data::XmlElement& root);
    void readArranges(const data::XmlElement& arranges);
    void readTimeLine(const data::XmlElement& timeLine);
    /// setTimePosition, inside the controller's guard.
    void playStep(float time, bool clamp);
    /// The avatar and character of an actor, or null; see addActor.
    std::unique_ptr<OvCharacter> makeActorCharacter(const ActorDesc& desc);
    void destroyEffect(EfxDescInst& effect);

    float m_deltaTime = 0.0f;
    String m_name;
    int m_playingState = 0;
    String m_errorDesc;
    bool m_canEscape = true;
    float m_viewDistance = -1.0f;
    bool m_hideNpc = true;
    std::unique_ptr<CameraController> m_camera;
    OvScenarioController* m_owner;
    std::unique_ptr<EfxGenerator> m_effectActions;
    std::unique_ptr<SndGenerator> m_sound;
    std::unique_ptr<ScreenController> m_screen;
    std::unique_ptr<TimeLine> m_timeLine;
    ActorMap m_actors;
    EfxMap m_effects;
    StagePropMap m_stageProps;
    std::map<String, SpecialActorDesc> m_specialActors;
    std::map<String, String> m_textReplacements;
};

} // namespace OrvelEngine
