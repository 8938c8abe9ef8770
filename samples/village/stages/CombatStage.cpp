// Stage "combat": on the shore of the village pond a villager swings a glowing staff that leaves a trail, and at
// each swing's blow the camera shakes and a bolt and then a lobbed ember fly to a villager walking past, bursting on
// it with a sound; a third villager stands in the water with rings spreading round it. The swing's trail, sound,
// hit, flash and camera shock all come from the motion-event file.
#include "StageKit.h"
#include "Tour.h"
#include "VillageHost.h"

#include <OrvelEngine/avatar/OvAvatar.h>
#include <OrvelEngine/avatar/OvAvatarLoader.h>
#include <OrvelEngine/character/OvCharacter.h>
#include <OrvelEngine/character/OvCharacterManager.h>
#include <OrvelEngine/effect/OvCharacterEffect.h>
#include <OrvelEngine/effect/OvEffectExSystem.h>
#include <OrvelEngine/effect/OvRiffle.h>
#include <OrvelEngine/effect/OvStripEffect.h>
#include <OrvelEngine/scene/OvScene.h>
#include <OrvelEngine/scene/camera/OvCameraShockManager.h>

#include <rk/render/CCameraShakeMgr.h>
#include <rk/render/RkRender.h>

#include <OgreCamera.h>
#include <OgreSceneNode.h>

#include <memory>
#include <vector>

namespace village {

namespace {
using OrvelEngine::OvCharacter;
using OrvelEngine::OvCharacterManager;
using OrvelEngine::OvEffectExSystem;
using OrvelEngine::OvScene;

constexpr int kStageFrames = 80;
constexpr unsigned int kFighterId = 1;
constexpr unsigned int kTargetId = 2;
constexpr unsigned int kWaderId = 3;
/// The fighter's kind has the swing's events in the motion-event file.
constexpr unsigned int kFighterKind = 1002;
constexpr unsigned int kTargetKind = 1004;
constexpr unsigned int kWaderKind = 1001;
constexpr unsigned int kIdleMotion = 1;
constexpr unsigned int kWalkMotion = 2;
constexpr unsigned int kSwingMotion = 10;
/// The glowing staff: an equipment with a trail between its grip and its tip.
constexpr unsigned int kGlowingStaff = 3102;
constexpr unsigned int kHandPart = 1;
/// Skill effects of the description table.
constexpr unsigned int kBolt = 2;
constexpr unsigned int kEmber = 3;
constexpr unsigned int kBurst = 4;
constexpr unsigned int kRippleMove = 6;
constexpr unsigned int kRippleStand = 7;
constexpr float kBoltSpeed = 10.0f;
constexpr float kEmberSpeed = 8.0f;
/// Frames of the stage at which the host casts.
constexpr int kBoltFrame = 36;
constexpr int kEmberFrame = 50;
/// A second picture while the bolt flies.
constexpr int kFlightPictureFrame = 44;

class CombatStage : public Stage, public OrvelEngine::OvEffectCallback, public OrvelEngine::OvRenderEngineNotifier {
public:
    const char* name() const override { return "combat"; }
    int frames() const override { return kStageFrames; }

    bool enter(VillageHost& host, std::string& why) override {
        m_scene = openVillageScene(host, "village combat", why);
        if (!m_scene)
            return false;
        m_camera = makeStageCamera(*m_scene, "combat");
        m_render = std::make_unique<RkRender>(m_scene->getSceneMgr(), m_camera);
        lightScene(*m_scene->getSceneMgr(), "combat sun", Ogre::ColourValue(0.5f, 0.5f, 0.52f),
                   Ogre::Vector3(-0.4f, -1.0f, -0.5f), Ogre::ColourValue(0.75f, 0.72f, 0.66f));
        if (!host.loadCharacterTables(why))
            return false;
        OvEffectExSystem& effects = OvEffectExSystem::getSingleton();
        if (!effects.GetEffectManager()) {
            why = "the effect library is not loaded";
            return false;
        }
        effects.SetScene(m_scene.get());
        if (!effects.LoadXMLFile("Efxs.xml") ||
            !OrvelEngine::OvCameraShockManager::getSingleton().loadXMLFile("Shocks.xml")) {
            why = "the effect or shock table did not load";
            return false;
        }
        effects.SetCallback(this);
        OvCharacterManager& characters = OvCharacterManager::getSingleton();
        characters.renderEngineNotifier = this;
        characters.setScene(m_scene.get());
        if (!findPond(why) || !makeVillagers(why))
            return false;
        const Ogre::Vector3 middle = (m_fighter->getPosition() + m_target->getPosition()) * 0.5f;
        m_camera->setPosition(middle + Ogre::Vector3(0.0f, 3.5f, 10.0f));
        m_camera->lookAt(middle + Ogre::Vector3(0.0f, 1.0f, 0.0f));
        return true;
    }

