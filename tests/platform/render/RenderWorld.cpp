/*
 * Sets up one Ogre world for the whole test program and gives tests ways to draw it, read its
 * pixels and search its log. The first call of get builds everything, and a global test
 * environment destroys it after the last test. Frames go through the renderer layer first and then
 * Ogre. Log lines arrive through the listener and pile up until a test takes them.
 */
#include "RenderWorld.h"

#include "TestSupport.h"

#include <rk/render/RkRender.h>

#include <OgreCamera.h>
#include <OgreImage.h>
#include <OgreLogManager.h>
#include <OgreRenderWindow.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreViewport.h>
#include <OgreWorkQueue.h>

#include <gtest/gtest.h>

namespace rktest {
namespace {

class WorldTearDown : public ::testing::Environment {
public:
    // Ends the world while the process is still fully alive, rather than among the static
    // destructors.
    void TearDown() override { world.reset(); }
    static inline std::unique_ptr<RenderWorld> world;
};

// Registered before the tests run, so that the world goes before the process ends.
[[maybe_unused]] ::testing::Environment* const kTearDown = ::testing::AddGlobalTestEnvironment(new WorldTearDown);

} // namespace

// Not guarded against two threads making the first call at once. The constructor is private, hence
// the plain new.
RenderWorld& RenderWorld::get() {
    if (!WorldTearDown::world)
        WorldTearDown::world.reset(new RenderWorld);
    return *WorldTearDown::world;
}

RenderWorld::RenderWorld() {
    keepGraphicsLibrariesLoaded();
    // The empty names keep Ogre from reading a plugin list or a saved configuration, so the
    // plugins are loaded by hand below.
    m_root = std::make_unique<Ogre::Root>("", "", (m_scratch.path() / "ogre.log").string());
    Ogre::LogManager::getSingleton().getDefaultLog()->setDebugOutputEnabled(false);
    Ogre::LogManager::getSingleton().getDefaultLog()->addListener(this);
    m_root->loadPlugin(std::string(RK_OGRE_PLUGIN_DIR) + "/RenderSystem_GL");
    m_root->loadPlugin(std::string(RK_OGRE_PLUGIN_DIR) + "/Codec_STBI");
    // Only the GL plugin has been loaded, so the first renderer is that one.
    m_root->setRenderSystem(m_root->getAvailableRenderers().front());
    // Ogre's worker threads write the log unlocked as they start; the tests need none.
    static_cast<Ogre::DefaultWorkQueueBase*>(m_root->getWorkQueue())->setWorkerThreadCount(0);
    // False: no window is made here, as the next line makes one of a fixed size.
    m_root->initialise(false);
    m_window = m_root->createRenderWindow("render test", kSide, kSide, false);
    keepGraphicsLibrariesLoaded();
    m_scene = m_root->createSceneManager();
    m_scene->setAmbientLight(Ogre::ColourValue::White);
    m_camera = m_scene->createCamera("test camera");
    m_camera->setNearClipDistance(0.1f);
    m_camera->setPosition(0, 1, 8);
    m_camera->lookAt(0, 1, 0);
    Ogre::Viewport* viewport = m_window->addViewport(m_camera);
    viewport->setBackgroundColour(Ogre::ColourValue::Black);
    // The window is square.
    m_camera->setAspectRatio(1.0f);
    Ogre::ResourceGroupManager::getSingleton().addResourceLocation(m_content.path().string(), "FileSystem",
                                                                   Ogre::RGN_DEFAULT);
    Ogre::ResourceGroupManager::getSingleton().initialiseAllResourceGroups();
    m_render = std::make_unique<RkRender>(m_scene, m_camera);
}

RenderWorld::~RenderWorld() {
    // The order matters. The renderer layer works on the scene, which belongs to the root, so it
    // goes first. The listener must leave the log before the root takes the log manager down with
    // it.
    m_render.reset();
    Ogre::LogManager::getSingleton().getDefaultLog()->removeListener(this);
    m_root.reset();
}

void RenderWorld::frame() {
    m_render->Update(0);
    m_root->renderOneFrame();
}

// Draws anew on each call, so reading two pixels costs two frames. Both coordinates must be below
// kSide.
Ogre::ColourValue RenderWorld::pixel(unsigned x, unsigned y) {
    frame();
    Ogre::Image image(Ogre::PF_BYTE_RGBA, kSide, kSide);
    m_window->copyContentsToMemory(image.getPixelBox(), image.getPixelBox());
    return image.getColourAt(x, y, 0);
}

std::string RenderWorld::snapshot(const std::string& name) {
    frame();
    const std::string path = name + ".png";
    m_window->writeContentsToFile(path);
    return path;
}

std::vector<std::string> RenderWorld::takeLog() {
    std::lock_guard lock(m_logMutex);
    std::vector<std::string> lines;
    // Swapping leaves m_log empty, so each line is handed out once.
    lines.swap(m_log);
    return lines;
}

bool RenderWorld::logged(const std::string& fragment) {
    // Takes the whole log even when the first line matches. A second question about the same lines
    // finds nothing; a test with several should call takeLog once and search the result.
    for (const std::string& line : takeLog()) {
        if (line.find(fragment) != std::string::npos)
            return true;
    }
    return false;
}

void RenderWorld::messageLogged(const Ogre::String& message, Ogre::LogMessageLevel, bool, const Ogre::String&, bool&) {
    // Ogre may log from another thread while a test takes the lines.
    std::lock_guard lock(m_logMutex);
    m_log.push_back(message);
}

} // namespace rktest
