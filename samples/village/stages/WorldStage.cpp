// Stage "world": the player walks the road through the village along a found path whose arrows lie on the ground
// and go as the player passes them; the orbit camera follows, keeps out of the hills and fades the houses that stand
// in its way; at the end of the road a region of cold light with the sound of rain takes the player in, and a chest
// on the road is picked as the player reaches it, outlined and opened.
#include "Tour.h"
#include "VillageHost.h"

#include "../generator/HouseSpots.h"

#include <OrvelEngine/avatar/OvAvatar.h>
#include <OrvelEngine/avatar/OvAvatarAppearanceManager.h>
#include <OrvelEngine/avatar/OvAvatarLoader.h>
#include <OrvelEngine/character/OvCharacter.h>
#include <OrvelEngine/character/OvCharacterManager.h>
#include <OrvelEngine/character/OvCharacterMotionManager.h>
#include <OrvelEngine/scene/OvScene.h>
#include <OrvelEngine/scene/camera/OvArcCamera.h>
#include <OrvelEngine/scene/dynamic/DynamicObjectManager.h>
#include <OrvelEngine/scene/environment/OvLocalEnvironment.h>
#include <OrvelEngine/scene/group/OvGroup.h>
#include <OrvelEngine/scene/navigation/OvAstar.h>
#include <OrvelEngine/scene/navigation/OvRouteMarker.h>
#include <OrvelEngine/scene/navigation/TerrainPathManager.h>
#include <OrvelEngine/scene/object/OvLogicObj.h>
#include <OrvelEngine/scene/task/SceneTask.h>

#include <rk/os/Text.h>
#include <rk/render/COutlineMgr.h>
#include <rk/render/RkAvatar.h>
#include <rk/render/RkRender.h>
#include <rk/terrain/OvTerrainSceneManager.h>

#include <OgreCamera.h>
#include <OgreLight.h>
#include <OgreManualObject.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>

#include <chrono>
#include <memory>
#include <thread>

namespace village {

namespace {
using OrvelEngine::OvCharacter;
using OrvelEngine::OvCharacterManager;
using OrvelEngine::OvScene;

const char* const kTerrainConfig = "village.cfg";
const char* const kHouseFiles[] = {"house_a.grp", "house_b.grp", "house_c.grp"};
const char* const kMarkerMaterial = "Village/RouteMarker";
constexpr int kStageFrames = 120;
/// The road runs east-west between the two rows of houses.
const Ogre::Vector3 kRoadWest(190.0f, 0.0f, 280.0f);
const Ogre::Vector3 kRoadEast(310.0f, 0.0f, 280.0f);
constexpr float kMarkerSpacing = 3.0f;
constexpr unsigned int kPlayerId = 1;
constexpr unsigned int kPlayerKind = 1002;
constexpr unsigned int kIdleMotion = 1;
constexpr unsigned int kWalkMotion = 2;
/// The tour's player walks fast, so that the stage covers the road in its frames.
constexpr float kTourWalkSpeed = 20.0f;
constexpr int kLoadPasses = 2000;
constexpr int kPathSteps = 20000;
/// The region at the east end of the walk: a cold light and rain.
const Ogre::Vector3 kRegionLow(225.0f, -50.0f, 260.0f);
const Ogre::Vector3 kRegionHigh(290.0f, 150.0f, 300.0f);
const Ogre::ColourValue kVillageAmbient(0.6f, 0.58f, 0.55f);
/// The light inside moves a tenth a second towards the region's: after a second inside it has visibly cooled.
constexpr float kMinCooling = 0.05f;
/// The chest stands on the road before the end of the walk; the player opens it from this near.
const Ogre::Vector3 kChestSpot(262.0f, 0.0f, 276.5f);
constexpr unsigned int kChestId = 1;
constexpr int kChestTemplate = 1;
constexpr float kReach = 5.0f;
constexpr size_t kMinColours = 64;
constexpr int kColourQuantum = 4;

class WorldStage : public Stage, public OrvelEngine::SceneTaskInterface {
public:
    const char* name() const override { return "world"; }
    int frames() const override { return kStageFrames; }

