/*
 * Brings up an engine for effect tests and feeds it generated content. SetUp starts the engine
 * first, then writes particle scripts and templates into a scratch folder, registers that folder
 * as a resource group, and last binds a new scene to the effect system. Tests then make effects
 * and step time through that system. TearDown drops the scene and the group before the base
 * fixture is torn down.
 */
#include "EffectFixture.h"

#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreResourceGroupManager.h>
#include <OgreTechnique.h>

namespace effecttest {

namespace {

const char* const kGroup = "EffectTest";

// Velocity 0 keeps the particles at their emitter. Test/Spark holds about 60 * 0.5 = 30 at once,
// below its quota; Test/Slow would reach 6000, so the quota of 100 stops it after about 1.7 s.
const char* const kParticles = R"(particle_system Test/Spark
{
    material Test/SparkMaterial
    particle_width 1.5
    particle_height 1.5
    quota 100
    emitter Point
    {
        emission_rate 60
        time_to_live 0.5
        velocity 0
        colour 1 0 0
    }
}
particle_system Test/Slow
{
    material Test/SparkMaterial
    quota 100
    emitter Point
    {
        emission_rate 60
        time_to_live 100
        velocity 0
    }
}
)";

} // namespace

void addEffectContent(rktest::ScratchDir& content, const char* group) {
    content.write("spark.particle", kParticles);
    content.write("spark.efx2", "system Test/Spark\n");
    content.write("flash.efx2", "# a short hit\nlife 0.5\nlinger 0.2\nattack 1\nsystem Test/Spark 0 1 0\n");
    content.write("ground.efx2", "snap ground\nsystem Test/Spark\n");
    content.write("twin.efx2", "system Test/Spark -1 0 0\nsystem Test/Spark 1 0 0 2\n");
    content.write("broken.efx2", "life soon\nsystem Test/Spark\n");
    content.write("slow.efx2", "system Test/Slow\n");
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    groups.addResourceLocation(content.path().string(), "FileSystem", group);
    // A particle script finds its material in its own resource group.
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().create("Test/SparkMaterial", group);
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    // Red whatever the lights.
    pass->setLightingEnabled(true);
    pass->setAmbient(Ogre::ColourValue::Black);
    pass->setDiffuse(Ogre::ColourValue::Black);
    pass->setSelfIllumination(Ogre::ColourValue::Red);
    pass->setDepthCheckEnabled(false);
    // Ogre parses a group's scripts when the group is initialised, so the files and the location
    // must be in place by now.
    groups.initialiseResourceGroup(group);
}

void EffectFixture::SetUp() {
    EngineFixture::SetUp();
    ASSERT_TRUE(startEngine());
    ASSERT_NE(effects().GetEffectManager(), nullptr);
    addEffectContent(content, kGroup);
    scene = std::make_unique<OrvelEngine::OvScene>("effects", "", nullptr);
    effects().SetScene(scene.get());
}

void EffectFixture::TearDown() {
    scene.reset();
    // GoogleTest runs TearDown even after a failed assertion in SetUp, so neither the manager nor
    // the group can be taken for granted.
    if (Ogre::ResourceGroupManager* groups = Ogre::ResourceGroupManager::getSingletonPtr())
        if (groups->resourceGroupExists(kGroup))
            groups->destroyResourceGroup(kGroup);
    EngineFixture::TearDown();
}

OrvelEffect::IEffect* EffectFixture::make(const std::string& templateName, OrvelEffect::EEffectType type) {
    return effects().Create(templateName, nullptr, type, false, false, false, false, false);
}

void EffectFixture::advance(int steps, float dt) {
    for (int i = 0; i < steps; ++i)
        effects().Update(dt);
}

} // namespace effecttest
