#pragma once
// The engine with characters whose files are not all installed, a launcher on the engine's fixed port that the
// test drives by hand, and the packages that launcher hands out.

#include "EngineFixture.h"
#include "LauncherPeer.h"
#include "TestSupport.h"

#include <OrvelEngine/avatar/OvAvatarAppearance.h>
#include <OrvelEngine/character/OvCharacter.h>
#include <OrvelEngine/character/OvCharacterManager.h>
#include <OrvelEngine/launcher/AvatarLoaderSocket.h>
#include <OrvelEngine/launcher/OvAvatarLoaderDepends.h>
#include <OrvelEngine/scene/OvScene.h>

#include <rk/os/MessageBox.h>
#include <rk/render/RkRender.h>

#include <OgreVector.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class RkEntity;

namespace launchertest {

/// Character kinds. The hero's body and hat come in the package "hero.zip" with their material and texture; the
/// guard's body in "guard.zip"; the placeholder kind, which both name as their mini id, is installed.
inline constexpr unsigned int kHero = 2001;
inline constexpr unsigned int kGuard = 2003;
inline constexpr unsigned int kPlaceholder = 2002;
inline constexpr const char* kHeroBody = "hero_body.mdl";
inline constexpr const char* kHeroHat = "hero_hat.mdl";
inline constexpr const char* kGuardBody = "guard_body.mdl";
/// The material of the downloaded models, defined by a script in their package.
inline constexpr const char* kPackageMaterial = "Pkg/Red";
inline constexpr int kHatChannel = 1;
/// A dependence list, installed but not loaded: the guard's body needs its cape texture, which is missing, and the
/// placeholder's body, which is installed.
inline constexpr const char* kDependenceList = "depends.bin";

// Frame types of the launcher schema, written out on purpose.
inline constexpr unsigned kRequestFrame = 3, kResultFrame = 4, kQueryFrame = 7, kProgressFrame = 8, kNoticeFrame = 11,
                          kOverFrame = 12;

/// An LG_Download frame, encoded by hand.
std::string downloadResult(std::uint32_t code, std::uint32_t handle, const std::string& path,
                           const std::string& failed = "");
/// An LG_NotifyResourcesInfo frame, encoded by hand.
std::string resourcesNotice(std::uint32_t code, std::uint32_t level, const std::string& path,
                            const std::string& failed = "");

/// A download request as the launcher read it.
struct Request {
    std::uint32_t handle = 0;
    std::uint32_t level = 0;
    std::string fileList;
};

class FrontEndWorld : public rktest::EngineFixture {
public:
    /// Package path to the archive type it was opened as.
    static std::map<std::string, std::string> openedPackages;

protected:
    void SetUp() override;
    void TearDown() override;

    static OrvelEngine::OvAvatarLoaderDepends& depends() { return OrvelEngine::OvAvatarLoaderDepends::getSingleton(); }
    static OrvelEngine::OvCharacterManager& characters() { return OrvelEngine::OvCharacterManager::getSingleton(); }

    /// A character of the kind standing at `position`, checked file by file as a host does once it has made it.
    OrvelEngine::OvCharacter* place(unsigned int id, unsigned int kind, const Ogre::Vector3& position,
                                    const OrvelEngine::OvAvatarAppearance* extra = nullptr);
    /// CheckResource for every file of the character's appearance; true when all are present.
    bool check(OrvelEngine::OvCharacter* character);
    /// One host frame of the front end and the avatar loader, in the host's order.
    void hostFrame();
    /// Frames until the condition holds; false when it never does.
    bool framesUntil(const std::function<bool()>& condition);
    /// Frames until the front end's connection is taken.
    bool connect();
    /// The download requests the launcher has read, once `count` have arrived (fewer when they never do). Other
    /// frames are kept in `otherFrames`.
    std::vector<Request> requests(std::size_t count);
    /// Sends the bytes to the front end while its frames run.
    void answer(const std::string& bytes);
    /// Whether the character stands on its own kind, its look applied, out of the placeholder's list.
    static bool restored(OrvelEngine::OvCharacter* character, unsigned int kind);
    /// The renderer's entity of a skin channel of the character's avatar; null when there is none.
    static RkEntity* skinEntity(OrvelEngine::OvCharacter* character, int channel);
    std::size_t countMessages(const char* utf8Text) const;

    /// The path of a package in the launcher's download folder.
    std::string package(const std::string& name) const { return (downloads.path() / name).string(); }

    rktest::ScratchDir content;
    rktest::ScratchDir downloads;
    std::unique_ptr<LauncherPeer> launcher;
    std::string received; // bytes from the engine not yet cut into frames
    std::vector<ReadFrame> otherFrames;
    std::unique_ptr<OrvelEngine::OvScene> scene;
    std::unique_ptr<RkRender> render;
    std::vector<rk::os::Message> messages;
    std::vector<OrvelEngine::OvCharacter*> switched;
    std::vector<OrvelEngine::OvCharacter*> switchedBack;

private:
    void writeDependences();

    rk::os::MessagePresenter m_previousPresenter;
};

} // namespace launchertest
