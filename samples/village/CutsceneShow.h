#pragma once
// The village's cut-scene: the village scene, its camera and screen, and the scenario the scenario list names.

#include <OrvelEngine/OvPrerequisites.h>

#include <memory>
#include <string>

class RkRender;

namespace Ogre {
class Camera;
}

namespace OrvelEngine {
class OvCharacter;
class OvScenarioController;
class OvScene;
} // namespace OrvelEngine

namespace village {

class ScenarioScreen;
class VillageHost;

/// The village on its terrain with a camera of its own and the player standing at the east gate, ready to play its
/// cut-scene as often as asked. The tour and the window both use it. Host thread only.
class CutsceneShow {
public:
    /// The scenario id of the village's cut-scene in the scenario list.
    static constexpr unsigned int kScenarioId = 1;

    CutsceneShow();
    ~CutsceneShow();
    CutsceneShow(const CutsceneShow&) = delete;
    CutsceneShow& operator=(const CutsceneShow&) = delete;

    /// Builds the scene with the player, reads the character tables, the effect descriptions and the scenario list.
    /// False, with the reason in `why`, when it cannot.
    bool open(VillageHost& host, std::string& why);
    /// Starts the cut-scene from its beginning; false, with the reason, when it does not start.
    bool start(std::string& why);
    /// Leaves the cut-scene where it stands.
    void stop();
    bool playing() const;
    /// Once a frame.
    void update(float step);

    OrvelEngine::OvScene& scene() { return *m_scene; }
    OrvelEngine::OvScenarioController& controller();
    Ogre::Camera& camera() { return *m_camera; }
    ScenarioScreen& screen() { return *m_screen; }
    OrvelEngine::OvCharacter& player() { return *m_player; }

private:
    bool makePlayer(std::string& why);

    std::unique_ptr<OrvelEngine::OvScene> m_scene;
    std::unique_ptr<RkRender> m_render;
    std::unique_ptr<ScenarioScreen> m_screen;
    Ogre::Camera* m_camera = nullptr;
    OrvelEngine::OvCharacter* m_player = nullptr;
};

} // namespace village