    bool enter(VillageHost& host, std::string& why) override {
        m_scene =
            std::make_unique<OvScene>("village world", Ogre::OvTerrainSceneManager::TYPE_NAME, host.getAudioDevice());
        m_scene->getSceneMgr()->setWorldGeometry(kTerrainConfig);
        if (m_scene->getTerrainGridSize() <= 0.0f) {
            why = "the terrain did not load (see log/engine.log)";
            return false;
        }
        m_audio = host.getAudioDevice();
        m_camera = m_scene->createCamera("world", /*makeDefault=*/true);
        m_camera->setFarClipDistance(500.0f);
        m_render = std::make_unique<RkRender>(m_scene->getSceneMgr(), m_camera);
        light();
        placeHouses();
        placeRegion();
        if (!makePlayer(why) || !findRoute(why) || !placeChest(why))
            return false;
        m_arc = std::make_unique<OrvelEngine::OvArcCamera>(m_camera);
        m_arc->setYaw(Ogre::Math::HALF_PI * 0.6f, true);
        m_arc->setDistance(14.0f, true);
        m_lookAt.updateTask(this, 0.0f);
        m_arc->update(0.0f);
        return true;
    }

    void update(float step) override {
        OrvelEngine::OvAvatarLoader::getSingleton().update();
        walk();
        m_scene->advanceAnimationTime(step);
        OvCharacterManager& characters = OvCharacterManager::getSingleton();
        characters.updateFrame(step);
        characters.checkEvent(step);
        m_route->update(m_player->getPosition());
        openChestWithinReach();
        m_fewestMarkers = std::min(m_fewestMarkers, markersLeft());
        m_environment.updateTask(this, step);
        m_lookAt.updateTask(this, step);
        m_collision.updateTask(this, step);
        m_arc->update(step);
        m_fading.updateTask(this, step);
        m_audioTask.updateTask(this, step);
        m_scene->advanceGroupAnimationTime(step);
        m_render->SetRolePosition(m_player->getPosition());
        m_render->Update(step);
    }

    bool check(const Picture& picture, std::string& why) override {
        if (picture.countColours(kColourQuantum) < kMinColours) {
            why = "the scene is not drawn: the picture is nearly uniform";
            return false;
        }
        if (m_firstMarkers < 10) {
            why = "the route along the road has too few markers";
            return false;
        }
        if (m_fewestMarkers >= m_firstMarkers) {
            why = "no marker went as the player walked past it";
            return false;
        }
        const Ogre::Vector3 eye = m_camera->getDerivedPosition();
        if (eye.y <= m_scene->getTerrainHeight(eye.x, eye.z, false)) {
            why = "the camera is inside the ground";
            return false;
        }
        if (m_player->getPosition().distance(kRoadWest) < 20.0f) {
            why = "the player did not walk the route";
            return false;
        }
        const OrvelEngine::DynamicObject* chest = m_props.findGameObject(kChestId);
        if (!chest || chest->currState != OrvelEngine::DynamicStateBi || !chest->highlighted || !chest->group ||
            !COutlineMgr::Instance()->IsOutlined(chest->group->getRkAvatar()->GetID())) {
            why = "the chest was not picked, outlined and opened";
            return false;
        }
        const Ogre::ColourValue ambient = m_scene->getSceneMgr()->getAmbientLight();
        if (ambient.r > kVillageAmbient.r - kMinCooling) {
            why = "the region's cold light did not take the player in";
            return false;
        }
        return true;
    }

    void leave(VillageHost&) override {
        OvCharacterManager& characters = OvCharacterManager::getSingleton();
        characters.destroyAllChars();
        characters.setScene(nullptr);
        m_props.destroyAllDynamicObjects();
        m_route.reset();
        m_arc.reset();
        m_scene.reset();
        m_render.reset();
    }

    // What the tasks are given.
    void onSceneTaskNotice() override {}
    Ogre::Camera* getCamera() override { return m_camera; }
    OvScene* getScene() override { return m_scene.get(); }
    OrvelEngine::OvArcCamera* getArcCamera() override { return m_arc.get(); }
    OvCharacter* getControlledCharacter() override { return m_player; }
    OrvelEngine::OvAudioDevice* getAudioDevice() override { return m_audio; }

private:
    Ogre::Vector3 onGround(float x, float z) const {
        return Ogre::Vector3(x, m_scene->getTerrainHeight(x, z, /*exact=*/false), z);
    }

