#pragma once
// One Ogre root with the GL render system, a window, a scene and the renderer layer, shared
// by the tests of this executable, with a scratch folder of content as resource location.

#include "TestSupport.h"

#include <OgreColourValue.h>
#include <OgreLog.h>
#include <OgrePrerequisites.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class RkRender;

namespace rktest {

class RenderWorld : public Ogre::LogListener {
public:
    static constexpr unsigned kSide = 128;

    /// Made on first use, torn down at exit.
    static RenderWorld& get();
    ~RenderWorld() override;

    Ogre::Root& root() { return *m_root; }
    Ogre::SceneManager& scene() { return *m_scene; }
    Ogre::Camera& camera() { return *m_camera; }
    RkRender& render() { return *m_render; }
    const std::filesystem::path& content() const { return m_content.path(); }

    /// Draws one frame.
    void frame();
    /// Draws a frame and returns the colour at a pixel of the window.
    Ogre::ColourValue pixel(unsigned x, unsigned y);
    /// Draws a frame and writes the window to a PNG in the scratch folder; returns its path.
    std::string snapshot(const std::string& name);

    /// Log lines since the last call.
    std::vector<std::string> takeLog();
    bool logged(const std::string& fragment);

    void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel, bool, const Ogre::String&, bool&) override;

private:
    RenderWorld();

    ScratchDir m_scratch;
    ScratchDir m_content;
    std::unique_ptr<Ogre::Root> m_root;
    Ogre::RenderWindow* m_window = nullptr;
    Ogre::SceneManager* m_scene = nullptr;
    Ogre::Camera* m_camera = nullptr;
    std::unique_ptr<RkRender> m_render;
    std::mutex m_logMutex;
    std::vector<std::string> m_log;
};

} // namespace rktest
