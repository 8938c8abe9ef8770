// Stage "characters": a crowd of villagers made from the character tables walks over the hill east of the village,
// each facing where it goes; one of them puts on a coat and takes a staff; the player walks where the keys say.
// Played live, this is what the village window shows.
#include "StageKit.h"
#include "Tour.h"
#include "VillageHost.h"

#include <OrvelEngine/avatar/OgreAvatar.h>
#include <OrvelEngine/avatar/OvAvatar.h>
#include <OrvelEngine/avatar/OvAvatarAppearanceManager.h>
#include <OrvelEngine/avatar/OvAvatarLoader.h>
#include <OrvelEngine/character/OvCharacter.h>
#include <OrvelEngine/character/OvCharacterManager.h>
#include <OrvelEngine/character/OvCharacterMotionManager.h>
#include <OrvelEngine/scene/OvScene.h>

#include <rk/render/RkAvatar.h>
#include <rk/render/RkRender.h>
#include <rk/terrain/OvTerrainSceneManager.h>

#include <OgreCamera.h>
#include <OgreLight.h>
#include <OgreSceneNode.h>
#include <OgreViewport.h>

#include <OISKeyboard.h>

#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace village {

namespace {
using OrvelEngine::OvCharacter;
using OrvelEngine::OvCharacterManager;
using OrvelEngine::OvScene;

constexpr int kStageFrames = 60;
/// Where the crowd walks: the foot of the hills north of the village, rising to the north, in world units.
const Ogre::Vector3 kCrowdCentre(250.0f, 0.0f, 120.0f);
constexpr float kCrowdRadius = 13.0f;
constexpr int kCrowdSize = 14;
/// Character kinds of the villagers in the Characters table, and their motions.
constexpr std::array<unsigned int, 5> kVillagerKinds{1001, 1002, 1003, 1004, 1005};
constexpr unsigned int kIdleMotion = 1;
constexpr unsigned int kWalkMotion = 2;
constexpr unsigned int kTalkMotion = 3;
/// The player and the villager who dresses up, by character id; the crowd follows.
constexpr unsigned int kPlayerId = 1;
constexpr unsigned int kDresserId = 2;
constexpr unsigned int kFirstWalkerId = 10;
constexpr unsigned int kPlayerKind = 1002;
constexpr unsigned int kDresserKind = 1004;
/// The dresser's coat (an appearance) and staff (an equipment), and the part that carries the staff.
constexpr int kCoatAppearance = 6;
constexpr unsigned int kStaff = 3101;
constexpr unsigned int kHandPart = 1;
constexpr int kDressFrame = 10;
/// Each frame a held key sends the player this far ahead, so that it keeps walking until the key is let go.
constexpr float kSteerReach = 1.0f;
/// How long the villagers' files may take to load before the stage gives up.
constexpr int kLoadPasses = 2000;
/// A walker counts as facing its way when its front is within about 25 degrees of it.
constexpr float kMinFacing = 0.9f;
/// A walking leg bends at least this much away from the binding pose.
constexpr float kMinLegBend = 5.0f;
/// The legs' bones, whose bend shows that the walk poses the figure.
constexpr std::array<const char*, 4> kLegBones{"Bip01 L Thigh", "Bip01 R Thigh", "Bip01 L Calf", "Bip01 R Calf"};

/// A small deterministic sequence, so that every tour walks the same crowd.
class Dice {
public:
    float next() {
        m_state = m_state * 1664525u + 1013904223u;
        return static_cast<float>(m_state >> 8) / static_cast<float>(1u << 24);
    }

private:
    std::uint32_t m_state = 20240607u;
};

/// Which way the player is steered: x and z of the world, each -1, 0 or 1.
struct Steering {
    int x = 0;
    int z = 0;
    bool any() const { return x != 0 || z != 0; }
};

class CharacterStage : public Stage {
public:
    const char* name() const override { return "characters"; }
    int frames() const override { return kStageFrames; }

    bool enter(VillageHost& host, std::string& why) override {
        m_scene = openVillageScene(host, "village characters", why);
        if (!m_scene)
            return false;
        m_camera = makeStageCamera(*m_scene, "characters");
        m_render = std::make_unique<RkRender>(m_scene->getSceneMgr(), m_camera);
        lightScene(*m_scene->getSceneMgr(), "characters sun", Ogre::ColourValue(0.55f, 0.55f, 0.55f),
                   Ogre::Vector3(-0.4f, -1.0f, -0.5f), Ogre::ColourValue(0.75f, 0.72f, 0.66f));
        if (!host.loadCharacterTables(why))
            return false;
        OvCharacterManager::getSingleton().setScene(m_scene.get());
        if (!makeVillagers(why))
            return false;
        placeCamera();
        return true;
    }

    void steer(OIS::Keyboard& keyboard) override {
        m_steering = Steering{};
        if (keyboard.isKeyDown(OIS::KC_W) || keyboard.isKeyDown(OIS::KC_UP))
            m_steering.z -= 1;
        if (keyboard.isKeyDown(OIS::KC_S) || keyboard.isKeyDown(OIS::KC_DOWN))
            m_steering.z += 1;
        if (keyboard.isKeyDown(OIS::KC_A) || keyboard.isKeyDown(OIS::KC_LEFT))
            m_steering.x -= 1;
        if (keyboard.isKeyDown(OIS::KC_D) || keyboard.isKeyDown(OIS::KC_RIGHT))
            m_steering.x += 1;
        m_live = true;
    }

