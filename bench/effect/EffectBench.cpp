// The effect system's Update, per live effect, at 200 and 2,000 effects.
#include "EngineFixture.h"
#include "RatioReporter.h"
#include "TestSupport.h"

#include <OrvelEngine/effect/OvEffectExSystem.h>
#include <OrvelEngine/scene/OvScene.h>

#include <rk/effects/OrvelEffect.h>

#include <OgreResourceGroupManager.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using OrvelEngine::OvEffectExSystem;

// Times the effect system's Update with 200 and with 2,000 live effects, to show how the cost per
// effect grows. A World built on first use starts the engine, writes a particle script and an
// effect template, and binds a scene to the system. Each run creates its effects, updates them in
// the timed loop, checks that they are all still alive and removes them.
constexpr float kFrameSeconds = 1.0f / 30.0f;

/// One engine on a window with a scene bound to the effect system and a looping two-system template, for the whole
/// run.
struct World {
    World() {
        // Both files have to be in the folder before it is added as a location, since Ogre lists
        // the files then and reads the particle script when the group is initialised.
        content.write("glow.particle", "particle_system Bench/Glow\n{\n    quota 20\n    emitter Point\n    {\n"
                                       "        emission_rate 10\n        time_to_live 1\n    }\n}\n");
        // A long life: every effect counts its time down each frame, as skill effects do.
        content.write("glow.efx2", "life 100000\nsystem Bench/Glow\nsystem Bench/Glow 0 1 0\n");
        auto& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.addResourceLocation(content.path().string(), "FileSystem", "EffectBench");
        groups.initialiseResourceGroup("EffectBench");
        scene = std::make_unique<OrvelEngine::OvScene>("bench", "", nullptr);
        OvEffectExSystem::getSingleton().SetScene(scene.get());
    }
    ~World() { scene.reset(); }

    static constexpr int kSide = 64;
    rktest::ScratchDir content;
    rktest::StartedHost engine{kSide, "effect bench"};
    std::unique_ptr<OrvelEngine::OvScene> scene;
};

World& world() {
    static World instance;
    return instance;
}

void BM_EffectUpdate(benchmark::State& state) {
    world();
    OvEffectExSystem& effects = OvEffectExSystem::getSingleton();
    const auto count = static_cast<int>(state.range(0));
    std::vector<OrvelEffect::IEffect*> live;
    for (int i = 0; i < count; ++i) {
        live.push_back(effects.Create("glow", nullptr, OrvelEffect::ET_SCENE, false, false, false, false, false));
        // Spreads the effects over 50 places along x; effect 120 lands at x = 20.
        live.back()->GetEffectNode()->SetPosition(Ogre::Vector3(static_cast<float>(i % 50), 0.0f, 0.0f));
    }
    for (auto _ : state)
        effects.Update(kFrameSeconds);
    // With fewer effects alive than counted, the time per effect would come out too low, so the
    // run fails instead.
    if (effects.GetActiveSceneEffectCount() != count)
        state.SkipWithError("effects were refused or ended");
    // The next run starts from an empty system; the pointers in live are not used after this.
    effects.RemoveAll();
    state.counters[rkbench::kUnitsCounter] = static_cast<double>(count);
}
BENCHMARK(BM_EffectUpdate)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The names have to match the Arg values and UseRealTime() in the registration above.
const bool registered = [] {
    rkbench::addRatio("effect_scaling", "BM_EffectUpdate/2000/real_time", "BM_EffectUpdate/200/real_time", 1.5);
    return true;
}();

} // namespace

RK_BENCHMARK_MAIN()
