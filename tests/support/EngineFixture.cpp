/*
 * Starts an engine application in a host window for tests and lets them run it for a limited
 * number of frames. `TestHost` feeds window events and input into the engine at each frame start,
 * records what comes back through its callbacks, and ends the loop at a frame's end.
 * `EngineFixture` and `StartedHost` each build the pair of window and host; the window must exist
 * first, since the host is given its handle.
 */
#include "EngineFixture.h"

#include <OrvelEngine/shell/OvRenderDevice.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace rktest {

void writePluginList(const std::filesystem::path& file) {
    // Tests of one folder run side by side: each writes a file of its own and moves it into place whole, so that
    // none reads the list half written.
    std::filesystem::path own = file;
    own += "." + std::to_string(::getpid());
    {
        std::ofstream out(own);
        out << "PluginFolder=" << RK_OGRE_PLUGIN_DIR << "\n"
            << "Plugin=RenderSystem_GL\n"
            << "Plugin=Plugin_ParticleFX\n"
            << "Plugin=Codec_STBI\n";
        if (!out)
            throw std::runtime_error("cannot write " + own.string());
    }
    // The block above has closed the stream, so the whole text is in the file; a rename within one
    // folder then replaces the old list in one step.
    std::filesystem::rename(own, file);
}

int runCommand(const std::string& command) {
    return std::system(command.c_str());
}

// Returns the frames really run: of 300 asked for, a `done` that first holds after frame 12 leaves
// 288 and gives 12. The condition is tested at a frame's end, so even a count of 0 lets one frame
// run.
int TestHost::runFrames(int frames, std::function<bool()> done) {
    m_framesLeft = frames;
    m_done = std::move(done);
    run();
    return frames - m_framesLeft;
}

bool TestHost::onFrameStarted(float) {
    if (m_window) {
        const HostWindow::Events events = m_window->pump();
        // The render window is a child of the host window and does not follow its size by itself.
        if (events.resized)
            getRenderDevice()->resetWindowSize(events.width, events.height);
        if (events.closeRequested)
            getRenderDevice()->quit();
    }
    // Follows the window's events, so a resize is handled before the input of the same frame.
    getInputDevice()->capture(holdMouseButtons);
    return true;
}

bool TestHost::onFrameEnded(float) {
    --m_framesLeft;
    if (m_framesLeft <= 0 || (m_done && m_done()))
        getRenderDevice()->quit();
    // The loop ends through `quit`, not through this result.
    return true;
}

void TestHost::onWindowResized(unsigned int width, unsigned int height, unsigned int colourDepth, int left, int top) {
    resizes.emplace_back(width, height);
    // The host only listens in; the base class still gets the call.
    OvApplication::onWindowResized(width, height, colourDepth, left, top);
}

bool TestHost::keyPressed(const OIS::KeyEvent& event) {
    keysPressed.push_back(event.key);
    return true;
}

bool TestHost::mouseMoved(const OIS::MouseEvent&) {
    ++mouseMoves;
    return true;
}

bool TestHost::mousePressed(const OIS::MouseEvent&, OIS::MouseButtonID id) {
    buttonsPressed.push_back(id);
    return true;
}

bool TestHost::mouseReleased(const OIS::MouseEvent&, OIS::MouseButtonID id) {
    buttonsReleased.push_back(id);
    return true;
}

void TestHost::setupResources(const OrvelEngine::String& resourceFile) {
    resourceFiles.push_back(resourceFile);
    OvApplication::setupResources(resourceFile);
}

void EngineFixture::SetUp() {
    keepGraphicsLibrariesLoaded();
    writePluginList("plugins.cfg");
}

void EngineFixture::TearDown() {
    // The host holds a pointer to the window and draws into a child of it, so it goes first.
    host.reset();
    window.reset();
}

StartedHost::StartedHost(int side, const char* title) {
    keepGraphicsLibrariesLoaded();
    writePluginList("plugins.cfg");
    window = std::make_unique<HostWindow>(side, side, title);
    host = std::make_unique<TestHost>(window.get());
    OrvelEngine::OvApplication::AppConfig config;
    OrvelEngine::OvRenderDevice::DisplayMode mode{side, side, 32, false, 60, 0};
    host->initialize(mode, title, "", window->handle(), 0, config);
    // Every scene reads a weather file.
    addSceneDefaults();
    keepGraphicsLibrariesLoaded();
}

bool EngineFixture::startEngine(const OrvelEngine::String& resourceFile) {
    window = std::make_unique<HostWindow>(kWindowWidth, kWindowHeight, "engine test");
    host = std::make_unique<TestHost>(window.get());
    OrvelEngine::OvApplication::AppConfig config;
    const bool started = host->initialize(mode, "engine test", resourceFile, window->handle(), 0, config);
    keepGraphicsLibrariesLoaded();
    if (started)
        addSceneDefaults();
    return started;
}

std::string EngineFixture::renderWindowId() const {
    // xdotool accepts window ids as decimal numbers; the host must have been started for there to
    // be one.
    return std::to_string(host->getRenderDevice()->getWindowHandle());
}

} // namespace rktest