    void update(float step) override {
        ++m_frame;
        OrvelEngine::OvAvatarLoader::getSingleton().update();
        m_scene->advanceAnimationTime(step);
        OvCharacterManager& characters = OvCharacterManager::getSingleton();
        characters.updateFrame(step);
        characters.checkEvent(step);
        // The ribbon has no material of its own: the host gives it one.
        m_trailSeen = dressStaffTrails(*m_fighter) || m_trailSeen;
        // A PlayEffectEx event names no target, so the flying skill effects are the host's: it creates them with
        // the target character itself.
        OvEffectExSystem& effects = OvEffectExSystem::getSingleton();
        if (m_frame == kBoltFrame || m_frame == kEmberFrame) {
            const bool bolt = m_frame == kBoltFrame;
            OrvelEngine::OvCharacterEffect* shot = effects.CreateCharacterEffect(
                bolt ? kBolt : kEmber, m_fighter->getPosition(), m_target->getPosition(), false, m_fighter, m_target,
                false, bolt ? kBoltSpeed : kEmberSpeed, m_scene.get(), false);
            if (shot) {
                ++m_shots;
                if (m_lastSeenId == 0)
                    m_lastSeenId = shot->GetId() - 1;
            }
        }
        effects.Update(step);
        countFollowUps();
        m_ripple.Update(m_scene->getWaterHeight(m_wader->getPosition().x, m_wader->getPosition().z), m_rippleScale);
        if (m_frame == kFlightPictureFrame)
            requestPicture("combat-flight");
        m_shook = m_shook || (CCameraShakeMgr::Instance() && CCameraShakeMgr::Instance()->IsShaking());
        m_render->SetRolePosition(m_fighter->getPosition());
        m_render->Update(step);
    }

    bool check(const Picture& picture, std::string& why) override {
        if (!picture.looksDrawn()) {
            why = "the scene is not drawn: the picture is nearly uniform";
            return false;
        }
        if (!m_trailSeen) {
            why = "the swing left no trail";
            return false;
        }
        if (m_shots != 2 || m_hits != 2 || m_followUps < 2) {
            why = "the bolt and the ember did not both reach the target and burst (" + std::to_string(m_hits) + " of " +
                  std::to_string(m_shots) + " arrived, " + std::to_string(m_followUps) + " bursts)";
            return false;
        }
        if (!m_shook) {
            why = "the blow did not shake the camera";
            return false;
        }
        if (!m_ripple.GetStandEffect()) {
            why = "no rings spread round the villager in the water";
            return false;
        }
        return true;
    }

    void leave(VillageHost&) override { close(); }
    /// A stage whose enter failed is not left: it still takes its hooks back from the engine.
    ~CombatStage() override { close(); }

    // The effect callback.
    void onEffectHit(unsigned int srcObjId, unsigned int dstObjId, unsigned int) override {
        if (srcObjId == kFighterId && dstObjId == kTargetId)
            ++m_hits;
    }

    // The render-engine notifier: the host draws the fighter itself, so it says where its staff is.
    void notifyCharacter(OvCharacter*) override {}
    void getLinkPointWorldPos(const Ogre::String& name, OvCharacter* character, Ogre::Vector3& position) override {
        staffLinkPoint(*character, name, position);
    }
    void setCharacterLightPos(const Ogre::Vector3&) override {}

private:
    void close() {
        if (!m_scene)
            return;
        m_ripple.Destroy();
        OvEffectExSystem& effects = OvEffectExSystem::getSingleton();
        if (effects.GetCallback() == this)
            effects.SetCallback(nullptr);
        effects.SetScene(nullptr);
        OvCharacterManager& characters = OvCharacterManager::getSingleton();
        if (characters.renderEngineNotifier == this)
            characters.renderEngineNotifier = nullptr;
        closeCharacterScene(m_scene, m_render);
    }

    Ogre::Vector3 onGround(float x, float z) const {
        return Ogre::Vector3(x, m_scene->getTerrainHeight(x, z, /*exact=*/false), z);
    }

