// One play step of a cut-scene with 20 actors, each walking through a move at every key frame, with 50 and with
// 1,000 key frames over the same length of time: a step should not cost more for a longer script.
#include "EngineFixture.h"
#include "ModelFactory.h"
#include "RatioReporter.h"
#include "TestSupport.h"

#include <OrvelEngine/avatar/OvAvatarAppearanceManager.h>
#include <OrvelEngine/character/OvCharacterManager.h>
#include <OrvelEngine/character/OvCharacterMotionManager.h>
#include <OrvelEngine/scenario/KeyFrameNode.h>
#include <OrvelEngine/scenario/OvScenario.h>
#include <OrvelEngine/scenario/OvScenarioController.h>
#include <OrvelEngine/scenario/TimeLine.h>
#include <OrvelEngine/scene/OvScene.h>

#include <rk/render/RkRender.h>

#include <OgreCamera.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

using namespace OrvelEngine;

// Measures single steps of a scripted scene and compares a dense script with a sparse one of the
// same length. A World, made on first use, writes a small model, rig and tables to a scratch
// folder, loads them and holds the scene. startScript fills the scene's one timeline and enters
// scenario mode; the benchmark then calls update step after step and restarts the script, off the
// clock, whenever it has ended.
constexpr unsigned int kActors = 20;
/// Every script spans this many frames, whatever its number of key frames.
constexpr unsigned int kScriptFrames = 6000;
// Handed to each update as a fixed value, so progress through the script does not depend on how
// fast the machine runs.
constexpr float kFrameSeconds = 1.0f / 30.0f;
/// The play speed of the steps: the script lasts thousands of steps.
constexpr float kPlaySpeed = 0.05f;
// Must equal the Character Id in kCharacters; each actor is made with it.
constexpr unsigned int kWalkerKind = 1;

// The avatar name ties this table to the two below, and AppearanceID to the Appearance Id there.
constexpr const char* kCharacters = R"(<Characters>
    <Character Id="1" AvatarName="walker" AppearanceID="1" BoundsRadius="0.5 1.8 0.5"/></Characters>)";
constexpr const char* kAppearances = R"(<AvatarAppearances><Avatar Name="walker">
    <AppearanceGroup Name="all" SuitID="-1"><Appearance Id="1" Name="base">
        <Skins><Skin Channel="0" File="walker.mdl"/></Skins>
    </Appearance></AppearanceGroup></Avatar></AvatarAppearances>)";
// Both motions name the one animation that World writes into walker.skl, so a single rig serves
// for them.
constexpr const char* kMotions = R"(<AvatarMotions Version="1"><Avatar Name="walker">
    <Motion Id="1" Name="stand"><Animations><Animation Name="walk" File="walker.skl"/></Animations></Motion>
    <Motion Id="2" Name="walk"><Animations><Animation Name="walk" File="walker.skl"/></Animations></Motion>
    </Avatar></AvatarMotions>)";

/// One engine on a window with a scene of walkers' tables, for the whole run.
struct World {
    // The members content and engine already exist here, so there is a folder to write to and a
    // running engine. The files are written and their folder registered before the tables are
    // loaded by bare name; the scene comes next, and the renderer last because it takes the
    // scene's manager and camera.
    World() {
        rktest::writeRig(content.path() / "walker.skl", "walk", 1.0f);
        rktest::writeModel(content.path() / "walker.mdl",
                           {{Ogre::Vector3(0, 0.9f, 0), Ogre::Vector3(0.3f, 0.9f, 0.2f), rktest::kRootBone}},
                           "BaseWhite", "walker.skl");
        content.write("Characters.xml", kCharacters);
        content.write("AvatarAppearances.xml", kAppearances);
        content.write("AvatarMotions.xml", kMotions);
        auto& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.addResourceLocation(content.path().string(), "FileSystem", Ogre::RGN_DEFAULT);
        OvAvatarAppearanceManager::getSingleton().loadXMLFile("AvatarAppearances.xml");
        OvCharacterMotionManager::getSingleton().loadXMLFile("AvatarMotions.xml");
        OvCharacterManager::getSingleton().loadXMLFile("Characters.xml");
        scene = std::make_unique<OvScene>("bench", "", nullptr);
        camera = scene->createCamera("bench camera", /*makeDefault=*/true);
        render = std::make_unique<RkRender>(scene->getSceneMgr(), camera);
    }
    // Left to themselves the members would go in reverse order, the renderer before the scene. The
    // explicit resets let the scene, with the actors in it, go while the renderer still exists;
    // the engine and the folder follow after this body.
    ~World() {
        scene.reset();
        render.reset();
    }

