#pragma once
// The terrain plug-in: registers the terrain scene manager with Ogre's root.

#include <rk/os/Export.h>

#include <memory>

namespace Ogre {

class OvTerrainSceneManagerFactory;

/// Makes the terrain scene manager ("OvTerrainSceneManager") available to Ogre's root.
/// Created and deleted by the application; host thread only. Needs a live Ogre::Root for install and uninstall.
class RK_EXPORT OvOgrePlugin {
public:
    OvOgrePlugin();
    /// Uninstalls first when still installed and the root is alive.
    virtual ~OvOgrePlugin();
    OvOgrePlugin(const OvOgrePlugin&) = delete;
    OvOgrePlugin& operator=(const OvOgrePlugin&) = delete;

    /// Registers the scene-manager factory with the root. A second call, or a call without a root, does nothing.
    void install();
    /// Removes the factory; Ogre destroys the terrain scene managers still alive. Does nothing when not installed.
    void uninstall();

private:
    std::unique_ptr<OvTerrainSceneManagerFactory> m_factory;
    bool m_installed = false;
};

} // namespace Ogre
