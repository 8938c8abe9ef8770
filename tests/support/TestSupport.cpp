#include "TestSupport.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace rktest {

std::filesystem::path fixturePath(const std::string& name) {
    return std::filesystem::path(RK_TEST_DATA_DIR) / name;
}

ScratchDir::ScratchDir() {
    static std::atomic<int> counter{0};
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
        m_path = base / ("rktest-" + std::to_string(std::rand()) + "-" + std::to_string(counter++));
        if (std::filesystem::create_directory(m_path))
            return;
    }
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

OgreRootOnly::OgreRootOnly() {
    if (!Ogre::LogManager::getSingletonPtr()) {
        // A root makes a log of its own when none exists; this one is quiet and writes no file.
        m_logs = std::make_unique<Ogre::LogManager>();
        m_logs->createLog("", /*defaultLog=*/true, /*debuggerOutput=*/false, /*suppressFileOutput=*/true);
    }
    m_root = std::make_unique<Ogre::Root>("", "", "");
}

OgreRootOnly::~OgreRootOnly() {
    m_root.reset();
    m_logs.reset();
}

void writePluginList(const std::filesystem::path& file) {
    std::ofstream out(file);
    out << "PluginFolder=" << RK_OGRE_PLUGIN_DIR << "\n"
        << "Plugin=RenderSystem_GL\n"
        << "Plugin=Plugin_ParticleFX\n"
        << "Plugin=Codec_STBI\n";
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

int runCommand(const std::string& command) {
    return std::system(command.c_str());
}

} // namespace rktest
