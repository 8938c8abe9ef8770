/*
 * Sets up materials and the terrain plug-in before building the scene, and drops the scene first
 * at the end, while the Ogre root and `destroyed` still exist.
 */
#include "SceneFixture.h"

#include <OgreMaterialManager.h>

namespace scenetest {

SceneOnRoot::SceneOnRoot() {
    Ogre::MaterialManager::getSingleton().initialise();
    plugin.install();
    scene = std::make_unique<OrvelEngine::OvScene>("test scene", "", nullptr);
}

SceneOnRoot::~SceneOnRoot() {
    scene.reset();
}

ProbeObj* SceneOnRoot::addProbe(int type, const std::string& name) {
    auto* probe = new ProbeObj(scene.get(), type, name, &destroyed);
    EXPECT_EQ(scene->addObj(probe), probe);
    return probe;
}

} // namespace scenetest
