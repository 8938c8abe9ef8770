/*
 * Follows the singleton managers through their life cycle: absent after construction of
 * `OvSingletonManager`, present after `initializeSingletons`, gone again after
 * `finalizeSingletons` or the destructor. `singletonsAlive` takes a snapshot through the static
 * pointers, while the getters are checked to hand out the same objects and, after finalizing,
 * null. An Ogre root is held for the whole test, around the life of the managers.
 */
#include "OrvelEngine/shell/OvSingletonManager.h"

#include "OrvelEngine/avatar/OvAvatarAppearanceManager.h"
#include "OrvelEngine/avatar/OvAvatarLoader.h"
#include "OrvelEngine/avatar/OvAvatarManager.h"
#include "OrvelEngine/character/OvCharacterManager.h"
#include "OrvelEngine/character/OvCharacterMotionManager.h"
#include "OrvelEngine/effect/OvEffectExSystem.h"
#include "OrvelEngine/launcher/OvAvatarLoaderDepends.h"
#include "OrvelEngine/launcher/OvMiniResDependceManager.h"
#include "OrvelEngine/scene/camera/OvCameraShockManager.h"
#include "OrvelEngine/scene/group/OvGroupResourceManager.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace OrvelEngine;

namespace {

/// Whether each of the twelve singleton managers exists, in the order they are made.
std::vector<bool> singletonsAlive() {
    // The entry count must stay equal to the 12 used for `none` and `all`, or the comparisons fail
    // on length alone. With one flag per manager, a failed check also shows by its position which
    // one is out of line.
    return {
        OvAnimationManager::getSingletonPtr() != nullptr,        OvGroupResourceManager::getSingletonPtr() != nullptr,
        OvAvatarAppearanceManager::getSingletonPtr() != nullptr, OvCharacterMotionManager::getSingletonPtr() != nullptr,
        OvAvatarAnimationManager::getSingletonPtr() != nullptr,  OvCharacterManager::getSingletonPtr() != nullptr,
        OvCameraShockManager::getSingletonPtr() != nullptr,      OvAvatarLoader::getSingletonPtr() != nullptr,
        OvAvatarLoaderDepends::getSingletonPtr() != nullptr,     OvAvatarManager::getSingletonPtr() != nullptr,
        OvMiniResDependceManager::getSingletonPtr() != nullptr,  OvEffectExSystem::getSingletonPtr() != nullptr};
}

TEST(SingletonManager, MakesEveryManagerAndFinalizesOnce) {
    rktest::OgreRootOnly ogre;
    const std::vector<bool> none(12, false);
    const std::vector<bool> all(12, true);
    {
        OvSingletonManager managers;
        // The constructor alone makes nothing.
        EXPECT_EQ(singletonsAlive(), none);
        EXPECT_EQ(managers.getCharacterMgr(), nullptr);

        managers.initializeSingletons(nullptr, nullptr);
        EXPECT_EQ(singletonsAlive(), all);
        ASSERT_NE(managers.getCharacterMgr(), nullptr);
        EXPECT_EQ(managers.getCharacterMgr(), OvCharacterManager::getSingletonPtr());
        EXPECT_EQ(managers.getCameraShockMgr(), OvCameraShockManager::getSingletonPtr());
        EXPECT_EQ(managers.getEffectSystem(), OvEffectExSystem::getSingletonPtr());
        EXPECT_EQ(managers.getMaterialMappingMgr(), OvMiniResDependceManager::getSingletonPtr());
        // The thirteenth manager is reached through the character manager.
        EXPECT_NE(managers.getCharacterMgr()->getMotionEventListener(), nullptr);

        managers.finalizeSingletons();
        EXPECT_EQ(singletonsAlive(), none);
        EXPECT_EQ(managers.getCharacterMgr(), nullptr);
        EXPECT_EQ(managers.getEffectSystem(), nullptr);

        // Finalizing twice must be harmless, since the destructor finalizes once more at the end
        // of this block.
        managers.finalizeSingletons();
        EXPECT_EQ(singletonsAlive(), none);
    }

    // The destructor finalizes what is left.
    {
        OvSingletonManager managers;
        managers.initializeSingletons(nullptr, nullptr);
    }
    // Nothing but the destructor can have cleared the managers here.
    EXPECT_EQ(singletonsAlive(), none);
}

} // namespace
