/*
 * Turns the cut-scene's callbacks into Ogre overlays: three panels that fill the view, for the
 * picture, the shade and the texts. Text elements are pooled in m_lines, where a line with no
 * seconds left is free; showScreenText claims one, update counts it down and hides it, and
 * onScenarioLeave frees them all. m_glyphs mirrors the code points the font holds, so the font is
 * rebuilt just for characters it lacks. Overlay, element and font names are fixed, so one screen
 * has to be destroyed before the next is made.
 */
#include "ScenarioScreen.h"

#include "ScreenKit.h"

#include <rk/os/Text.h>

#include <OgreFontManager.h>
#include <OgreMaterialManager.h>
#include <OgreOverlay.h>
#include <OgreOverlayContainer.h>
#include <OgreOverlayManager.h>
#include <OgreOverlaySystem.h>
#include <OgrePass.h>
#include <OgreSceneManager.h>
#include <OgreTechnique.h>
#include <OgreTextAreaOverlayElement.h>
#include <OgreTextureManager.h>
#include <OgreTextureUnitState.h>

#include <cmath>

namespace village {

namespace {
const char* const kFontName = "Village/Hei";
const char* const kShadeMaterial = "Village/ScreenShade";
const char* const kBackgroundMaterial = "Village/ScreenBackground";
constexpr float kFontPixels = 20.0f;
/// Height of a line of text as a share of the view.
constexpr float kCharHeight = 0.045f;
/// Two texts nearer than this across the view, in the same row, would run into each other.
constexpr float kRowSpan = 0.4f;
/// Lines closer than this share of a line's height share a row.
constexpr float kRowShare = 0.9f;

// Relative metrics make 1 by 1 the whole view at any window size. A null material sets none: the
// background gets its own with the first picture, and the text panel just holds the lines.
Ogre::OverlayContainer* makePanel(Ogre::OverlayManager& overlays, const char* name, const char* material) {
    auto* panel = static_cast<Ogre::OverlayContainer*>(overlays.createOverlayElement("Panel", name));
    panel->setMetricsMode(Ogre::GMM_RELATIVE);
    panel->setPosition(0.0f, 0.0f);
    panel->setDimensions(1.0f, 1.0f);
    if (material)
        panel->setMaterialName(material);
    return panel;
}

} // namespace

ScenarioScreen::ScenarioScreen(Ogre::SceneManager* sceneManager) : m_sceneManager(sceneManager) {
    // Ogre allows one overlay system. If the host has one it is used and left alone; otherwise
    // this screen makes its own and m_system frees it.
    if (!Ogre::OverlaySystem::getSingletonPtr())
        m_system = std::make_unique<Ogre::OverlaySystem>();
    // The overlays are drawn through the scene manager's render queue, so without this listener
    // nothing here would appear.
    m_sceneManager->addRenderQueueListener(Ogre::OverlaySystem::getSingletonPtr());

    m_font = makeVillageFont(kFontName, kFontPixels);
    // makeVillageFont has already put these 95 code points, 32 to 126, into the font. Noting them
    // here keeps plain ASCII texts from causing a reload.
    for (char32_t c = kFirstPrintable; c <= kLastPrintable; ++c)
        m_glyphs.insert(c);

    // The fade sets the shade's opacity.
    makeShadeMaterial(kShadeMaterial, 0.0f);
    Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    m_overlay = overlays.create("Village/Cutscene");
    m_background = makePanel(overlays, "Village/Cutscene/Background", nullptr);
    m_shade = makePanel(overlays, "Village/Cutscene/Shade", kShadeMaterial);
    m_texts = makePanel(overlays, "Village/Cutscene/Texts", nullptr);
    // Ogre stacks the panels in the order they are added: the shade darkens the picture, and the
    // texts stay readable over a full fade.
    m_overlay->add2D(m_background);
    m_overlay->add2D(m_shade);
    m_overlay->add2D(m_texts);
    m_background->hide();
    m_shade->hide();
    // The overlay itself stays shown from here on; hiding and showing is done on the panels and
    // lines.
    m_overlay->show();
}

ScenarioScreen::~ScenarioScreen() {
    Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    // The lines go before the panel that is their parent, and the font after the elements that
    // draw with it. An overlay system owned by m_system is still alive here, since members are
    // destroyed after this body.
    for (Line& line : m_lines)
        overlays.destroyOverlayElement(line.element);
    overlays.destroyOverlayElement(m_background);
    overlays.destroyOverlayElement(m_shade);
    overlays.destroyOverlayElement(m_texts);
    overlays.destroy(m_overlay);
    dropVillageFont(m_font);
    m_sceneManager->removeRenderQueueListener(Ogre::OverlaySystem::getSingletonPtr());
}

void ScenarioScreen::update(float step) {
    for (Line& line : m_lines) {
        // Skips free lines, so each text is hidden once, when its time runs out. A text of 1
        // second at steps of 0.4 goes 0.6, 0.2, -0.2 and is hidden on the third call.
        if (line.secondsLeft <= 0.0f)
            continue;
        line.secondsLeft -= step;
        if (line.secondsLeft <= 0.0f)
            line.element->hide();
    }
}

int ScenarioScreen::textsOnScreen() const {
    int count = 0;
    for (const Line& line : m_lines)
        count += line.secondsLeft > 0.0f;
    return count;
}

void ScenarioScreen::showScreenText(float x, float y, int, const char* text, float seconds) {
    const std::string utf8 = rk::os::toUtf8(text);
    m_shown.push_back(utf8);
    const Ogre::DisplayString caption(utf8);
    // The glyphs have to be in the font before the caption is set below.
    addGlyphs(caption);
    // The reference points into m_lines, so nothing may add a line between here and the end of the
    // method.
    Line& line = freeLine();
    // Two actors that stand close and talk at once get their lines one above the other. A line passes each of the
    // others at most once; at places so far out that a row's height no longer moves it, it stops there.
    bool moved = true;
    // Another pass is needed after a move, since the new place may clash with a line already
    // passed over.
    for (std::size_t passes = 0; moved && passes <= m_lines.size(); ++passes) {
        moved = false;
        for (const Line& other : m_lines) {
            if (&other == &line || other.secondsLeft <= 0.0f)
                continue;
            // Rows clash when less than 0.045 * 0.9 = 0.0405 apart. With a text at 0.50, a new one
            // at 0.52 moves up to 0.455; that is 0.045 away, and the margin keeps rounding from
            // calling it a clash again.
            if (std::abs(other.element->getTop() - y) < kCharHeight * kRowShare &&
                std::abs(other.element->getLeft() - x) < kRowSpan) {
                y = other.element->getTop() - kCharHeight;
                moved = true;
            }
        }
    }
    line.secondsLeft = seconds;
    line.element->setPosition(x, y);
    line.element->setCaption(caption);
    line.element->show();
}

void ScenarioScreen::setScreenFade(int, float alpha) {
    m_fade = alpha;
    setShadeAlpha(kShadeMaterial, alpha);
    // At zero the panel is hidden outright, so a clear shade is not blended over the whole view
    // each frame.
    if (alpha > 0.0f)
        m_shade->show();
    else
        m_shade->hide();
}

void ScenarioScreen::onScenarioLeave() {
    for (Line& line : m_lines) {
        // Zeroing the time returns the line to the pool; the element is kept for the next text.
        line.secondsLeft = 0.0f;
        line.element->hide();
    }
}

void ScenarioScreen::setScreenBackground(const char* file) {
    // Null and an empty name both take the picture away.
    if (!file || !*file) {
        m_background->hide();
        return;
    }
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    Ogre::MaterialPtr material = materials.getByName(kBackgroundMaterial);
    // Made with the first picture and found by name afterwards. The texture unit is created just
    // here, so later calls swap the texture in unit 0 and do not pile up units.
    if (!material) {
        material = materials.create(kBackgroundMaterial, Ogre::RGN_DEFAULT);
        Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
        pass->setLightingEnabled(false);
        pass->setDepthCheckEnabled(false);
        pass->createTextureUnitState();
    }
    material->getTechnique(0)->getPass(0)->getTextureUnitState(0)->setTextureName(file);
    m_background->setMaterialName(kBackgroundMaterial);
    m_background->show();
}

void ScenarioScreen::addGlyphs(const Ogre::UTFString& text) {
    bool added = false;
    for (const char32_t c : text.asUTF32()) {
        // insert reports true for a new code point alone, so a character that occurs twice in the
        // text adds one range.
        if (m_glyphs.insert(c).second) {
            m_font->addCodePointRange(Ogre::Font::CodePointRange(c, c));
            added = true;
        }
    }
    if (!added)
        return;
    // The font keeps its glyph sheet past an unload; it is made anew with the glyphs added.
    m_font->unload();
    // This has to be the name Ogre gives the sheet, the font's name followed by "Texture"; under
    // another name the old sheet would stay.
    Ogre::TextureManager::getSingleton().remove(std::string(kFontName) + "Texture", m_font->getGroup());
    m_font->load();
    // The texts on screen take the new glyph sheet.
    for (Line& line : m_lines) {
        // Setting the same font and caption again makes the element lay its quads out anew. Free
        // lines are included, because freeLine hands them out without setting the font.
        line.element->setFontName(kFontName);
        line.element->setCaption(line.element->getCaption());
    }
}

// Reuses the first line whose time is up and makes one when all are busy, so the pool grows to the
// largest number of texts shown at once. m_lines does not shrink while the screen lives, which
// keeps the names numbered by its size unique.
ScenarioScreen::Line& ScenarioScreen::freeLine() {
    for (Line& line : m_lines) {
        if (line.secondsLeft <= 0.0f)
            return line;
    }
    auto* element =
        static_cast<Ogre::TextAreaOverlayElement*>(Ogre::OverlayManager::getSingleton().createOverlayElement(
            "TextArea", "Village/Cutscene/Text" + std::to_string(m_lines.size())));
    element->setMetricsMode(Ogre::GMM_RELATIVE);
    element->setDimensions(1.0f, kCharHeight);
    element->setCharHeight(kCharHeight);
    element->setFontName(kFontName);
    element->setColour(Ogre::ColourValue(1.0f, 0.95f, 0.8f));
    m_texts->addChild(element);
    // The new line has no time yet and counts as free until the caller sets its seconds. Growing
    // the vector may move the Line structs, but not the elements they point to.
    m_lines.push_back({element, 0.0f});
    return m_lines.back();
}

} // namespace village
