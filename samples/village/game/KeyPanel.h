#pragma once
// The game's keys and its latest news, drawn over the view.

#include <OgreFont.h>

#include <string>
#include <utility>
#include <vector>

namespace Ogre {
class Overlay;
class OverlayContainer;
class TextAreaOverlayElement;
} // namespace Ogre

namespace village {

/// A dark panel at the top left of the window that lists the keys, a key and what it does a line, and a band at the
/// foot of the window for the latest news, which stays for a few seconds. Drawn with Ogre's overlays, which need an
/// overlay system that draws in the scene manager (the cut-scene screen starts one); host thread only.
class KeyPanel {
public:
    using Key = std::pair<std::string, std::string>;
    explicit KeyPanel(const std::vector<Key>& keys);
    ~KeyPanel();
    KeyPanel(const KeyPanel&) = delete;
    KeyPanel& operator=(const KeyPanel&) = delete;

    /// Shows `news` under the keys, in place of the last news.
    void say(const std::string& news);
    const std::string& news() const { return m_news; }
    /// Counts down the news' time on screen, in seconds.
    void update(float step);
    void setVisible(bool visible);

private:
    Ogre::TextAreaOverlayElement* makeLine(Ogre::OverlayContainer& panel, float left, float top);

    Ogre::FontPtr m_font;
    Ogre::Overlay* m_overlay = nullptr;
    Ogre::OverlayContainer* m_panel = nullptr;
    Ogre::OverlayContainer* m_newsBand = nullptr;
    std::vector<Ogre::TextAreaOverlayElement*> m_lines;
    Ogre::TextAreaOverlayElement* m_newsLine = nullptr;
    std::string m_news;
    float m_newsLeft = 0.0f;
};

} // namespace village
