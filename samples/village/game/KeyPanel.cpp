/*
 * Shows the list of keys in a corner and a band of news at the window's foot, both in one Ogre
 * overlay. The constructor makes the font and the material first, then the panel and its lines,
 * and leaves the band hidden. say shows the band with a new text and restarts its time, update
 * counts that time down and hides the band, and setVisible switches the whole overlay.
 */
#include "KeyPanel.h"

#include "../ScreenKit.h"

#include <OgreOverlay.h>
#include <OgreOverlayContainer.h>
#include <OgreOverlayManager.h>
#include <OgreTextAreaOverlayElement.h>

namespace village {

namespace {
const char* const kFontName = "Village/Keys";
const char* const kPanelMaterial = "Village/KeyPanel";
constexpr float kFontPixels = 16.0f;
/// The panels' opacity.
constexpr float kPanelShade = 0.55f;
/// In pixels of the window.
constexpr float kMargin = 10.0f;
constexpr float kLineHeight = 20.0f;
constexpr float kPanelWidth = 330.0f;
/// Where the second column, what a key does, starts.
constexpr float kActionColumn = 150.0f;
/// The news band's height.
constexpr float kNewsBandHeight = 28.0f;
/// Wider than any window: the band is cut at the window's edge.
constexpr float kWideEnough = 8192.0f;
/// Seconds a line of news stays.
constexpr float kNewsSeconds = 6.0f;
const Ogre::ColourValue kKeyColour(1.0f, 0.95f, 0.8f);
const Ogre::ColourValue kNewsColour(1.0f, 0.85f, 0.3f);

} // namespace

KeyPanel::KeyPanel(const std::vector<Key>& keys) {
    m_font = makeVillageFont(kFontName, kFontPixels);
    makeShadeMaterial(kPanelMaterial, kPanelShade);

    Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    m_overlay = overlays.create("Village/Keys");
    m_panel = static_cast<Ogre::OverlayContainer*>(overlays.createOverlayElement("Panel", "Village/Keys/Panel"));
    m_panel->setMetricsMode(Ogre::GMM_PIXELS);
    m_panel->setPosition(kMargin, kMargin);
    // Eight keys give 8 * 20 + 10 = 170 pixels of height.
    m_panel->setDimensions(kPanelWidth, kLineHeight * static_cast<float>(keys.size()) + kMargin);
    m_panel->setMaterialName(kPanelMaterial);
    m_overlay->add2D(m_panel);
    for (const auto& [key, action] : keys) {
        // Each key adds two lines, so half their number is the row: the fourth key finds 6 lines
        // and starts at 3 * 20 = 60.
        const float top = kLineHeight * static_cast<float>(m_lines.size() / 2);
        m_lines.push_back(makeLine(*m_panel, kMargin, top));
        m_lines.back()->setCaption(key);
        m_lines.push_back(makeLine(*m_panel, kActionColumn, top));
        m_lines.back()->setCaption(action);
    }

    // The band spans the window's width at its foot; its line is centred in it.
    m_newsBand = static_cast<Ogre::OverlayContainer*>(overlays.createOverlayElement("Panel", "Village/Keys/News"));
    m_newsBand->setMetricsMode(Ogre::GMM_PIXELS);
    m_newsBand->setVerticalAlignment(Ogre::GVA_BOTTOM);
    // With bottom alignment the offset counts from the window's foot, so the band's top lies 28
    // pixels above it.
    m_newsBand->setPosition(0.0f, -kNewsBandHeight);
    m_newsBand->setDimensions(kWideEnough, kNewsBandHeight);
    m_newsBand->setMaterialName(kPanelMaterial);
    m_overlay->add2D(m_newsBand);
    m_newsLine = makeLine(*m_newsBand, kMargin, 0.0f);
    m_newsLine->setColour(kNewsColour);
    m_newsBand->hide();
    m_overlay->show();
}

KeyPanel::~KeyPanel() {
    Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    // The lines go before the panels that hold them, and the font last, since the lines use it.
    for (Ogre::TextAreaOverlayElement* line : m_lines)
        overlays.destroyOverlayElement(line);
    overlays.destroyOverlayElement(m_newsLine);
    overlays.destroyOverlayElement(m_newsBand);
    overlays.destroyOverlayElement(m_panel);
    overlays.destroy(m_overlay);
    dropVillageFont(m_font);
}

Ogre::TextAreaOverlayElement* KeyPanel::makeLine(Ogre::OverlayContainer& panel, float left, float top) {
    // Element names must be unique in the overlay manager. With eight keys the lines are Line0 to
    // Line15, and the news line, made last, is Line16.
    auto* line = static_cast<Ogre::TextAreaOverlayElement*>(Ogre::OverlayManager::getSingleton().createOverlayElement(
        "TextArea", "Village/Keys/Line" + std::to_string(m_lines.size() + (m_newsLine ? 1 : 0))));
    line->setMetricsMode(Ogre::GMM_PIXELS);
    line->setPosition(left, kMargin * 0.5f + top);
    line->setDimensions(kPanelWidth, kLineHeight);
    line->setCharHeight(kFontPixels);
    line->setFontName(kFontName);
    line->setColour(kKeyColour);
    panel.addChild(line);
    return line;
}

void KeyPanel::say(const std::string& news) {
    m_news = news;
    // A new text replaces the old one and gets the full time, however much the old one had left.
    m_newsLeft = kNewsSeconds;
    m_newsLine->setCaption(news);
    m_newsBand->show();
}

void KeyPanel::update(float step) {
    // Nothing is left to count once the band is hidden.
    if (m_newsLeft <= 0.0f)
        return;
    m_newsLeft -= step;
    if (m_newsLeft <= 0.0f)
        m_newsBand->hide();
}

void KeyPanel::setVisible(bool visible) {
    if (visible)
        m_overlay->show();
    else
        m_overlay->hide();
}

} // namespace village
