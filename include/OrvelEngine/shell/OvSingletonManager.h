#pragma once
// Creates and destroys the engine's managers in their fixed orders.

#include "OrvelEngine/OvPrerequisites.h"

#include <memory>
#include <new>

namespace OrvelEngine {

class OvAnimationManager;
class OvGroupResourceManager;
class OvAvatarAppearanceManager;
class OvAvatarAnimationManager;
class OvCharacterMotionManager;
class OvCharacterManager;
class OvCharacterMotionEventListener;
class OvCameraShockManager;
class OvAvatarLoader;
class OvAvatarLoaderDepends;
class OvAvatarManager;
class OvMiniResDependceManager;
class OvEffectExSystem;
class OvRenderDevice;
class OvAudioDevice;

/// Owns the engine's thirteen managers. All but the character motion-event listener are Ogre singletons, reached
/// elsewhere through getSingleton(); the listener is reached through the character manager. The application
/// derives from this class. Host thread only; not copyable.
class OV_EXPORT OvSingletonManager {
public:
    OvSingletonManager();
    /// Destroys whatever managers are left.
    ~OvSingletonManager();
    OvSingletonManager(const OvSingletonManager&) = delete;
    OvSingletonManager& operator=(const OvSingletonManager&) = delete;

    /// Creates the managers, once per application. Neither argument is read. A manager that cannot be made
    /// leaves its slot empty; the others are still made.
    void initializeSingletons(OvRenderDevice* renderDevice, OvAudioDevice* audioDevice);
    /// Destroys the managers that exist and empties their slots; a second call does nothing.
    void finalizeSingletons();

    /// Borrowed; null before initializeSingletons, after finalizeSingletons and for a manager not made.
    OvCharacterManager* getCharacterMgr() { return m_characterMgr.get(); }
    OvCameraShockManager* getCameraShockMgr() { return m_cameraShockMgr.get(); }
    OvEffectExSystem* getEffectSystem() { return m_effectSystem.get(); }
    OvMiniResDependceManager* getMaterialMappingMgr() { return m_miniResDependceMgr.get(); }

private:
    /// Deletes through a function chosen where the manager's type is complete.
    template <class T>
    using Owned = std::unique_ptr<T, void (*)(T*)>;

    /// A manager made with its default constructor; empty when it cannot be allocated.
    template <class T>
    static Owned<T> create() {
        return Owned<T>(new (std::nothrow) T(), [](T* manager) { delete manager; });
    }

    Owned<OvAnimationManager> m_animationMgr{nullptr, nullptr};
    Owned<OvGroupResourceManager> m_groupResourceMgr{nullptr, nullptr};
    Owned<OvAvatarAppearanceManager> m_avatarAppearanceMgr{nullptr, nullptr};
    Owned<OvAvatarAnimationManager> m_avatarAnimationMgr{nullptr, nullptr};
    Owned<OvCharacterMotionManager> m_characterMotionMgr{nullptr, nullptr};
    Owned<OvCharacterManager> m_characterMgr{nullptr, nullptr};
    Owned<OvCharacterMotionEventListener> m_motionEventListener{nullptr, nullptr};
    Owned<OvCameraShockManager> m_cameraShockMgr{nullptr, nullptr};
    Owned<OvAvatarLoader> m_avatarLoader{nullptr, nullptr};
    Owned<OvAvatarLoaderDepends> m_avatarLoaderDepends{nullptr, nullptr};
    Owned<OvAvatarManager> m_avatarMgr{nullptr, nullptr};
    Owned<OvMiniResDependceManager> m_miniResDependceMgr{nullptr, nullptr};
    Owned<OvEffectExSystem> m_effectSystem{nullptr, nullptr};
};

} // namespace OrvelEngine
