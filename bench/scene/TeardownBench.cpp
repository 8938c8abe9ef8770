// Tearing down a scene's objects, per object, at 1,000 and 10,000 objects with uids. A scene is torn down once, long
// after it was made: each teardown starts with the caches emptied, so that the smaller scene is not measured from the
// cache it was just made in while the larger one, which does not fit there, is measured from memory.
#include "ColdCache.h"
#include "EngineFixture.h"
#include "RatioReporter.h"

#include <OrvelEngine/scene/OvScene.h>
#include <OrvelEngine/scene/group/OvGroup.h>

#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

/// Groups hang under parents of this many each: Ogre finds a child in its parent's list by a linear search, which
/// one parent of 10,000 children would make the larger scene's cost.
constexpr int kGroupsPerParent = 100;

/// One engine on a window with a scene, for the whole run.
struct World {
    World() { scene = std::make_unique<OrvelEngine::OvScene>("teardown", "", nullptr); }
    ~World() { scene.reset(); }

    static constexpr int kSide = 64;
    rktest::StartedHost engine{kSide, "teardown bench"};
    std::unique_ptr<OrvelEngine::OvScene> scene;
};

World& world() {
    static World instance;
    return instance;
}

/// `count` groups, each with a uid of its own, under parents of kGroupsPerParent.
void populate(OrvelEngine::OvScene& scene, int count, std::vector<Ogre::SceneNode*>& parents) {
    char name[32];
    for (int i = 0; i < count; ++i) {
        if (i % kGroupsPerParent == 0) {
            std::snprintf(name, sizeof(name), "parent%05d", i / kGroupsPerParent);
            parents.push_back(scene.getSceneMgr()->getRootSceneNode()->createChildSceneNode(name));
        }
        std::snprintf(name, sizeof(name), "group%05d", i);
        OrvelEngine::OvGroup* group = scene.createGroup(name, parents.back()->getName());
        group->setUID(static_cast<unsigned int>(i + 1));
    }
}

void BM_SceneTeardown(benchmark::State& state) {
    World& w = world();
    const auto count = static_cast<int>(state.range(0));
    std::vector<Ogre::SceneNode*> parents;
    for (auto _ : state) {
        state.PauseTiming();
        populate(*w.scene, count, parents);
        rkbench::evictCaches();
        state.ResumeTiming();
        w.scene->deleteAllObjs();
        state.PauseTiming();
        for (Ogre::SceneNode* parent : parents)
            w.scene->getSceneMgr()->destroySceneNode(parent);
        parents.clear();
        state.ResumeTiming();
    }
    state.counters[rkbench::kUnitsCounter] = count;
}
BENCHMARK(BM_SceneTeardown)->Arg(1000)->Arg(10000)->MinTime(0.1)->Unit(benchmark::kMillisecond)->UseRealTime();

/// Plain Ogre's part alone: as many named nodes under parents of kGroupsPerParent, each taken off its parent and
/// destroyed, nothing of the engine's.
void BM_PlainNodeTeardown(benchmark::State& state) {
    World& w = world();
    Ogre::SceneManager* scenes = w.scene->getSceneMgr();
    const auto count = static_cast<int>(state.range(0));
    std::vector<Ogre::SceneNode*> parents;
    std::vector<Ogre::SceneNode*> nodes;
    char name[32];
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < count; ++i) {
            if (i % kGroupsPerParent == 0) {
                std::snprintf(name, sizeof(name), "plain parent%05d", i / kGroupsPerParent);
                parents.push_back(scenes->getRootSceneNode()->createChildSceneNode(name));
            }
            std::snprintf(name, sizeof(name), "plain node%05d", i);
            nodes.push_back(parents.back()->createChildSceneNode(name));
        }
        rkbench::evictCaches();
        state.ResumeTiming();
        for (Ogre::SceneNode* node : nodes) {
            node->getParent()->removeChild(node);
            scenes->destroySceneNode(node);
        }
        state.PauseTiming();
        for (Ogre::SceneNode* parent : parents)
            scenes->destroySceneNode(parent);
        parents.clear();
        nodes.clear();
        state.ResumeTiming();
    }
    state.counters[rkbench::kUnitsCounter] = count;
}
BENCHMARK(BM_PlainNodeTeardown)->Arg(1000)->Arg(10000)->MinTime(0.1)->Unit(benchmark::kMillisecond)->UseRealTime();

const bool registered = [] {
    rkbench::addRatio("scene_teardown", "BM_SceneTeardown/10000/min_time:0.100/real_time",
                      "BM_SceneTeardown/1000/min_time:0.100/real_time", 1.2);
    return true;
}();

} // namespace

RK_BENCHMARK_MAIN()
