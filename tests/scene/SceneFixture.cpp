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
    auto probe = std::make_unique<ProbeObj>(scene.get(), type, name, &destroyed);
    ProbeObj* raw = probe.get();
    EXPECT_EQ(scene->addObj(std::move(probe)), raw);
    return raw;
}

} // namespace scenetest
