#include "PedlarVisit.h"

#include "stages/StageKit.h"

#include <OrvelEngine/avatar/OvAvatar.h>
#include <OrvelEngine/avatar/OvAvatarAppearanceManager.h>
#include <OrvelEngine/character/OvCharacter.h>
#include <OrvelEngine/character/OvCharacterManager.h>
#include <OrvelEngine/launcher/OvAvatarLoaderDepends.h>
#include <OrvelEngine/scene/OvScene.h>

#include <rk/os/ChildProcess.h>

#include <chrono>
#include <list>

namespace village {

namespace {
using OrvelEngine::OvAvatarLoaderDepends;
using OrvelEngine::OvCharacter;

/// The launcher program beside the game, and the folder of the packages it hands out.
const char* const kLauncherProgram = "village_launcher";
const char* const kPackageFolder = "village_packages";
const char* const kLauncherLog = "log/launcher.log";
constexpr unsigned int kPedlarId = 500;
constexpr unsigned int kPedlarKind = 1101;
constexpr unsigned int kStaffAppearance = 3101;
constexpr unsigned int kIdleMotion = 1;
constexpr std::chrono::seconds kLauncherExit{5};
} // namespace

PedlarVisit::PedlarVisit() = default;

PedlarVisit::~PedlarVisit() {
    // Without a missing file no launcher was started and there is nobody to tell. Otherwise the
    // message goes first, since the wait, five seconds at most, is for the exit it brings about.
    if (!m_launcher)
        return;
    OvAvatarLoaderDepends::getSingleton().sendResourcesOver();
    m_launcher->waitForExit(kLauncherExit);
}

bool PedlarVisit::call(OrvelEngine::OvScene& scene, const Ogre::Vector3& spot, const Ogre::Vector3& towards,
                       std::string& why) {
    // He is made once; later calls just move and turn him. The height in spot is ignored, as the
    // terrain gives it.
    if (!m_pedlar && !makePedlar(why))
        return false;
    m_pedlar->setPosition(Ogre::Vector3(spot.x, scene.getTerrainHeight(spot.x, spot.z, false), spot.z), true);
    m_pedlar->faceTo(towards, /*immediate=*/true);
    return true;
}

/// Makes him with his staff and checks his files as a host does: when his coat is missing he goes onto his stand-in
/// and the launcher is started to fetch it.
bool PedlarVisit::makePedlar(std::string& why) {
    OrvelEngine::OvAvatarAppearance staff;
    OrvelEngine::OvAvatarAppearanceManager::getSingleton().queryAppearance("villager", kStaffAppearance, staff);
    m_pedlar = OrvelEngine::OvCharacterManager::getSingleton().createChar(kPedlarId, kPedlarKind, nullptr, &staff);
    if (!m_pedlar) {
        why = "the pedlar was not made";
        return false;
    }
    OrvelEngine::OvAvatar* avatar = m_pedlar->getAvatar();
    std::list<OrvelEngine::OvAvatarResource> files;
    avatar->getAppearance().getResources(files);
    bool present = true;
    // CheckResource stands before && so that it still runs for the files after a missing one; the
    // other way round, the first miss would skip the rest.
    for (const auto& file : files)
        present = OvAvatarLoaderDepends::getSingleton().CheckResource(file.name, avatar->getAvatarCountID(),
                                                                      avatar->getAppearance()) &&
                  present;
    if (!present) {
        std::vector<OvCharacter*> switched;
        OvAvatarLoaderDepends::getSingleton().updateMiniAvatar(switched);
        m_launcher =
            rk::os::ChildProcess::startInWorkingDirectory(kLauncherProgram, {kPackageFolder}, &why, kLauncherLog);
        if (!m_launcher)
            return false;
    }
    // With nothing missing he counts as arrived from the start, and update() returns early.
    m_arrived = present;
    if (!waitUntilLoaded({m_pedlar})) {
        why = "the pedlar's files did not load";
        return false;
    }
    m_pedlar->setMotion(kIdleMotion, /*loop=*/true, false, false, false);
    return true;
}

bool PedlarVisit::waiting() const {
    return m_pedlar && !m_arrived;
}

bool PedlarVisit::launcherGone() {
    // A wait of zero asks without blocking, so this can be called in a frame.
    return m_launcher && m_launcher->waitForExit(std::chrono::milliseconds(0));
}

bool PedlarVisit::update() {
    if (!waiting())
        return false;
    OvAvatarLoaderDepends& depends = OvAvatarLoaderDepends::getSingleton();
    depends.eventListen();
    std::vector<OvCharacter*> switched;
    depends.updateMiniAvatar(switched);
    depends.sendListToLauncher();
    depends.changeBackToClientAvatar(m_back);
    // m_back keeps its entries between frames, so if he is switched back before his model has
    // loaded, later frames wait just for the model.
    if (m_back.empty() || !m_pedlar->getAvatar() || !m_pedlar->getAvatar()->isLoaded())
        return false;
    m_arrived = true;
    m_pedlar->setMotion(kIdleMotion, /*loop=*/true, false, false, false);
    return true;
}

} // namespace village
