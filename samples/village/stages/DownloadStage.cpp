// Stage "download": a pedlar whose coat is not installed with the game comes to the village. It stands as its
// stand-in while the village's launcher, a program of its own, is asked for the coat; the launcher answers with the
// pedlar's package, which brings the coat with its material and cloth, and the pedlar stands where it stood as
// itself, staff in hand.
#include "StageKit.h"
#include "Tour.h"
#include "VillageHost.h"

#include <OrvelEngine/avatar/OvAvatar.h>
#include <OrvelEngine/avatar/OvAvatarAppearanceManager.h>
#include <OrvelEngine/avatar/OvAvatarLoader.h>
#include <OrvelEngine/character/OvCharacter.h>
#include <OrvelEngine/character/OvCharacterManager.h>
#include <OrvelEngine/launcher/OvAvatarLoaderDepends.h>
#include <OrvelEngine/scene/OvScene.h>

#include <rk/os/ChildProcess.h>
#include <rk/render/RkAvatar.h>
#include <rk/render/RkEntity.h>
#include <rk/render/RkRender.h>
#include <rk/terrain/OvTerrainSceneManager.h>

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreSubEntity.h>

#include <chrono>
#include <list>
#include <memory>
#include <thread>
#include <vector>

namespace village {

namespace {
using OrvelEngine::OvAvatarLoaderDepends;
using OrvelEngine::OvCharacter;
using OrvelEngine::OvCharacterManager;
using OrvelEngine::OvScene;

/// The launcher program beside the game, and the folder of the packages it hands out.
const char* const kLauncherProgram = "village_launcher";
const char* const kPackageFolder = "village_packages";
const char* const kLauncherLog = "log/launcher.log";
constexpr unsigned int kPedlarKind = 1101;
constexpr unsigned int kStandInKind = 1100;
constexpr unsigned int kPedlarId = 500;
constexpr unsigned int kStaffAppearance = 3101;
constexpr int kStaffChannel = 9;
constexpr unsigned int kIdleMotion = 1;
const char* const kCoatFile = "pedlar_coat.mdl";
const char* const kCoatMaterial = "Village/PedlarCloth";
/// Where the pedlar stands: at the edge of the village, on the ground.
constexpr float kSpotX = 262.0f;
constexpr float kSpotZ = 268.0f;
/// The frame of the picture of the stand-in; the launcher is asked only after it.
constexpr int kBeforeFrame = 2;
/// Frames drawn once the pedlar is back, and the most frames the stage waits for it.
constexpr int kSettleFrames = 20;
constexpr int kMaxWaitFrames = 3000;
constexpr int kLoadPasses = 2000;
constexpr std::chrono::seconds kLauncherExit{5};
/// The coat's stripes are yellow and red; the stand-in wears grey.
constexpr int kStripePixels = 12;
constexpr int kChestReach = 40;

bool isStripe(const std::uint8_t* p) {
    const bool yellow = p[0] > 110 && p[1] > 90 && p[2] < p[1] / 2;
    const bool red = p[0] > 100 && p[1] < p[0] / 3 && p[2] < p[0] / 3;
    return yellow || red;
}

class DownloadStage : public Stage {
public:
    const char* name() const override { return "download"; }
    int frames() const override { return m_backAt >= 0 ? m_backAt + kSettleFrames : kMaxWaitFrames; }

    bool enter(VillageHost& host, std::string& why) override {
        m_scene = openVillageScene(host, "village download", why);
        if (!m_scene)
            return false;
        m_camera = makeStageCamera(*m_scene, "download");
        m_render = std::make_unique<RkRender>(m_scene->getSceneMgr(), m_camera);
        lightScene(*m_scene->getSceneMgr(), "download sun", Ogre::ColourValue(0.6f, 0.6f, 0.6f),
                   Ogre::Vector3(-0.3f, -1.0f, -0.6f), Ogre::ColourValue(0.7f, 0.7f, 0.65f));
        if (!host.loadCharacterTables(why))
            return false;
        OvCharacterManager::getSingleton().setScene(m_scene.get());
        m_launcher =
            rk::os::ChildProcess::startInWorkingDirectory(kLauncherProgram, {kPackageFolder}, &why, kLauncherLog);
        if (!m_launcher)
            return false;
        return placePedlar(why);
    }

    void update(float step) override {
        ++m_frame;
        if (m_frame == kBeforeFrame)
            requestPicture("download-before");
        if (m_frame > kBeforeFrame)
            askTheLauncher();
        OrvelEngine::OvAvatarLoader::getSingleton().update();
        m_scene->advanceAnimationTime(step);
        OvCharacterManager& characters = OvCharacterManager::getSingleton();
        characters.updateFrame(step);
        characters.checkEvent(step);
        m_render->SetRolePosition(m_pedlar->getPosition());
        m_render->Update(step);
    }

    void pictureTaken(const std::string&, const Picture& picture) override {
        m_standInShown = m_pedlar->getDescId() == kStandInKind && m_pedlar->getAvatar()->getInMiniRes() &&
                         m_pedlar->getPosition().positionEquals(m_spot) && stripesAtChest(picture) == 0;
    }

