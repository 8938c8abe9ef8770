#pragma once
// Small helpers shared by the tests.

#include <OrvelEngine/OvPrerequisites.h>

#include <OgreLogManager.h>
#include <OgreRoot.h>

#include <filesystem>
#include <memory>
#include <string>

namespace rktest {

/// A file or folder under the shared test data.
std::filesystem::path fixturePath(const std::string& name);

/// A fresh empty folder, removed with everything in it at destruction.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

/// An Ogre root without plug-ins or window, for tests that need Ogre's managers but draw nothing.
class OgreRootOnly {
public:
    OgreRootOnly();
    ~OgreRootOnly();
    OgreRootOnly(const OgreRootOnly&) = delete;
    OgreRootOnly& operator=(const OgreRootOnly&) = delete;

    Ogre::Root& root() { return *m_root; }

private:
    std::unique_ptr<Ogre::LogManager> m_logs;
    std::unique_ptr<Ogre::Root> m_root;
};

/// Writes an Ogre plug-in list naming the GL render system, particles and the PNG codec of the installed Ogre.
void writePluginList(const std::filesystem::path& file);

/// Runs a shell command and returns its exit status (used for xdotool).
int runCommand(const std::string& command);

} // namespace rktest
