// Creating, advancing and destroying a scene's groups, per group, at 1,000 and 10,000 groups.
#include "EngineFixture.h"
#include "ModelFactory.h"
#include "RatioReporter.h"
#include "TestSupport.h"

#include <OrvelEngine/scene/OvScene.h>
#include <OrvelEngine/scene/group/OvGroup.h>
#include <OrvelEngine/scene/group/OvGroupResource.h>

#include <rk/render/RkRender.h>

#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using OrvelEngine::OvGroup;
using OrvelEngine::OvGroupResource;

// Times the whole life of animated groups: each iteration creates them, advances them a few frames
// and destroys them. The engine, scene, renderer and group resource live in a World shared by all
// iterations and sizes, so their setup is not measured. Times are compared per group.
constexpr float kFrameSeconds = 1.0f / 30.0f;
// Four steps of 1/30 s reach about 0.13 s, far from the animation's 2 s end, so no group loops
// within an iteration.
constexpr int kFrames = 4;
constexpr float kMillSeconds = 2.0f;

/// One engine on a window with a scene, the renderer and an animated model, for the whole run.
struct World {
    World() {
        scene = std::make_unique<OrvelEngine::OvScene>("bench", "", nullptr);
        Ogre::SceneManager* manager = scene->getSceneMgr();
        render = std::make_unique<RkRender>(manager, manager->createCamera("bench camera"));
        rktest::writeRig(content.path() / "mill.skl", "mill", kMillSeconds);
        rktest::writeModel(content.path() / "mill.mdl", {{Ogre::Vector3::ZERO, Ogre::Vector3(1, 1, 1), 1}}, "BaseWhite",
                           "mill.skl");
        Ogre::ResourceGroupManager::getSingleton().addResourceLocation(content.path().string(), "FileSystem",
                                                                       "GroupBench");
        resource.reset(new OvGroupResource("mill.grp"));
    }
    // The renderer was given the scene's manager and camera, so it goes before the scene.
    ~World() {
        render.reset();
        scene.reset();
    }

    static constexpr int kSide = 64;
    rktest::ScratchDir content;
    rktest::StartedHost engine{kSide, "group bench"};
    std::unique_ptr<OrvelEngine::OvScene> scene;
    std::unique_ptr<RkRender> render;
    // Shared by all groups. Declared after engine, so World releases its reference before the
    // engine is torn down.
    Ogre::SharedPtr<OvGroupResource> resource;
};

World& world() {
    static World instance;
    return instance;
}

void BM_Groups(benchmark::State& state) {
    World& w = world();
    Ogre::SceneNode* root = w.scene->getSceneMgr()->getRootSceneNode();
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<std::unique_ptr<OvGroup>> groups;
    // Reserved once outside the loop; clear keeps the capacity, so growing the vector is never
    // timed.
    groups.reserve(count);
    for (auto _ : state) {
        for (std::size_t i = 0; i < count; ++i) {
            auto group = std::make_unique<OvGroup>(w.scene.get(), root->createChildSceneNode(), "group", w.resource);
            group->setFileName("mill.mdl");
            group->transferAnimation("mill.skl", /*loop=*/true, 0.0f);
            groups.push_back(std::move(group));
        }
        // Every group takes a frame before any takes the next, so a group's data is touched again
        // only after all the others'.
        for (int frame = 0; frame < kFrames; ++frame)
            for (const auto& group : groups)
                group->advanceAnimationTime(kFrameSeconds, /*visible=*/true);
        // Inside the timed loop on purpose of the measure: destruction counts too, and the next
        // iteration starts empty.
        groups.clear();
    }
    state.counters[rkbench::kUnitsCounter] = static_cast<double>(count);
}
BENCHMARK(BM_Groups)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

const bool registered = [] {
    // Per group, a cost that grows linearly gives a ratio near 1, and a quadratic one near 10.
    rkbench::addRatio("group_scaling", "BM_Groups/10000/real_time", "BM_Groups/1000/real_time", 2.0);
    return true;
}();

} // namespace

RK_BENCHMARK_MAIN()