    void update(float step) override {
        if (!m_live)
            m_steering = scriptedKeys();
        steerPlayer();
        if (++m_frame == kDressFrame)
            dressUp();
        OrvelEngine::OvAvatarLoader::getSingleton().update();
        m_scene->advanceAnimationTime(step);
        OvCharacterManager& characters = OvCharacterManager::getSingleton();
        characters.updateFrame(step);
        characters.checkEvent(step);
        for (OvCharacter* walker : m_walkers)
            if (walker->isArrived())
                walkOn(*walker);
        characters.sortAvatarByPos();
        if (m_live)
            followPlayer();
        m_render->SetRolePosition(m_player->getPosition());
        m_render->Update(step);
    }

    bool check(const Picture& picture, std::string& why) override {
        if (!picture.looksDrawn()) {
            why = "the scene is not drawn: the picture is nearly uniform";
            return false;
        }
        for (OvCharacter* walker : m_walkers)
            if (!checkWalker(*walker, why))
                return false;
        if (!checkDresser(picture, why))
            return false;
        if (m_player->getPosition().distance(m_playerStart) < 1.0f) {
            why = "the player did not walk with the keys";
            return false;
        }
        return true;
    }

    void leave(VillageHost&) override { closeCharacterScene(m_scene, m_render); }

private:
    Ogre::Vector3 onGround(float x, float z) const {
        return Ogre::Vector3(x, m_scene->getTerrainHeight(x, z, /*exact=*/false), z);
    }

    Ogre::Vector3 pointInCrowd() {
        const float angle = m_dice.next() * Ogre::Math::TWO_PI;
        const float reach = kCrowdRadius * std::sqrt(m_dice.next());
        return onGround(kCrowdCentre.x + reach * std::cos(angle), kCrowdCentre.z + reach * std::sin(angle));
    }

    OvCharacter* makeVillager(unsigned int id, unsigned int kind, const Ogre::Vector3& at, std::string& why) {
        OvCharacter* villager = OvCharacterManager::getSingleton().createChar(id, kind);
        if (!villager) {
            why = "a villager of kind " + std::to_string(kind) + " was not made";
            return nullptr;
        }
        villager->setPosition(at, /*stop=*/true);
        m_everyone.push_back(villager);
        return villager;
    }

    bool makeVillagers(std::string& why) {
        m_playerStart = onGround(kCrowdCentre.x - 4.0f, kCrowdCentre.z + 9.0f);
        m_player = makeVillager(kPlayerId, kPlayerKind, m_playerStart, why);
        m_dresser =
            makeVillager(kDresserId, kDresserKind, onGround(kCrowdCentre.x + 3.0f, kCrowdCentre.z + 10.0f), why);
        if (!m_player || !m_dresser)
            return false;
        for (int i = 0; i < kCrowdSize; ++i) {
            const unsigned int kind = kVillagerKinds[static_cast<size_t>(i) % kVillagerKinds.size()];
            OvCharacter* walker =
                makeVillager(kFirstWalkerId + static_cast<unsigned int>(i), kind, pointInCrowd(), why);
            if (!walker)
                return false;
            m_walkers.push_back(walker);
        }
        if (!waitUntilDressed(why))
            return false;
        m_player->setMotion(kIdleMotion, /*loop=*/true, false, false, false);
        m_dresser->setMotion(kTalkMotion, /*loop=*/true, false, false, false);
        m_dresser->faceTo(m_dresser->getPosition() + Ogre::Vector3(0, 0, 1), /*immediate=*/true);
        for (OvCharacter* walker : m_walkers) {
            walker->setMotion(kWalkMotion, /*loop=*/true, false, false, false);
            walkOn(*walker);
        }
        return true;
    }

