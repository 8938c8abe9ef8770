#pragma once
// The village's screen output during a cut-scene, drawn with Ogre's overlays.

#include <OrvelEngine/scenario/OvScenarioController.h>

#include <OgreFont.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Ogre {
class Overlay;
class OverlayContainer;
class OverlaySystem;
class SceneManager;
class TextAreaOverlayElement;
class UTFString;
} // namespace Ogre

namespace village {

/// Shows what a cut-scene asks of the host: texts for a while (in a font that has Chinese), a black fade over the
/// view, a background picture. Texts arrive in GBK and are drawn from UTF-8; the font gains the glyphs of each new
/// text as it comes. Made for one scene manager and destroyed before it; host thread only.
class ScenarioScreen : public OrvelEngine::OvGUIActionCallback {
public:
    explicit ScenarioScreen(Ogre::SceneManager* sceneManager);
    ~ScenarioScreen() override;
    ScenarioScreen(const ScenarioScreen&) = delete;
    ScenarioScreen& operator=(const ScenarioScreen&) = delete;

    /// Counts down the texts' time on screen, in seconds.
    void update(float step);

    void showScreenText(float x, float y, int showType, const char* text, float seconds) override;
    void setScreenFade(int kind, float alpha) override;
    void onScenarioLeave() override;
    void setScreenBackground(const char* file) override;

    /// What the cut-scene showed, in UTF-8, for the tour's checks.
    const std::vector<std::string>& textsShown() const { return m_shown; }
    float fade() const { return m_fade; }
    int textsOnScreen() const;

private:
    struct Line {
        Ogre::TextAreaOverlayElement* element = nullptr;
        float secondsLeft = 0.0f;
    };
    /// Adds the glyphs the text needs to the font, reloading it when there were new ones.
    void addGlyphs(const Ogre::UTFString& text);
    Line& freeLine();

    Ogre::SceneManager* m_sceneManager;
    std::unique_ptr<Ogre::OverlaySystem> m_system;
    Ogre::Overlay* m_overlay = nullptr;
    Ogre::OverlayContainer* m_background = nullptr;
    Ogre::OverlayContainer* m_shade = nullptr;
    Ogre::OverlayContainer* m_texts = nullptr;
    Ogre::FontPtr m_font;
    std::set<char32_t> m_glyphs;
    std::vector<Line> m_lines;
    std::vector<std::string> m_shown;
    float m_fade = 0.0f;
};

} // namespace village
