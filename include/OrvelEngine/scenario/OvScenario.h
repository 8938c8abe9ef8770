#pragma once
// One cut-scene: its settings, its cast, its time line and the tracks that play it.

#include "OrvelEngine/OvPrerequisites.h"
#include "OrvelEngine/scenario/PlacementController.h"

#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <map>
#include <memory>

namespace OrvelEngine {

namespace data {
class XmlElement;
}

class CameraController;
class KeyFrameNode;
class OvGroup;
class OvScenarioController;
class ScreenController;
class SndGenerator;
class TimeLine;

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
/// The scenario owns its time line, its camera, screen and sound tracks and the tracks of its cast; the cast's
/// objects (stage-prop groups) are the scene's and are deleted through the scene. Loading fills the settings, the
/// cast (created hidden), the start placements and the key frames; beginAction turns the key frames into track
/// states and seeks to time 0; each play step (setTimePosition) places every track; endAction destroys the cast,
/// gives the camera back and clears the screen. Owned by its OvScenarioController, which reuses it for every
/// cut-scene of its scene. Host thread only.
class OV_EXPORT OvScenario {
public:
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

    // Cast.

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
    /// Gives the camera back, destroys the cast, resets the sound and screen tracks and clears the fade. The key
    /// frames and the replacement texts stay.
    void endAction();
    /// One play step: places every track at the time (seconds), limited to the end of the cut-scene when `clamp`,
    /// and records whether the end has been reached (getPlayingState 0).
    void setTimePosition(float time, bool clamp);
    /// The scenario time at which the cut-scene ends: its last frame, or the stretched time of its last key frame
    /// when that comes earlier.
    float getEndTime() const;
    /// The frame time of the current play step, handed to the tracks.
    void setDeltaTime(float seconds) { m_deltaTime = seconds; }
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
    SndGenerator* getSndGenerator() { return m_sound.get(); }
    TimeLine* getTimeLine() { return m_timeLine.get(); }
    OvScenarioController* getScenarioController() { return m_owner; }

    /// Set by the controller when the host leaves the cut-scene from inside a play step: the step places nothing
    /// more.
    void _stopStep(bool stop) { m_stepStopped = stop; }
    bool _isStepStopped() const { return m_stepStopped; }

    // Members that change nothing in this engine.
    bool saveToXml(const String& fileName);

private:
    // Sections of the scenario file, in the order they are read.
    void readSettings(const data::XmlElement& root);
    void readCast(const data::XmlElement& root);
    void readArranges(const data::XmlElement& arranges);
    void readTimeLine(const data::XmlElement& timeLine);
    void destroyAllStageProps();

    float m_deltaTime = 0.0f;
    String m_name;
    int m_playingState = 0;
    String m_errorDesc;
    bool m_canEscape = true;
    float m_viewDistance = -1.0f;
    bool m_hideNpc = true;
    std::unique_ptr<CameraController> m_camera;
    OvScenarioController* m_owner;
    std::unique_ptr<SndGenerator> m_sound;
    std::unique_ptr<ScreenController> m_screen;
    std::unique_ptr<TimeLine> m_timeLine;
    StagePropMap m_stageProps;
    std::map<String, String> m_textReplacements;
    bool m_stepStopped = false;
};

} // namespace OrvelEngine
