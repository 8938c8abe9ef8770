/*
 * Gives tests fixture paths, throwaway folders, a windowless Ogre root and a record of log lines,
 * and pins graphics libraries in memory. OgreRootOnly logs into its own ScratchDir, then adds the
 * scene defaults from the fixture folder. LogLines listens on the default log, so it must be made
 * after that log and destroyed before it.
 */
#include "TestSupport.h"

#include <OgreLogManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>

#include <atomic>
#include <dlfcn.h>
#include <fstream>
#include <link.h>
#include <random>
#include <sstream>
#include <unistd.h>

namespace rktest {

namespace {

// RTLD_NOLOAD loads nothing new: it only marks an already loaded driver as not to be unloaded.
// Returning 0 lets the walk go on.
int pinDriDriver(dl_phdr_info* info, size_t, void*) {
    const std::string name = info->dlpi_name ? info->dlpi_name : "";
    if (name.find("_dri.so") != std::string::npos)
        dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}
} // namespace

// The static's lambda runs on the first call only, the driver walk on every call, so a call after
// the first window catches the driver.
void keepGraphicsLibrariesLoaded() {
    // The GL plug-in and Mesa's libraries keep some memory until they are unloaded, after which the leak checker
    // can no longer name them to suppress them: keep them loaded for the whole process.
    static const bool kept = [] {
        for (const char* library :
             {RK_OGRE_PLUGIN_DIR "/RenderSystem_GL.so", RK_OGRE_PLUGIN_DIR "/Plugin_ParticleFX.so",
              RK_OGRE_PLUGIN_DIR "/Codec_STBI.so", "libGLX_mesa.so.0"})
            dlopen(library, RTLD_NOW | RTLD_NODELETE);
        return true;
    }();
    (void)kept;
    // Mesa loads its driver with the first GL window.
    dl_iterate_phdr(pinDriDriver, nullptr);
}

std::string fixturePath(const std::string& relative) {
    return std::string(RK_TEST_DATA_DIR) + "/" + relative;
}

ScratchDir::ScratchDir() {
    static std::atomic<int> counter{0};
    std::random_device seed;
    m_path =
        std::filesystem::temp_directory_path() / ("rk-test-" + std::to_string(::getpid()) + "-" +
                                                  std::to_string(counter++) + "-" + std::to_string(seed() % 100000));
    std::filesystem::create_directories(m_path);
}

ScratchDir::~ScratchDir() {
    // With an error code, a failed removal doesn't throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::filesystem::path ScratchDir::write(const std::string& relative, const std::string& content) const {
    const std::filesystem::path file = m_path / relative;
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes with this statement, before the path is returned to a reader.
    std::ofstream(file, std::ios::binary) << content;
    return file;
}

std::string ScratchDir::read(const std::string& relative) const {
    std::ifstream in(m_path / relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void addSceneDefaults() {
    static const char* const kGroup = "RkTestDefaults";
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    // Ogre throws when a group is created twice, so a repeated call under the same root ends here.
    if (groups.resourceGroupExists(kGroup))
        return;
    groups.createResourceGroup(kGroup, /*inGlobalPool=*/false);
    groups.addResourceLocation(fixturePath("defaults"), "FileSystem", kGroup);
    groups.initialiseResourceGroup(kGroup);
}

// m_scratch is declared before m_root, so the folder exists before the log opens and outlives the
// root.
OgreRootOnly::OgreRootOnly() : m_root(std::make_unique<Ogre::Root>("", "", (m_scratch.path() / "ogre.log").string())) {
    addSceneDefaults();
}

OgreRootOnly::~OgreRootOnly() = default;

LogLines::LogLines() : m_log(Ogre::LogManager::getSingleton().getDefaultLog()) {
    m_log->addListener(this);
}

LogLines::~LogLines() {
    m_log->removeListener(this);
}

void LogLines::messageLogged(const Ogre::String& message, Ogre::LogMessageLevel, bool, const Ogre::String&, bool&) {
    lines.push_back(message);
}

// A line counts once, however often a text occurs in it: for {"a", "b"}, the lines "a b" and "a"
// give 1. An empty list matches every line.
int LogLines::countWith(std::initializer_list<std::string> texts) const {
    int count = 0;
    for (const Ogre::String& line : lines) {
        bool all = true;
        for (const std::string& text : texts)
            all = all && line.find(text) != Ogre::String::npos;
        count += all;
    }
    return count;
}

} // namespace rktest
