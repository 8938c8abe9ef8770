#pragma once
// Small helpers every test may use.

#include <OgreLog.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace Ogre {
class Root;
}

namespace rktest {

/// Path of a file under tests/fixtures.
std::string fixturePath(const std::string& relative);

/// Keeps the graphics libraries in memory until the process ends, so that the leak checker can name their memory.
/// Call it before the first render window and again once one exists.
void keepGraphicsLibrariesLoaded();

/// A fresh folder under the system's temporary folder, removed with everything in it on destruction.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    /// Writes a file below the folder (creating sub-folders) and returns its path.
    std::filesystem::path write(const std::string& relative, const std::string& content) const;
    /// The whole content of a file below the folder, empty when it cannot be read.
    std::string read(const std::string& relative) const;

private:
    std::filesystem::path m_path;
};

/// Adds the files every scene needs (an empty "weather.xml") to the resource groups, in a group of their own whose
/// name sorts after "General", so that a test's own file of a name is found first. Needs an Ogre root.
void addSceneDefaults();

/// An Ogre root without plug-ins or window, for tests of resources, logs and maths.
/// Its log goes to a scratch folder. One at a time per process.
class OgreRootOnly {
public:
    OgreRootOnly();
    ~OgreRootOnly();
    OgreRootOnly(const OgreRootOnly&) = delete;
    OgreRootOnly& operator=(const OgreRootOnly&) = delete;

    Ogre::Root& root() { return *m_root; }
    const ScratchDir& scratch() const { return m_scratch; }

private:
    ScratchDir m_scratch;
    std::unique_ptr<Ogre::Root> m_root;
};

/// Collects the lines written to Ogre's default log while it lives. Needs a log manager with a default log.
class LogLines : public Ogre::LogListener {
public:
    LogLines();
    ~LogLines() override;
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel level, bool maskDebug,
                       const Ogre::String& logName, bool& skipThisMessage) override;
    /// How many lines hold every one of the texts.
    int countWith(std::initializer_list<std::string> texts) const;

    std::vector<Ogre::String> lines;

private:
    Ogre::Log* m_log;
};

} // namespace rktest
