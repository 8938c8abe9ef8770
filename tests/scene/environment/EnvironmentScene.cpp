/*
 * Builds the Ogre set-up and the scenes that the environment tests run on. The constructor
 * prepares materials, the plugin and the scratch folder; makeScene then creates a scene, which
 * region fills with marker objects. Data files go through put, so that the resource groups learn
 * of them.
 */
#include "EnvironmentScene.h"

#include "TerrainFixture.h"

#include <rk/os/Text.h>

#include <OgreMaterialManager.h>
#include <OgreResourceGroupManager.h>

namespace envtest {

EnvironmentScene::EnvironmentScene() {
    Ogre::MaterialManager::getSingleton().initialise();
    plugin.install();
    index();
}

EnvironmentScene::~EnvironmentScene() {
    // The scene must go while the plugin, buffers and root still exist.
    scene.reset();
}

void EnvironmentScene::makeScene(bool terrain, OrvelEngine::OvAudioDevice* audio) {
    // Without this, the new scene would be constructed while the old one was still alive.
    scene.reset();
    if (!terrain) {
        scene = std::make_unique<OrvelEngine::OvScene>("env", "", audio);
        return;
    }
    terraintest::writeSmallTerrain(files);
    index();
    scene = std::make_unique<OrvelEngine::OvScene>("ground", Ogre::OvTerrainSceneManager::TYPE_NAME, audio);
    scene->getSceneMgr()->setWorldGeometry("small.cfg");
}

OrvelEngine::OvLogicObj* EnvironmentScene::region(const std::string& name, const std::string& keyword,
                                                  const std::string& parameters, const Ogre::Vector3& min,
                                                  const Ogre::Vector3& max) {
    OrvelEngine::OvLogicObj* object = scene->createLogicObj(name, "");
    object->setLogicTypeName(rk::os::toGbk(keyword));
    object->setLogicParameterString(parameters);
    object->setPickAABB(Ogre::AxisAlignedBox(min, max));
    return object;
}

void EnvironmentScene::put(const std::string& name, const std::string& text) {
    files.write(name, text);
    index();
}

void EnvironmentScene::index() {
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    // The folder's file list is taken when the location is added, so it is removed and added again
    // to pick up new files.
    if (m_indexed)
        groups.removeResourceLocation(files.path().string());
    groups.addResourceLocation(files.path().string(), "FileSystem");
    m_indexed = true;
}

} // namespace envtest
