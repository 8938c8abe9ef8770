#include "TestSupport.h"

#include <OgreRoot.h>

#include <atomic>
#include <fstream>
#include <random>
#include <sstream>
#include <unistd.h>

namespace rktest {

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
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::filesystem::path ScratchDir::write(const std::string& relative, const std::string& content) const {
    const std::filesystem::path file = m_path / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
    return file;
}

std::string ScratchDir::read(const std::string& relative) const {
    std::ifstream in(m_path / relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

OgreRootOnly::OgreRootOnly() : m_root(std::make_unique<Ogre::Root>("", "", (m_scratch.path() / "ogre.log").string())) {}

OgreRootOnly::~OgreRootOnly() = default;

} // namespace rktest
