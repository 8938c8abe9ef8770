#pragma once
// The engine on a window with a copy of the village's content in a scratch folder, where a harness damages one file
// at a time, loads it through the engine's own call and uses what loaded for a few frames.
//
// The number of cases a file gets and the run's seed come from the environment, so that a long run is the same
// program: RK_BAD_INPUT_CASES (default kDefaultCases), RK_BAD_INPUT_SEED (default kDefaultSeed), and
// RK_BAD_INPUT_TRACE=1 names each case on the error stream before it runs, so that a crash names its case.

#include "EngineFixture.h"
#include "Mutator.h"
#include "TestSupport.h"

#include <OrvelEngine/character/OvCharacter.h>
#include <OrvelEngine/scene/OvScene.h>

#include <rk/audio/OvAudioDevice.h>
#include <rk/os/MessageBox.h>
#include <rk/render/RkRender.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace OrvelEngine {
class DynamicObjectManager;
class ViewManager;
} // namespace OrvelEngine

namespace badinput {

/// A group record with more in it than the village's: nodes under nodes, a particle system, a billboard set and
/// an effect, written by the engine's own writer into `folder` as "rich.grp". Returns its bytes.
std::string richGroup(const rktest::ScratchDir& folder);

class BadInputWorld : public rktest::EngineFixture {
protected:
    static constexpr int kDefaultCases = 10;
    static constexpr std::uint64_t kDefaultSeed = 20261229;
    static constexpr float kFrameStep = 1.0f / 30.0f;
    static constexpr float kCutSceneStep = 0.5f;

    void SetUp() override;
    void TearDown() override;

    /// Damages the content file `relative` once for each case, calls `use` with the damaged file in place, and
    /// puts the original back afterwards. Returns the number of cases run.
    int eachCase(const std::string& relative, Form form, const std::function<void(int caseNumber)>& use);
    /// Writes a file of the test's own below the content folder and adds its folder again, as Ogre lists a folder's
    /// files when it is added.
    void addFile(const std::string& relative, const std::string& bytes);
    /// Whole frames as a host runs them: the loader, the characters, the effects, the renderer and a drawn frame.
    /// `step` is a frame's time, in seconds.
    void frames(int count, float step = kFrameStep);
    /// Opens the village scene over its terrain, with a camera, a sun and the renderer, and binds the characters
    /// and effects to it.
    void openVillage();
    void closeVillage();
    /// Loads the character tables from the content folder; false when one does not load.
    static bool loadCharacterTables();

    // The village's tables used as its tour uses them.

    /// The village's people near the crowd's spot, walking, one of them dressed up, as far as the tables make
    /// them; waits until the loader has dressed those it can.
    std::vector<OrvelEngine::OvCharacter*> makePeople();
    /// Every skill effect of the table from the first person to the last, and the shock.
    void castEffects(const std::vector<OrvelEngine::OvCharacter*>& people);
    void clearPeopleAndEffects();
    /// The list's cut-scene with the village's people, played for `count` steps of `step` seconds; every actor,
    /// prop and effect that entered is asked where it is. Returns the number of the tour's own actors (the
    /// traveller and the elder) that the cut-scene has, which the tour checks before it looks at them; -1 when the
    /// cut-scene does not start.
    int playCutScene(int count, float step = kCutSceneStep);
    /// A scene of its own with the settings, zones and every weather of the tables, run for a few frames.
    void shapeWeatherScene();
    /// The object table's chest placed, picked by place and by a screen ray through it, its box asked and its
    /// state changed; the combinations imported; the view options read.
    void useObjectTables(OrvelEngine::DynamicObjectManager& props, OrvelEngine::ViewManager& views);

    rktest::ScratchDir content;
    OrvelEngine::OvAudioDevice audio;
    std::unique_ptr<OrvelEngine::OvScene> scene;
    Ogre::Camera* camera = nullptr;
    std::unique_ptr<RkRender> render;
    /// Message boxes that the engine showed the user; collected, not shown.
    int messages = 0;

private:
    rk::os::MessagePresenter m_previousPresenter;
};

} // namespace badinput
