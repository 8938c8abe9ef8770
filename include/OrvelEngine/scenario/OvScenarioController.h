#pragma once
// The scene's cut-scene player and the host's callbacks of it.

#include "OrvelEngine/OvPrerequisites.h"

#include <OgreColourValue.h>

#include <map>
#include <memory>

namespace Ogre {
class Camera;
}

namespace OrvelEngine {

class OvCharacter;
class OvCharacterManager;
class OvScenario;
class OvScenarioController;
class OvScene;

/// What the host hears of the scenario mode. Each operation does nothing unless the host overrides it.
class OV_EXPORT OvScenarioStateListener {
public:
    virtual ~OvScenarioStateListener() = default;
    /// At the start of entering scenario mode.
    virtual void beforeEnterScenario(OvScenarioController*) {}
    /// After a scenario file loaded, with the file's HideNPC setting.
    virtual void afterLoadXml(OvScenarioController*, bool) {}
    /// After scenario mode ended, and after a load that failed.
    virtual void afterLeaveScenario(OvScenarioController*) {}
};

/// The host's screen output during a cut-scene. Texts are NUL-terminated GBK bytes, valid for the call.
class OV_EXPORT OvGUIActionCallback {
public:
    virtual ~OvGUIActionCallback() = default;
    /// A text at (x, y) as the scenario gives it (tips: as stored in the file; talk: 0..1 from the top left) for
    /// `seconds`.
    virtual void showScreenText(float x, float y, int showType, const char* text, float seconds) = 0;
    /// The screen fade: alpha 0 clear, 1 black. The kind is always 0.
    virtual void setScreenFade(int kind, float alpha) = 0;
    /// Scenario mode is being left.
    virtual void onScenarioLeave() = 0;
    /// A background picture; an empty name clears it.
    virtual void setScreenBackground(const char* file) = 0;
};

/// Plays the scene's cut-scenes. Each OvScene owns one; the host reaches it through OvScene::getScenarioController,
/// gives it its callbacks, camera and player, enters scenario mode with a scenario file and calls update once a
/// frame until the cut-scene ends or the host leaves it. It owns one OvScenario for its whole life and reuses it for
/// every cut-scene. The process-wide scenario list maps scenario ids to file names.
///
/// The host may call leaveScenarioMode from any callback, also from inside a play step or while entering: the step
/// (or the entering) then ends right after that callback, and the mode is left before the call that made it returns.
/// Host thread only.
class OV_EXPORT OvScenarioController {
public:
    OvScenarioController();
    ~OvScenarioController();
    OvScenarioController(const OvScenarioController&) = delete;
    OvScenarioController& operator=(const OvScenarioController&) = delete;

    /// Callbacks are borrowed and may be null.
    void setScenarioStateListener(OvScenarioStateListener* listener) { m_listener = listener; }
    void setGUIActionCallback(OvGUIActionCallback* callback);
    OvGUIActionCallback* getGUIActionCallback() const { return m_guiCallback; }
    /// The scene whose objects the cut-scene creates; borrowed.
    void setScene(OvScene* scene);
    OvScene* getScene() const { return m_scene; }
    /// Kept for the host.
    void setCharacterManager(OvCharacterManager* manager) { m_characterManager = manager; }
    OvCharacterManager* getCharacterManager() const { return m_characterManager; }
    /// The player's character: the source of actors copied from the player. Borrowed.
    void setMyPlayer(OvCharacter* player) { m_player = player; }
    OvCharacter* getMyPlayer() const { return m_player; }
    /// Self-illumination of every actor the cut-scene creates.
    void setGlobalEmissiveColor(const Ogre::ColourValue& colour) { m_emissiveColour = colour; }
    const Ogre::ColourValue& getGlobalEmissiveColor() const { return m_emissiveColour; }
    /// The camera the cut-scene drives; it is taken over (and its state saved) at once.
    void setCurrCamera(Ogre::Camera* camera);
    Ogre::Camera* getCurrCamera() const { return m_camera; }
    /// A factor on the frame time: 0 freezes the cut-scene, 2 plays it twice as fast. A speed that is not finite is
    /// not taken.
    void setPlaySpeed(float speed);
    float getPlaySpeed() const { return m_playSpeed; }
    bool isScenarioMode() const { return m_scenarioMode; }
    OvScenario* getCurrScenario() { return m_scenario.get(); }

