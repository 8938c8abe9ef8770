/*
 * Makes and removes the village font, and makes a black, blended material whose opacity can be
 * changed in place. Both are Ogre resources found by name, so callers have to use the same name
 * throughout.
 */
#include "ScreenKit.h"

#include <OgreFontManager.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>
#include <OgreTextureUnitState.h>

#include <string>

namespace village {

namespace {
const char* const kFontFile = "wqy-microhei.ttc";
constexpr unsigned int kFontResolution = 96;
} // namespace

// The name must be free, as Ogre refuses a second font under it. The code points are set before
// load, which draws the glyph sheet from them.
Ogre::FontPtr makeVillageFont(const char* name, float pixels) {
    Ogre::FontPtr font = Ogre::FontManager::getSingleton().create(name, Ogre::RGN_DEFAULT);
    font->setType(Ogre::FT_TRUETYPE);
    font->setSource(kFontFile);
    font->setTrueTypeSize(pixels);
    font->setTrueTypeResolution(kFontResolution);
    font->addCodePointRange(Ogre::Font::CodePointRange(kFirstPrintable, kLastPrintable));
    font->load();
    return font;
}

void dropVillageFont(Ogre::FontPtr& font) {
    if (!font)
        return;
    // The caller's pointer keeps the font alive after the manager lets go, so its name and group
    // can still be read for the texture; the reset therefore comes last.
    Ogre::FontManager::getSingleton().remove(font);
    Ogre::TextureManager::getSingleton().remove(font->getName() + "Texture", font->getGroup());
    font.reset();
}

void makeShadeMaterial(const char* name, float alpha) {
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    // A shade that exists keeps its present opacity, and `alpha` is ignored.
    if (materials.resourceExists(name))
        return;
    Ogre::Pass* pass = materials.create(name, Ogre::RGN_DEFAULT)->getTechnique(0)->getPass(0);
    pass->setLightingEnabled(false);
    pass->setDepthCheckEnabled(false);
    pass->setDepthWriteEnabled(false);
    pass->setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
    Ogre::TextureUnitState* unit = pass->createTextureUnitState();
    // Colour and alpha both come from the manual values, so no texture is needed. At an alpha of
    // 0.25 the view keeps three quarters of its colour.
    unit->setColourOperationEx(Ogre::LBX_SOURCE1, Ogre::LBS_MANUAL, Ogre::LBS_CURRENT, Ogre::ColourValue::Black);
    unit->setAlphaOperation(Ogre::LBX_SOURCE1, Ogre::LBS_MANUAL, Ogre::LBS_CURRENT, alpha);
}

void setShadeAlpha(const char* name, float alpha) {
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(name);
    // Needs the material to exist, and changes whatever is drawn with it.
    material->getTechnique(0)->getPass(0)->getTextureUnitState(0)->setAlphaOperation(
        Ogre::LBX_SOURCE1, Ogre::LBS_MANUAL, Ogre::LBS_CURRENT, alpha);
}

} // namespace village
