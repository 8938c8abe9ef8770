#include "OrvelEngine/shell/OvUtil.h"

#include <OgreRenderSystem.h>
#include <OgreRenderSystemCapabilities.h>
#include <OgreRoot.h>
#include <rk/terrain/OvTerrainSceneManager.h>

#include <cstdint>

namespace OrvelEngine {
namespace {

constexpr std::uint8_t kHighNibble = 0xF0;
constexpr int kNibbleBits = 4;

} // namespace

void Util_SetTextureFilterQuality(Ogre::SceneManager* sceneManager, int quality) {
    auto* terrain = dynamic_cast<Ogre::OvTerrainSceneManager*>(sceneManager);
    if (!terrain)
        return;
    terrain->m_lowQualityTextureFilter = quality == 0;
    terrain->updateTerrainMaterials();
}

void Util_CheckMRTSupport(int& multipleRenderTargets, bool& differentBitDepths) {
    Ogre::Root* root = Ogre::Root::getSingletonPtr();
    const Ogre::RenderSystem* system = root ? root->getRenderSystem() : nullptr;
    const Ogre::RenderSystemCapabilities* capabilities = system ? system->getCapabilities() : nullptr;
    if (!capabilities)
        return;
    multipleRenderTargets = capabilities->getNumMultiRenderTargets();
    differentBitDepths = capabilities->hasCapability(Ogre::RSC_MRT_DIFFERENT_BIT_DEPTHS);
}

void Util_Set_A4R4G4B4_Color(void* destination, unsigned char r, unsigned char g, unsigned char b, unsigned char a) {
    auto* bytes = static_cast<std::uint8_t*>(destination);
    bytes[0] = static_cast<std::uint8_t>((g & kHighNibble) | (b >> kNibbleBits));
    bytes[1] = static_cast<std::uint8_t>((a & kHighNibble) | (r >> kNibbleBits));
}

void Util_Get_A4R4G4B4_Color(const void* source, unsigned char& r, unsigned char& g, unsigned char& b,
                             unsigned char& a) {
    const auto* bytes = static_cast<const std::uint8_t*>(source);
    g = bytes[0] & kHighNibble;
    b = static_cast<unsigned char>(bytes[0] << kNibbleBits);
    a = bytes[1] & kHighNibble;
    r = static_cast<unsigned char>(bytes[1] << kNibbleBits);
}

void Util_SetupDefaultTextureFiltering(Ogre::FilterOptions, Ogre::FilterOptions, Ogre::FilterOptions) {}

void Util_GetDefaultTextureFiltering(Ogre::FilterOptions&, Ogre::FilterOptions&, Ogre::FilterOptions&) {}

} // namespace OrvelEngine