    void light() {
        Ogre::SceneManager* manager = m_scene->getSceneMgr();
        const Ogre::ColourValue ambient = kVillageAmbient;
        manager->setAmbientLight(ambient);
        Ogre::Light* sun = manager->createLight("world sun");
        sun->setType(Ogre::Light::LT_DIRECTIONAL);
        sun->setDirection(Ogre::Vector3(-0.4f, -1.0f, -0.5f).normalisedCopy());
        sun->setDiffuseColour(Ogre::ColourValue(0.75f, 0.72f, 0.66f));
        m_scene->getLocalEnvironment()->setOriginalLight(
            OrvelEngine::OvLocalEnvironment::kNoLight, ambient, Ogre::ColourValue::White, Ogre::ColourValue::White,
            Ogre::ColourValue::Black, Ogre::ColourValue::Black, Ogre::ColourValue::Black);
    }

    void placeHouses() {
        int index = 0;
        for (const HouseSpot& spot : kHouseSpots) {
            const char* file = kHouseFiles[index % 3];
            OrvelEngine::OvGroup* house =
                m_scene->createGroupFromFile("world house " + std::to_string(index++), file, "", false, true);
            if (!house)
                continue;
            house->getSceneNode()->setPosition(
                onGround(static_cast<float>(spot.column) * kCellSize, static_cast<float>(spot.row) * kCellSize));
            house->updateWorldBoundingBox();
        }
    }

    /// A logic object as a level designer places one: cold light and rain over the east end of the road.
    void placeRegion() {
        OrvelEngine::OvLogicObj* light = m_scene->createLogicObj("world cold light", "");
        light->setLogicTypeName(rk::os::toGbk("局部光照"));
        light->setLogicParameterString("40 60 110 180 190 220");
        light->setPickAABB(Ogre::AxisAlignedBox(kRegionLow, kRegionHigh));
        OrvelEngine::OvLogicObj* rain = m_scene->createLogicObj("world rain sound", "");
        rain->setLogicTypeName(rk::os::toGbk("局部音效"));
        rain->setLogicParameterString("sounds/rain_loop.ogg 1 0");
        rain->setPickAABB(Ogre::AxisAlignedBox(kRegionLow, kRegionHigh));
        OrvelEngine::OvLocalEnvironment& environment = *m_scene->getLocalEnvironment();
        try {
            environment.importFromScene(m_scene.get());
        } catch (const Ogre::Exception&) {
            // The village has no zone file: the regions are read, the zones stay empty.
        }
    }