    /// The first point of the terrain, row by row, that lies half a unit under water with dry shore to its south.
    bool findPond(std::string& why) {
        constexpr float kStep = 4.0f;
        constexpr float kEnd = 512.0f;
        for (float z = kStep; z < kEnd; z += kStep)
            for (float x = kStep; x < kEnd; x += kStep) {
                const float water = m_scene->getWaterHeight(x, z);
                const float ground = m_scene->getTerrainHeight(x, z, false);
                if (ground > water - 0.4f || ground < water - 0.9f)
                    continue;
                const float shore = m_scene->getTerrainHeight(x, z + 6.0f, false);
                if (shore < water + 0.2f || m_scene->getTerrainHeight(x + 6.0f, z + 6.0f, false) < water + 0.2f)
                    continue;
                m_pond = Ogre::Vector3(x, ground, z);
                return true;
            }
        why = "the terrain has no shallow water by a shore";
        return false;
    }

    OvCharacter* makeVillager(unsigned int id, unsigned int kind, const Ogre::Vector3& at, std::string& why) {
        OvCharacter* villager = OvCharacterManager::getSingleton().createChar(id, kind);
        if (!villager) {
            why = "a villager of kind " + std::to_string(kind) + " was not made";
            return nullptr;
        }
        villager->setPosition(at, /*stop=*/true);
        return villager;
    }

    bool makeVillagers(std::string& why) {
        m_fighter = makeVillager(kFighterId, kFighterKind, onGround(m_pond.x - 3.0f, m_pond.z + 6.0f), why);
        m_target = makeVillager(kTargetId, kTargetKind, onGround(m_pond.x + 2.0f, m_pond.z + 6.5f), why);
        m_wader = makeVillager(kWaderId, kWaderKind, m_pond, why);
        if (!m_fighter || !m_target || !m_wader)
            return false;
        if (!waitUntilLoaded({m_fighter, m_target, m_wader})) {
            why = "the villagers' files did not load";
            return false;
        }
        // The host draws the fighter: its trails then follow the link points the host gives.
        m_fighter->getAvatar()->externalRender = true;
        m_fighter->addEquip(kGlowingStaff, kHandPart, /*apply=*/true);
        if (m_fighter->getSlashes().empty()) {
            why = "the glowing staff has no trail";
            return false;
        }
        m_fighter->faceTo(m_target->getPosition(), /*immediate=*/true);
        m_fighter->setMotion(kSwingMotion, /*loop=*/true, false, false, false);
        m_target->setMotion(kWalkMotion, /*loop=*/true, false, false, false);
        m_target->setMoveSpeed(0.8f);
        m_target->moveTo(onGround(m_pond.x + 4.0f, m_pond.z + 6.5f), false);
        m_wader->setMotion(kIdleMotion, /*loop=*/true, false, false, false);
        m_wader->faceTo(m_fighter->getPosition(), /*immediate=*/true);
        // Rings round the wader: the move effect while it splashes, the stand effect once it stands.
        // The ripple sets its effect's height itself, so it hangs on a node at the water's foot, not on the
        // wader's own node, which already stands at the ground's height.
        Ogre::SceneNode* rings = m_scene->getRootNode()->createChildSceneNode(
            Ogre::Vector3(m_wader->getPosition().x, 0.0f, m_wader->getPosition().z));
        m_ripple.Init(rings, kRippleMove, kRippleStand);
        m_ripple.SetEnable(true);
        m_ripple.SetSlpashing(true);
        m_ripple.SetSlpashing(false);
        return true;
    }

    /// Bursts begun by an arrival: skill effects of the burst description, each counted once.
    void countFollowUps() {
        OvEffectExSystem& effects = OvEffectExSystem::getSingleton();
        for (unsigned int id = m_lastSeenId + 1; id < m_lastSeenId + 16; ++id) {
            const OrvelEngine::OvCharacterEffect* effect = effects.GetCharacterEffect(id);
            if (!effect)
                continue;
            m_lastSeenId = id;
            if (effect->GetDesc() && effect->GetDesc()->Id == kBurst)
                ++m_followUps;
        }
    }

    std::unique_ptr<OvScene> m_scene;
    std::unique_ptr<RkRender> m_render;
    Ogre::Camera* m_camera = nullptr;
    OvCharacter* m_fighter = nullptr;
    OvCharacter* m_target = nullptr;
    OvCharacter* m_wader = nullptr;
    Ogre::Vector3 m_pond = Ogre::Vector3::ZERO;
    OrvelEngine::OvRiffle m_ripple;
    Ogre::Vector3 m_rippleScale = Ogre::Vector3::UNIT_SCALE;
    int m_frame = 0;
    int m_shots = 0;
    int m_hits = 0;
    int m_followUps = 0;
    unsigned int m_lastSeenId = 0;
    bool m_trailSeen = false;
    bool m_shook = false;
};

const StageRegistration registration(/*order=*/70, [] { return std::unique_ptr<Stage>(new CombatStage); });
} // namespace

} // namespace village
