#pragma once
// A started engine with a scene bound to the effect system, and effect content written for the test: a red spark
// particle system and templates made of it.

#include "EngineFixture.h"
#include "TestSupport.h"

#include <OrvelEngine/effect/OvEffectExSystem.h>
#include <OrvelEngine/scene/OvScene.h>

#include <memory>
#include <string>

namespace effecttest {

/// Writes the spark particle script, its material and the templates below into `content`, adds it as the resource
/// group `group` and initialises the group.
void addEffectContent(rktest::ScratchDir& content, const char* group);

/// Templates written by the fixture: "spark" (lives until ended), "flash" (life 0.5 s, linger 0.2 s, an attack),
/// "ground" (snapped to the ground), "twin" (two systems), "slow" (particles that live
/// 100 s, so that once ended it lingers its full 2 s) and "broken" (does not read).
class EffectFixture : public rktest::EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    OrvelEngine::OvEffectExSystem& effects() { return OrvelEngine::OvEffectExSystem::getSingleton(); }
    OrvelEffect::IEffectManager& library() { return *effects().GetEffectManager(); }
    /// A live effect of the kind, made through the effect system on the root node.
    OrvelEffect::IEffect* make(const std::string& templateName, OrvelEffect::EEffectType type = OrvelEffect::ET_SCENE);
    /// Advances the effect system `steps` times by `dt`.
    void advance(int steps, float dt = 0.1f);
    /// Writes a file into the content folder (already a resource location).
    void writeContent(const std::string& name, const std::string& text) { content.write(name, text); }

    rktest::ScratchDir content;
    std::unique_ptr<OrvelEngine::OvScene> scene;
};

} // namespace effecttest
