/*
 * Offers the terrain scene manager to Ogre's root through a factory that the plugin owns, while
 * the root is given only a raw pointer to it. The installed flag keeps registration and removal
 * paired, so repeated calls do nothing, and destruction takes the factory back before freeing it.
 */
#include <rk/terrain/OvOgrePlugin.h>

#include <rk/terrain/OvTerrainSceneManager.h>

#include <OgreRoot.h>

namespace Ogre {

/// Makes and destroys terrain scene managers for the root.
class OvTerrainSceneManagerFactory : public SceneManagerFactory {
public:
    SceneManager* createInstance(const String& instanceName) override {
        return new OvTerrainSceneManager(instanceName);
    }
    void destroyInstance(SceneManager* instance) override { delete instance; }

protected:
    void initMetaData() const override {
        mMetaData.typeName = OvTerrainSceneManager::TYPE_NAME;
        mMetaData.worldGeometrySupported = true;
    }
};

OvOgrePlugin::OvOgrePlugin() : m_factory(std::make_unique<OvTerrainSceneManagerFactory>()) {}

OvOgrePlugin::~OvOgrePlugin() {
    uninstall();
}

void OvOgrePlugin::install() {
    Root* root = Root::getSingletonPtr();
    // Without a root nothing is recorded, so a later call can still install.
    if (m_installed || root == nullptr)
        return;
    root->addSceneManagerFactory(m_factory.get());
    m_installed = true;
}

void OvOgrePlugin::uninstall() {
    Root* root = Root::getSingletonPtr();
    if (!m_installed)
        return;
    // Without a root there is nothing left that refers to the factory.
    if (root != nullptr)
        root->removeSceneManagerFactory(m_factory.get());
    m_installed = false;
}

} // namespace Ogre
