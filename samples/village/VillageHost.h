#pragma once
// The village host: an application on an SDL2 window of its own.

#include "Window.h"

#include <OrvelEngine/shell/OvApplication.h>

#include <functional>
#include <string>

namespace village {

/// Hands its window to the engine, and each frame reads the window's events and the input. Escape ends the loop
/// unless `onKey` takes it; F12 saves the window's picture as pictures/village-N.png.
/// `onFrame` (when set) runs after each rendered frame and `onRendered` before the picture is shown.
class VillageHost : public OrvelEngine::OvApplication {
public:
    VillageHost() = default;

    /// Starts the engine on `window`, borrowed for the application's lifetime. False, after saying why, when it
    /// does not start.
    bool start(const Window& window, int width, int height);

    std::function<void(float)> onFrame;
    /// Asked first of every key pressed; true takes the key.
    std::function<bool(OIS::KeyCode)> onKey;
    /// Told of every move of the mouse (its wheel too), and of every button pressed (true) or released (false).
    std::function<void(const OIS::MouseState&)> onMouseMoved;
    std::function<void(const OIS::MouseState&, OIS::MouseButtonID, bool)> onMouseButton;
    std::function<void()> onRendered;

    bool onFrameStarted(float timeSinceLastFrame) override;
    bool onFrameRenderingQueued(float timeSinceLastFrame) override;
    bool onFrameEnded(float timeSinceLastFrame) override;
    bool keyPressed(const OIS::KeyEvent& event) override;
    bool mouseMoved(const OIS::MouseEvent& event) override;
    bool mousePressed(const OIS::MouseEvent& event, OIS::MouseButtonID id) override;
    bool mouseReleased(const OIS::MouseEvent& event, OIS::MouseButtonID id) override;
    /// Loads the scripts and resources of the locations set up from the resource file.
    bool onInitialized() override;
    /// Whether the window was closed or the process interrupted (Ctrl-C, which SDL turns into a close).
    bool closed() const { return m_closed; }
    /// Reads the village's appearance, motion, character, equipment and weapon-trail tables. False, with the reason in
    /// `why`, when one does not load.
    bool loadCharacterTables(std::string& why);

private:
    void pumpWindow();
    void savePicture();

    bool m_closed = false;
    int m_pictures = 0;
};

} // namespace village
