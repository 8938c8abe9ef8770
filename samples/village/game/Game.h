#pragma once
// The village as one game: what the window plays, and the tour's last stage, where a script plays it.

#include "../Tour.h"

#include <OrvelEngine/scenario/OvScenarioController.h>

#include <OgreVector.h>

#include <memory>
#include <string>

namespace Ogre {
class Camera;
}

namespace village {

class KeyPanel;
class PedlarVisit;
class ScenarioScreen;
class Sparring;
class VillageHost;

/// Stage "game": the village of the world stage as a game. The player walks with the keys and travels where the
/// ground is clicked, opens the chest on the road as it reaches it and walks into the rain at the road's east end; an
/// old man by the road spars with the player (F), the village's cut-scene plays on the spot (C; Escape leaves it) and
/// a pedlar whose coat is downloaded comes when called (P). The keys stand on screen. In the tour a script plays it
/// as a player would, with clicks and keys. Host thread only.
class Game : public Stage, public OrvelEngine::OvScenarioStateListener {
public:
    Game();
    ~Game() override;
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    const char* name() const override { return "game"; }
    int frames() const override;
    /// Builds the village and everyone in it.
    bool enter(VillageHost& host, std::string& why) override;
    void steer(OIS::Keyboard& keyboard) override;
    void update(float step) override;
    /// F, C, P, and Escape while the cut-scene plays; other keys go to the world.
    bool keyPressed(OIS::KeyCode key) override;
    void mouseMoved(const OIS::MouseState& mouse) override;
    void mouseButton(const OIS::MouseState& mouse, OIS::MouseButtonID button, bool pressed) override;
    bool check(const Picture& picture, std::string& why) override;
    /// Takes everything down, the scene last.
    void leave(VillageHost& host) override;

    void afterLoadXml(OrvelEngine::OvScenarioController* controller, bool hideOthers) override;
    void afterLeaveScenario(OrvelEngine::OvScenarioController* controller) override;

private:
    /// The tour's player: what it does next.
    enum class Step { Travel, Spar, CallPedlar, WaitForPedlar, SeePedlar, WatchCutscene, Done };

    OrvelEngine::SceneTaskInterface& worldStage() { return *m_stage->world(); }
    void lookAlongTheRoad();
    bool prepareCutscene(std::string& why);
    bool inCutscene();
    void startCutscene();
    void callPedlar();
    void showOthers(bool shown);
    void playScript();
    void nextStep(Step step);
    /// Clicks the left button where the world's camera sees `point`.
    void clickAt(const Ogre::Vector3& point);

    VillageHost* m_host = nullptr;
    std::unique_ptr<Stage> m_stage;
    std::unique_ptr<ScenarioScreen> m_screen;
    std::unique_ptr<KeyPanel> m_panel;
    std::unique_ptr<Sparring> m_sparring;
    std::unique_ptr<PedlarVisit> m_pedlar;
    /// The cut-scene films with a camera of its own, so that the player's camera is where it was when it ends.
    Ogre::Camera* m_cutsceneCamera = nullptr;

    bool m_live = false;
    int m_frame = 0;
    Step m_step = Step::Travel;
    int m_stepFrame = 0;
    int m_doneAt = -1;
    Ogre::Vector3 m_start = Ogre::Vector3::ZERO;
    bool m_cutsceneSeen = false;
    bool m_cameraBack = false;
};

} // namespace village