    /// The loader reads the villagers' files in the background; the host finishes them.
    bool waitUntilDressed(std::string& why) {
        for (int pass = 0; pass < kLoadPasses; ++pass) {
            OrvelEngine::OvAvatarLoader::getSingleton().update();
            bool all = true;
            for (OvCharacter* villager : m_everyone)
                all = all && villager->getAvatar() && villager->getAvatar()->isLoaded();
            if (all)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        why = "the villagers' files did not load";
        return false;
    }

    void walkOn(OvCharacter& walker) {
        walker.setMoveSpeed(1.2f + m_dice.next());
        walker.moveTo(pointInCrowd(), false);
    }

    /// The tour holds the keys a player would: up the hill, then to the right.
    Steering scriptedKeys() const {
        Steering keys;
        keys.z = -1;
        if (m_frame > kStageFrames / 2)
            keys.x = 1;
        return keys;
    }

    void steerPlayer() {
        if (m_steering.any()) {
            const Ogre::Vector3 way =
                Ogre::Vector3(static_cast<float>(m_steering.x), 0, static_cast<float>(m_steering.z)).normalisedCopy();
            m_player->moveTo(m_player->getPosition() + way * kSteerReach, false);
            m_player->setMotion(kWalkMotion, /*loop=*/true, false, false, /*sameSkip=*/true);
        } else if (m_player->getMotionId() == static_cast<int>(kWalkMotion)) {
            m_player->setArrived(true);
            m_player->setMotion(kIdleMotion, /*loop=*/true, false, false, false);
        }
    }

    void dressUp() {
        m_dresser->addAppearanceId(kCoatAppearance, /*apply=*/false);
        m_dresser->addEquip(kStaff, kHandPart, /*apply=*/true);
    }

    void placeCamera() {
        const Ogre::Vector3 centre = onGround(kCrowdCentre.x, kCrowdCentre.z);
        m_camera->setPosition(centre + Ogre::Vector3(0.0f, 7.0f, 24.0f));
        m_camera->lookAt(centre + Ogre::Vector3(0.0f, 0.5f, 2.0f));
    }

    void followPlayer() {
        const Ogre::Vector3& at = m_player->getPosition();
        m_camera->setPosition(at + Ogre::Vector3(0.0f, 6.0f, 14.0f));
        m_camera->lookAt(at + Ogre::Vector3(0.0f, 1.0f, 0.0f));
    }

    static RkAvatar* modelOf(OvCharacter& character) {
        OrvelEngine::OvAvatar* avatar = character.getAvatar();
        return avatar ? avatar->getOgreAvatar()->getRkAvatar() : nullptr;
    }

    bool checkWalker(OvCharacter& walker, std::string& why) const {
        const std::string who = "villager " + std::to_string(walker.getObjID()) + " ";
        RkAvatar* model = modelOf(walker);
        if (!model || !model->hasSkeleton() || model->getSkinEntityMap().size() < 3 || !model->getVisible()) {
            why = who + "is not a visible figure of several skins on a skeleton";
            return false;
        }
        float bend = 0.0f;
        for (const char* bone : kLegBones) {
            Ogre::Vector3 position, scale;
            Ogre::Quaternion orientation;
            if (model->getLinkBoneTransform(bone, position, orientation, scale, /*world=*/false)) {
                Ogre::Radian angle;
                Ogre::Vector3 axis;
                orientation.ToAngleAxis(angle, axis);
                bend = std::max(bend, std::fabs(angle.valueDegrees()));
            }
        }
        // A model out of the camera's view is not posed.
        if (model->getAnimationName() != "walk" || (!model->IsCullOut() && bend < kMinLegBend)) {
            why = who + "does not walk: its legs keep the binding pose";
            return false;
        }
        const Ogre::Vector3& at = walker.getPosition();
        if (std::fabs(at.y - m_scene->getTerrainHeight(at.x, at.z, false)) > 0.05f) {
            why = who + "does not stand on the ground";
            return false;
        }
        Ogre::Vector3 way = walker.getTargetPosition() - at;
        way.y = 0.0f;
        if (!walker.isArrived() && way.length() > 0.5f) {
            Ogre::Vector3 front = walker.getMoveControlNode()->_getDerivedOrientation() * Ogre::Vector3::UNIT_Z;
            front.y = 0.0f;
            if (front.normalisedCopy().dotProduct(way.normalisedCopy()) < kMinFacing) {
                why = who + "does not face where it walks";
                return false;
            }
        }
        return true;
    }

    bool checkDresser(const Picture& picture, std::string& why) const {
        const OrvelEngine::OvAvatarAppearance& look = m_dresser->getAvatar()->getAppearance();
        const auto body = look.m_mapSkins.find(0);
        RkAvatar* model = modelOf(*m_dresser);
        if (body == look.m_mapSkins.end() || body->second.File != "villager_coat.mdl" || !model ||
            model->getDecorationEntityMap().count(9) == 0) {
            why = "the dressing villager did not put on the coat and take the staff";
            return false;
        }
        // The coat is blue: some pixel near the dresser's chest must be.
        constexpr int kReach = 8;
        const auto blue = [](const std::uint8_t* p) { return p[2] > p[0] + 40 && p[2] > p[1] + 20; };
        if (countPixelsNear(picture, *m_camera, m_dresser->getPosition() + Ogre::Vector3(0, 1.2f, 0), kReach, blue) > 0)
            return true;
        why = "the dressing villager's coat is not seen where it stands";
        return false;
    }

    std::unique_ptr<OvScene> m_scene;
    std::unique_ptr<RkRender> m_render;
    Ogre::Camera* m_camera = nullptr;
    OvCharacter* m_player = nullptr;
    OvCharacter* m_dresser = nullptr;
    std::vector<OvCharacter*> m_walkers;
    std::vector<OvCharacter*> m_everyone;
    Ogre::Vector3 m_playerStart = Ogre::Vector3::ZERO;
    Steering m_steering;
    bool m_live = false;
    int m_frame = 0;
    Dice m_dice;
};

const StageRegistration registration(/*order=*/30, [] { return std::unique_ptr<Stage>(new CharacterStage); });
} // namespace

} // namespace village