    bool check(const Picture& picture, std::string& why) override {
        if (!m_standInShown) {
            why = "before the download the pedlar did not stand as its grey stand-in";
            return false;
        }
        OrvelEngine::OvAvatar* avatar = m_pedlar->getAvatar();
        if (m_backAt < 0 || m_pedlar->getDescId() != kPedlarKind || !avatar || avatar->getInMiniRes()) {
            why = "the pedlar did not come back as itself (see log/launcher.log and log/engine.log)";
            return false;
        }
        if (m_back.size() != 1 || m_back.front() != m_pedlar || !m_pedlar->getPosition().positionEquals(m_spot)) {
            why = "the pedlar did not come back where it stood";
            return false;
        }
        RkAvatar* model = avatar->getOgreAvatar()->getRkAvatar();
        const auto coat = model->getSkinEntityMap().find(0);
        if (coat == model->getSkinEntityMap().end() || coat->second->getFileName() != kCoatFile ||
            coat->second->getOgreEntity()->getSubEntity(0)->getMaterialName().rfind(kCoatMaterial, 0) != 0 ||
            model->getDecorationEntityMap().count(kStaffChannel) == 0) {
            why = "the pedlar is not dressed in the downloaded coat and does not carry its staff";
            return false;
        }
        if (stripesAtChest(picture) < kStripePixels) {
            why = "the coat's stripes from the package are not seen where the pedlar stands";
            return false;
        }
        return true;
    }

    void leave(VillageHost&) override {
        // The launcher ends once the game needs nothing more.
        OvAvatarLoaderDepends::getSingleton().sendResourcesOver();
        if (m_launcher)
            m_launcher->waitForExit(kLauncherExit);
        closeCharacterScene(m_scene, m_render);
    }

private:
    /// Makes the pedlar with its staff and checks its files as a host does: the coat is missing, so it goes onto
    /// its stand-in.
    bool placePedlar(std::string& why) {
        OrvelEngine::OvAvatarAppearance staff;
        OrvelEngine::OvAvatarAppearanceManager::getSingleton().queryAppearance("villager", kStaffAppearance, staff);
        m_pedlar = OvCharacterManager::getSingleton().createChar(kPedlarId, kPedlarKind, nullptr, &staff);
        if (!m_pedlar) {
            why = "the pedlar was not made";
            return false;
        }
        m_pedlar->setPosition(Ogre::Vector3(kSpotX, m_scene->getTerrainHeight(kSpotX, kSpotZ, false), kSpotZ), true);
        m_spot = m_pedlar->getPosition();
        m_camera->setPosition(m_spot + Ogre::Vector3(0.0f, 1.6f, 5.0f));
        m_camera->lookAt(m_spot + Ogre::Vector3(0.0f, 1.0f, 0.0f));
        m_pedlar->faceTo(m_camera->getPosition(), /*immediate=*/true);

        OrvelEngine::OvAvatar* avatar = m_pedlar->getAvatar();
        std::list<OrvelEngine::OvAvatarResource> files;
        avatar->getAppearance().getResources(files);
        bool present = true;
        for (const auto& file : files)
            present = OvAvatarLoaderDepends::getSingleton().CheckResource(file.name, avatar->getAvatarCountID(),
                                                                          avatar->getAppearance()) &&
                      present;
        if (present) {
            why = "the pedlar's coat is installed: there is nothing to download";
            return false;
        }
        std::vector<OvCharacter*> switched;
        OvAvatarLoaderDepends::getSingleton().updateMiniAvatar(switched);
        if (switched.size() != 1 || m_pedlar->getDescId() != kStandInKind) {
            why = "the pedlar did not go onto its stand-in";
            return false;
        }
        if (!waitLoaded()) {
            why = "the stand-in's files did not load";
            return false;
        }
        m_pedlar->setMotion(kIdleMotion, /*loop=*/true, false, false, false);
        return true;
    }

    bool waitLoaded() {
        for (int pass = 0; pass < kLoadPasses; ++pass) {
            OrvelEngine::OvAvatarLoader::getSingleton().update();
            if (m_pedlar->getAvatar() && m_pedlar->getAvatar()->isLoaded())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    /// The front end's part of a host frame: hear the launcher, ask it for what is missing, take what came.
    void askTheLauncher() {
        OvAvatarLoaderDepends& depends = OvAvatarLoaderDepends::getSingleton();
        depends.eventListen();
        std::vector<OvCharacter*> switched;
        depends.updateMiniAvatar(switched);
        depends.sendListToLauncher();
        depends.changeBackToClientAvatar(m_back);
        if (m_backAt < 0 && !m_back.empty() && m_pedlar->getAvatar() && m_pedlar->getAvatar()->isLoaded()) {
            m_backAt = m_frame;
            m_pedlar->setMotion(kIdleMotion, /*loop=*/true, false, false, false);
        }
    }

    /// Pixels of the coat's stripes around the pedlar's chest.
    int stripesAtChest(const Picture& picture) const {
        return countPixelsNear(picture, *m_camera, m_spot + Ogre::Vector3(0, 1.1f, 0), kChestReach, isStripe);
    }

    std::unique_ptr<OvScene> m_scene;
    std::unique_ptr<RkRender> m_render;
    std::unique_ptr<rk::os::ChildProcess> m_launcher;
    Ogre::Camera* m_camera = nullptr;
    OvCharacter* m_pedlar = nullptr;
    Ogre::Vector3 m_spot = Ogre::Vector3::ZERO;
    std::vector<OvCharacter*> m_back;
    int m_frame = 0;
    int m_backAt = -1;
    bool m_standInShown = false;
};

const StageRegistration registration(/*order=*/40, [] { return std::unique_ptr<Stage>(new DownloadStage); });
} // namespace

} // namespace village
