#include "OrvelEngine/shell/OvSingletonManager.h"

#include "OrvelEngine/avatar/OvAvatarAppearanceManager.h"
#include "OrvelEngine/avatar/OvAvatarLoader.h"
#include "OrvelEngine/avatar/OvAvatarManager.h"
#include "OrvelEngine/character/OvCharacterManager.h"
#include "OrvelEngine/character/OvCharacterMotionEventListener.h"
#include "OrvelEngine/character/OvCharacterMotionManager.h"
#include "OrvelEngine/effect/OvEffectExSystem.h"
#include "OrvelEngine/launcher/OvAvatarLoaderDepends.h"
#include "OrvelEngine/launcher/OvMiniResDependceManager.h"
#include "OrvelEngine/scene/camera/OvCameraShockManager.h"
#include "OrvelEngine/scene/group/OvGroupResourceManager.h"

namespace OrvelEngine {

OvSingletonManager::OvSingletonManager() = default;

OvSingletonManager::~OvSingletonManager() {
    finalizeSingletons();
}

void OvSingletonManager::initializeSingletons(OvRenderDevice*, OvAudioDevice*) {
    // The avatar loader starts its thread and the front end opens the launcher link as they are made; the effect
    // system only loads its library later, once the render device is up.
    m_animationMgr = create<OvAnimationManager>();
    m_groupResourceMgr = create<OvGroupResourceManager>();
    m_avatarAppearanceMgr = create<OvAvatarAppearanceManager>();
    m_characterMotionMgr = create<OvCharacterMotionManager>();
    m_avatarAnimationMgr = create<OvAvatarAnimationManager>();
    m_characterMgr = create<OvCharacterManager>();
    m_motionEventListener = create<OvCharacterMotionEventListener>();
    if (m_characterMgr)
        m_characterMgr->setMotionEventListener(m_motionEventListener.get());
    m_cameraShockMgr = create<OvCameraShockManager>();
    m_avatarLoader = create<OvAvatarLoader>();
    m_avatarLoaderDepends = create<OvAvatarLoaderDepends>();
    m_avatarMgr = create<OvAvatarManager>();
    m_miniResDependceMgr = create<OvMiniResDependceManager>();
    m_effectSystem = create<OvEffectExSystem>();
}

void OvSingletonManager::finalizeSingletons() {
    // The order matters: the effect system goes before the camera shocks and the avatar loader, the character
    // manager before its motion-event listener, and the loader's thread is stopped before the launcher link
    // closes.
    m_animationMgr.reset();
    m_avatarAnimationMgr.reset();
    m_avatarAppearanceMgr.reset();
    m_characterMotionMgr.reset();
    m_characterMgr.reset();
    m_motionEventListener.reset();
    m_groupResourceMgr.reset();
    m_effectSystem.reset();
    m_cameraShockMgr.reset();
    m_miniResDependceMgr.reset();
    m_avatarLoader.reset();
    m_avatarLoaderDepends.reset();
    m_avatarMgr.reset();
}

} // namespace OrvelEngine