    /// Loads the scenario file and starts it from time 0 on the camera. The sky box is hidden while the cut-scene
    /// plays. A file that is missing or not a scenario ends the mode again at once (the listener hears
    /// afterLeaveScenario). Returns the scenario whatever happened; does nothing while in scenario mode.
    OvScenario* enterScenarioMode(const String& fileName, Ogre::Camera* camera);
    /// Plays what the scenario holds already, loaded before or built in code, from time 0.
    OvScenario* enterScenarioMode(Ogre::Camera* camera);
    /// Ends the cut-scene: shows the sky box, tells the host, destroys the cast and gives the camera back. Nothing
    /// outside scenario mode.
    void leaveScenarioMode();

    /// Once a frame with the frame time in seconds: advances the play time and places every track; the call after
    /// the one that reaches the end leaves scenario mode. A step that is not finite does nothing.
    void update(float frameTime);

    /// Reads the scenario list (root "ScenarioList") found through the resource groups. False, with the list
    /// unchanged, when the file is missing, does not parse or is no scenario list.
    static bool loadScenarioFileListXml(const String& fileName);
    /// The file of a scenario id; empty for an unknown id.
    static const String& getScenarioFileById(unsigned int id);
    /// Scenario ids to scenario file names.
    static std::map<unsigned int, String> s_scenarioFileList;

    // How the host leaves from inside a play step. The step (or the entering) runs guarded; every host callback in
    // it goes through _callHost, and one after which the host asked to leave ends the step there. The mode is left
    // once the step has unwound, so nothing that the step still holds goes away under it.

    /// Runs a play step or the entering, then leaves when the host asked to from inside it. Nested calls run as part
    /// of the outer one.
    template <class Work>
    void _guarded(Work&& work);
    /// Makes one host callback (`call`) of a play step or of the entering.
    template <class Call>
    void _callHost(Call&& call);

private:
    /// Ends a guarded step from the host call after which the host asked to leave. It never passes through the host's
    /// own code.
    struct LeaveRequest {};
    /// The host's screen as the tracks see it: each call goes to the host's callback through _callHost.
    class TrackScreen;

    /// Marks the mode on and hides the sky box: the start of both ways in.
    void startScenarioMode();
    /// Tells the host that the cut-scene begins and clears its background.
    void announceScenario();
    bool loadScenario(const String& fileName);
    /// After a load that failed: the host hears a cut-scene that ended, and the scene is as before.
    void abandonScenario();

    OvScenarioStateListener* m_listener = nullptr;
    OvGUIActionCallback* m_guiCallback = nullptr;
    bool m_scenarioMode = false;
    std::unique_ptr<OvScenario> m_scenario;
    Ogre::Camera* m_camera = nullptr;
    OvScene* m_scene = nullptr;
    OvCharacterManager* m_characterManager = nullptr;
    OvCharacter* m_player = nullptr;
    float m_realTime = 0.0f;
    float m_scenarioTime = 0.0f;
    float m_playSpeed = 1.0f;
    Ogre::ColourValue m_emissiveColour{0.0f, 0.0f, 0.0f, 1.0f};
    std::unique_ptr<TrackScreen> m_trackScreen;
    /// Whether a play step or the entering is under way, and whether the host asked to leave meanwhile.
    bool m_busy = false;
    bool m_leaveRequested = false;
};

template <class Work>
void OvScenarioController::_guarded(Work&& work) {
    if (m_busy) {
        work();
        return;
    }
    m_busy = true;
    try {
        work();
    } catch (const LeaveRequest&) {
        // The host asked to leave; the step has unwound up to here.
    } catch (...) {
        m_busy = false;
        m_leaveRequested = false;
        throw;
    }
    m_busy = false;
    if (m_leaveRequested) {
        m_leaveRequested = false;
        leaveScenarioMode();
    }
}

template <class Call>
void OvScenarioController::_callHost(Call&& call) {
    call();
    if (m_leaveRequested)
        throw LeaveRequest{};
}

} // namespace OrvelEngine