    bool makePlayer(std::string& why) {
        auto& looks = OrvelEngine::OvAvatarAppearanceManager::getSingleton();
        auto& motions = OrvelEngine::OvCharacterMotionManager::getSingleton();
        OvCharacterManager& characters = OvCharacterManager::getSingleton();
        if (!looks.loadXMLFile("AvatarAppearances.xml") || !motions.loadXMLFile("AvatarMotions.xml") ||
            !characters.loadXMLFile("Characters.xml")) {
            why = "the character tables did not load";
            return false;
        }
        characters.setScene(m_scene.get());
        m_player = characters.createChar(kPlayerId, kPlayerKind);
        if (!m_player) {
            why = "the player was not made";
            return false;
        }
        m_player->setPosition(onGround(kRoadWest.x, kRoadWest.z), /*stop=*/true);
        for (int pass = 0; pass < kLoadPasses; ++pass) {
            OrvelEngine::OvAvatarLoader::getSingleton().update();
            if (m_player->getAvatar() && m_player->getAvatar()->isLoaded())
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        m_player->setMoveSpeed(kTourWalkSpeed);
        m_player->setMotion(kWalkMotion, /*loop=*/true, false, false, false);
        return true;
    }

    bool findRoute(std::string& why) {
        if (!m_paths.initialize(m_scene->getSceneMgr()) ||
            !m_paths.findPath(kRoadWest, kRoadEast, kPathSteps, /*tryStraight=*/false)) {
            why = "no path along the road was found";
            return false;
        }
        m_waypoints.assign(m_paths.getPath().begin(), m_paths.getPath().end());
        makeMarkerMaterial();
        m_route = std::make_unique<OrvelEngine::OvRouteMarker>(
            m_scene.get(), kMarkerMaterial, m_scene->getRootNode()->createChildSceneNode(), kMarkerSpacing);
        std::list<Ogre::Vector3> points(m_waypoints.begin(), m_waypoints.end());
        points.push_front(kRoadWest);
        m_route->setNewDirction(kRoadWest, kRoadEast, Ogre::ColourValue(1.0f, 0.85f, 0.2f));
        m_route->setNewRoute(points);
        m_firstMarkers = markersLeft();
        m_fewestMarkers = m_firstMarkers;
        return true;
    }

    /// A chest as the props table gives it: closed in state 2, open in state 0, with a creak on opening.
    bool placeChest(std::string& why) {
        OrvelEngine::DynamicObjectDesc chest;
        chest.Id = kChestTemplate;
        chest.Name = "chest";
        chest.Group = "house_c.mdl";
        chest.BiGroup = "house_b.mdl";
        chest.BiScale = 0.25f;
        chest.NiScale = 0.25f;
        chest.MinCorner = Ogre::Vector3(-4, 0, -4);
        chest.MaxCorner = Ogre::Vector3(4, 6, 4);
        chest.StateChangeEvent.push_back(
            {OrvelEngine::DynamicStateNi, OrvelEngine::DynamicStateBi, 0, "Scene_Root", "sounds/chest_open.wav"});
        m_props._getDynamicObjectDescMap()[kChestTemplate] = chest;
        m_props.setScene(m_scene.get());
        if (!m_props.createDynamicObject(kChestId, kChestTemplate, onGround(kChestSpot.x, kChestSpot.z), 0.4f)) {
            why = "the chest was not placed";
            return false;
        }
        return true;
    }

    void openChestWithinReach() {
        OrvelEngine::DynamicObject* chest = m_props.pickGameObject(m_player->getPosition(), kReach);
        if (!chest || chest->currState == OrvelEngine::DynamicStateBi)
            return;
        chest->setCurrState(OrvelEngine::DynamicStateBi, false);
        chest->setHighlight(true, false);
    }

    static void makeMarkerMaterial() {
        Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
        if (materials.resourceExists(kMarkerMaterial))
            return;
        Ogre::Pass* pass = materials.create(kMarkerMaterial, Ogre::RGN_DEFAULT)->getTechnique(0)->getPass(0);
        pass->setLightingEnabled(false);
        pass->setDepthBias(1.0f, 1.0f);
        pass->setCullingMode(Ogre::CULL_NONE);
        pass->setVertexColourTracking(Ogre::TVC_DIFFUSE);
    }

    int markersLeft() const {
        const auto* node = m_scene->getRootNode();
        for (auto* child : node->getChildren()) {
            auto* scene = static_cast<Ogre::SceneNode*>(child);
            for (auto* object : scene->getAttachedObjects()) {
                if (object->getName() != "OvRouteMarker")
                    continue;
                auto* manual = static_cast<Ogre::ManualObject*>(object);
                return manual->getNumSections() == 0
                           ? 0
                           : static_cast<int>(manual->getSection(0)->getRenderOperation()->vertexData->vertexCount / 6);
            }
        }
        return 0;
    }

    void walk() {
        if (m_next >= m_waypoints.size()) {
            if (m_player->getMotionId() == static_cast<int>(kWalkMotion))
                m_player->setMotion(kIdleMotion, /*loop=*/true, false, false, false);
            return;
        }
        if (m_started && !m_player->isArrived())
            return;
        m_started = true;
        const Ogre::Vector3& to = m_waypoints[m_next++];
        m_player->moveTo(onGround(to.x, to.z), false);
    }

    std::unique_ptr<OvScene> m_scene;
    Ogre::Camera* m_camera = nullptr;
    OrvelEngine::OvAudioDevice* m_audio = nullptr;
    std::unique_ptr<RkRender> m_render;
    std::unique_ptr<OrvelEngine::OvArcCamera> m_arc;
    std::unique_ptr<OrvelEngine::OvRouteMarker> m_route;
    OrvelEngine::TerrainPathManager m_paths{OrvelEngine::OvAstar::kMaxCells};
    std::vector<Ogre::Vector3> m_waypoints;
    std::size_t m_next = 0;
    bool m_started = false;
    OvCharacter* m_player = nullptr;
    int m_firstMarkers = 0;
    int m_fewestMarkers = 0;
    OrvelEngine::DynamicObjectManager m_props;
    OrvelEngine::LocalEnvironmentCtrl m_environment;
    OrvelEngine::CameraLookAtCtrl m_lookAt;
    OrvelEngine::CameraCollisionCtrl m_collision;
    OrvelEngine::ObjectTransparentCtrl m_fading;
    OrvelEngine::AudioUpdateTask m_audioTask;
};

const StageRegistration registration(/*order=*/40, [] { return std::unique_ptr<Stage>(new WorldStage); });

} // namespace
} // namespace village
