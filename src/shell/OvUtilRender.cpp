/*
 * Passes a texture filter setting on to the terrain and reports what the render system can do with
 * multiple render targets. Both functions quietly do nothing when the object they depend on is not
 * there.
 */
#include "OrvelEngine/shell/OvUtil.h"

#include <OgreRenderSystem.h>
#include <OgreRenderSystemCapabilities.h>
#include <OgreRoot.h>
#include <rk/terrain/OvTerrainSceneManager.h>

namespace OrvelEngine {

void Util_SetTextureFilterQuality(Ogre::SceneManager* sceneManager, int quality) {
    auto* terrain = dynamic_cast<Ogre::OvTerrainSceneManager*>(sceneManager);
    if (!terrain)
        return;
    // Only 0 selects the low quality filter; any other value, negative ones included, turns it
    // off.
    terrain->m_lowQualityTextureFilter = quality == 0;
    terrain->updateTerrainMaterials();
}

void Util_CheckMRTSupport(int& multipleRenderTargets, bool& differentBitDepths) {
    Ogre::Root* root = Ogre::Root::getSingletonPtr();
    const Ogre::RenderSystem* system = root ? root->getRenderSystem() : nullptr;
    const Ogre::RenderSystemCapabilities* capabilities = system ? system->getCapabilities() : nullptr;
    // With no root, render system or capabilities yet, both outputs stay untouched, so callers
    // must set them beforehand.
    if (!capabilities)
        return;
    multipleRenderTargets = capabilities->getNumMultiRenderTargets();
    differentBitDepths = capabilities->hasCapability(Ogre::RSC_MRT_DIFFERENT_BIT_DEPTHS);
}

void Util_SetupDefaultTextureFiltering(Ogre::FilterOptions, Ogre::FilterOptions, Ogre::FilterOptions) {}

void Util_GetDefaultTextureFiltering(Ogre::FilterOptions&, Ogre::FilterOptions&, Ogre::FilterOptions&) {}

} // namespace OrvelEngine
