// Stage "download": a pedlar whose coat is not installed with the game comes to the village. It stands as its
// stand-in while the village's launcher, a program of its own, is asked for the coat; the launcher answers with the
// pedlar's package, which brings the coat with its material and cloth, and the pedlar stands where it stood as
// itself, staff in hand.
#include "StageKit.h"
#include "Tour.h"
#include "VillageHost.h"
#include "game/PedlarVisit.h"

#include <OrvelEngine/avatar/OvAvatar.h>
#include <OrvelEngine/avatar/OvAvatarLoader.h>
#include <OrvelEngine/character/OvCharacter.h>
#include <OrvelEngine/character/OvCharacterManager.h>
#include <OrvelEngine/scene/OvScene.h>

#include <rk/render/RkAvatar.h>
#include <rk/render/RkEntity.h>
#include <rk/render/RkRender.h>
#include <rk/terrain/OvTerrainSceneManager.h>

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreSubEntity.h>

#include <chrono>
#include <memory>
#include <vector>

namespace village {

namespace {
using OrvelEngine::OvCharacter;
using OrvelEngine::OvCharacterManager;
using OrvelEngine::OvScene;

constexpr unsigned int kPedlarKind = 1101;
constexpr unsigned int kStandInKind = 1100;
constexpr int kStaffChannel = 9;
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
/// How long the launcher may take to start and answer: it connects within a second or two.
constexpr std::chrono::seconds kAnswerWait{30};
/// The coat's cloth is striped yellow and red (seen from afar, or skinned, its stripes blend to orange); the
/// stand-in wears grey.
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
        m_deadline = std::chrono::steady_clock::now() + kAnswerWait;
        return placePedlar(why);
    }

    void update(float step) override {
        ++m_frame;
        if (m_backAt < 0 && !launcherRuns())
            m_backAt = m_frame; // nothing will come: the stage ends and its check says why
        if (m_frame == kBeforeFrame)
            requestPicture("download-before");
        if (m_frame > kBeforeFrame && m_visit->update())
            m_backAt = m_frame;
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
        if (m_launcherGone) {
            why = "the launcher ended before it answered (see log/launcher.log)";
            return false;
        }
        OrvelEngine::OvAvatar* avatar = m_pedlar->getAvatar();
        if (m_backAt < 0 || m_pedlar->getDescId() != kPedlarKind || !avatar || avatar->getInMiniRes()) {
            why = "the pedlar did not come back as itself (see log/launcher.log and log/engine.log)";
            return false;
        }
        const std::vector<OvCharacter*>& back = m_visit->back();
        if (back.size() != 1 || back.front() != m_pedlar || !m_pedlar->getPosition().positionEquals(m_spot)) {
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
        m_visit.reset();
        closeCharacterScene(m_scene, m_render);
    }

private:
    /// The pedlar comes with his staff: his coat is missing, so he stands as his stand-in, facing the camera.
    bool placePedlar(std::string& why) {
        const Ogre::Vector3 spot(kSpotX, m_scene->getTerrainHeight(kSpotX, kSpotZ, false), kSpotZ);
        m_camera->setPosition(spot + Ogre::Vector3(0.0f, 1.6f, 5.0f));
        m_camera->lookAt(spot + Ogre::Vector3(0.0f, 1.0f, 0.0f));
        if (!m_visit->call(*m_scene, spot, m_camera->getPosition(), why))
            return false;
        m_pedlar = m_visit->pedlar();
        m_spot = m_pedlar->getPosition();
        if (!m_visit->waiting()) {
            why = "the pedlar's coat is installed: there is nothing to download";
            return false;
        }
        if (m_pedlar->getDescId() != kStandInKind) {
            why = "the pedlar did not go onto its stand-in";
            return false;
        }
        return true;
    }

    /// False once the launcher has ended, or has not answered in time.
    bool launcherRuns() {
        if (m_visit->launcherGone() || std::chrono::steady_clock::now() > m_deadline)
            m_launcherGone = true;
        return !m_launcherGone;
    }

    /// Pixels of the coat's stripes around the pedlar's chest.
    int stripesAtChest(const Picture& picture) const {
        return countPixelsNear(picture, *m_camera, m_spot + Ogre::Vector3(0, 1.1f, 0), kChestReach, isStripe);
    }

    std::unique_ptr<OvScene> m_scene;
    std::unique_ptr<RkRender> m_render;
    std::unique_ptr<PedlarVisit> m_visit = std::make_unique<PedlarVisit>();
    Ogre::Camera* m_camera = nullptr;
    OvCharacter* m_pedlar = nullptr;
    Ogre::Vector3 m_spot = Ogre::Vector3::ZERO;
    int m_frame = 0;
    int m_backAt = -1;
    bool m_standInShown = false;
    bool m_launcherGone = false;
    std::chrono::steady_clock::time_point m_deadline;
};

const StageRegistration registration(/*order=*/40, [] { return std::unique_ptr<Stage>(new DownloadStage); });
} // namespace

} // namespace village