    static constexpr int kSide = 64;
    rktest::ScratchDir content;
    rktest::StartedHost engine{kSide, "scenario bench"};
    std::unique_ptr<OvScene> scene;
    // Borrowed from the scene, and handed to enterScenarioMode at every start.
    Ogre::Camera* camera = nullptr;
    std::unique_ptr<RkRender> render;
};

World& world() {
    // Built at the first call rather than before main, so the engine starts only when a benchmark
    // runs.
    static World instance;
    return instance;
}

/// Builds the cast and a script of `keyFrames` key frames, each moving every actor and the camera, and starts it.
void startScript(OvScenarioController& controller, Ogre::Camera* camera, unsigned int keyFrames) {
    // Also reached when no script is playing, as on the first call. The mode is left before the
    // timeline is changed.
    controller.leaveScenarioMode();
    OvScenario& scenario = *controller.getCurrScenario();
    TimeLine& line = *scenario.getTimeLine();
    // The scenario object is reused, so the key frames of the previous script have to go first.
    line.clearAllKeyFrames();
    // Frames count from 0 and the last key frame sits at kScriptFrames itself, hence one more.
    line.setFrameCount(kScriptFrames + 1);
    for (unsigned int id = 1; id <= kActors; ++id) {
        ActorDesc actor;
        actor.Id = id;
        actor.AvatarId = kWalkerKind;
        scenario.addActor(actor);
    }
    // 50 key frames stand 120 frames apart and 1,000 stand 6 apart; both divide 6,000 evenly, so
    // both scripts end on frame 6,000. The count must lie between 1 and kScriptFrames: zero would
    // divide by zero, and a larger one would give a spacing of 0.
    const unsigned int spacing = kScriptFrames / keyFrames;
    for (unsigned int k = 1; k <= keyFrames; ++k) {
        KeyFrame* keyFrame = line.addKeyFrame(k * spacing);
        const float angle = static_cast<float>(k) * 0.7f;
        for (unsigned int id = 1; id <= kActors; ++id) {
            // Each actor goes round a circle of radius 5 whose centre is 3 units from its
            // neighbour's. At k = 1 the angle is 0.7, so actor 1 heads for about x = 3 + 3.82 and
            // z = 3.22.
            const Ogre::Vector3 to(static_cast<float>(id) * 3.0f + std::cos(angle) * 5.0f, 0.0f,
                                   std::sin(angle) * 5.0f);
            // The cast is unchecked: the node type asked for and the class cast to must agree.
            static_cast<ActorMoveKeyFrameNode*>(keyFrame->addKeyFrameNode(NT_ACTOR_MOVE))
                ->setActorMoveTo(id, to, 2, false);
            static_cast<ActorVisibleKeyFrameNode*>(keyFrame->addKeyFrameNode(NT_ACTOR_VISIBLE))
                ->setActorVisible(id, true);
        }
        auto* move = static_cast<CameraMoveKeyFrameNode*>(keyFrame->addKeyFrameNode(NT_CAMERA_MOVE));
        move->setMoveToPos(Ogre::Vector3(std::cos(angle) * 40.0f, 20.0f, std::sin(angle) * 40.0f));
        // Points back at the axis and down: from 40 out and 20 up, the line of sight falls 0.4 *
        // 40 = 16 and meets the axis at height 4.
        move->setDestDir(Ogre::Vector3(-std::cos(angle), -0.4f, -std::sin(angle)).normalisedCopy());
    }
    controller.setPlaySpeed(kPlaySpeed);
    controller.enterScenarioMode(camera);
}

void BM_ScenarioStep(benchmark::State& state) {
    World& w = world();
    OvScenarioController& controller = *w.scene->getScenarioController();
    const auto keyFrames = static_cast<unsigned int>(state.range(0));
    startScript(controller, w.camera, keyFrames);
    for (auto _ : state) {
        controller.update(kFrameSeconds);
        // Once the script has ended, further updates would no longer measure playing it. The
        // rebuild runs with the timer paused.
        if (!controller.isScenarioMode()) {
            state.PauseTiming();
            startScript(controller, w.camera, keyFrames);
            state.ResumeTiming();
        }
    }
    // Leaves the shared scene out of scenario mode for the next benchmark.
    controller.leaveScenarioMode();
    state.counters[rkbench::kUnitsCounter] = kActors;
}
// UseRealTime appends "/real_time" to the benchmark's name, which the names given to addRatio have
// to repeat.
BENCHMARK(BM_ScenarioStep)->Arg(50)->Arg(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();

const bool registered = [] {
    // Twenty times the key frames may cost at most three times as much per step.
    rkbench::addRatio("scenario_scaling", "BM_ScenarioStep/1000/real_time", "BM_ScenarioStep/50/real_time", 3.0);
    return true;
}();

} // namespace

RK_BENCHMARK_MAIN()
