// Stage "world": the player walks the road through the village along a found path whose arrows lie on the ground
// and go as the player passes them; the orbit camera follows, keeps out of the hills and fades the houses that stand
// in its way; at the end of the road a region of cold light, fog and rain with its sound takes the player in, and a
// chest on the road is picked as the player reaches it, outlined and opened. The tour's walk ends beside a house, the
// camera swings round behind it, and the house, standing between camera and player, fades. Played in the window, the
// keys walk the player, a click on the ground sends it there, and the mouse orbits (right button held) and zooms
// (wheel) the camera.
#include "Tour.h"
#include "VillageHost.h"

#include "../generator/HouseSpots.h"

#include <OrvelEngine/avatar/OvAvatar.h>
#include <OrvelEngine/avatar/OvAvatarAppearanceManager.h>
#include <OrvelEngine/avatar/OvAvatarLoader.h>
#include <OrvelEngine/character/OvCharacter.h>
#include <OrvelEngine/character/OvCharacterManager.h>
#include <OrvelEngine/character/OvCharacterMotionManager.h>
#include <OrvelEngine/effect/OvEffectExSystem.h>
#include <OrvelEngine/scene/OvScene.h>
#include <OrvelEngine/scene/camera/OvArcCamera.h>
#include <OrvelEngine/scene/dynamic/DynamicObjectManager.h>
#include <OrvelEngine/scene/environment/ILocalEnvListener.h>
#include <OrvelEngine/scene/environment/OvLocalEnvironment.h>
#include <OrvelEngine/scene/environment/OvWeatherSys.h>
#include <OrvelEngine/scene/group/OvGroup.h>
#include <OrvelEngine/scene/navigation/OvAstar.h>
#include <OrvelEngine/scene/navigation/OvRouteMarker.h>
#include <OrvelEngine/scene/navigation/TerrainPathManager.h>
#include <OrvelEngine/scene/object/OvLogicObj.h>
#include <OrvelEngine/scene/task/SceneTask.h>
#include <OrvelEngine/shell/OvUtil.h>

#include <rk/os/Text.h>
#include <rk/render/CCameraMgr.h>
#include <rk/render/CObjectDraw.h>
#include <rk/render/COutlineMgr.h>
#include <rk/render/CSceneRain.h>
#include <rk/render/RkAvatar.h>
#include <rk/render/RkRender.h>
#include <rk/terrain/OvTerrainSceneManager.h>

#include <OgreCamera.h>
#include <OgreLight.h>
#include <OgreLogManager.h>
#include <OgreManualObject.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreRay.h>
#include <OgreSceneNode.h>
#include <OgreStringConverter.h>
#include <OgreTechnique.h>

#include <algorithm>
#include <chrono>
#include <cmath>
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
constexpr int kStageFrames = 200;
/// The road runs east-west between the two rows of houses. The walk leaves it at its east end for the corner of the
/// last house of the south row.
const Ogre::Vector3 kRoadWest(205.0f, 0.0f, 280.0f);
const Ogre::Vector3 kWalkEnd(279.0f, 0.0f, 295.0f);
/// The house by the end of the walk, and where the camera goes once the player stands there: behind the house,
/// low and far, so that the house stands between camera and player.
constexpr int kScreenHouse = 4;
const float kBehindHouseYaw = std::atan2(9.0f, 9.0f);
const float kBehindHousePitch = 76.0f * Ogre::Math::fDeg2Rad;
/// The pitches the camera may take (from the vertical): the mouse moves it between them in the window.
const float kSteepestPitch = 40.0f * Ogre::Math::fDeg2Rad;
const float kFlattestPitch = 80.0f * Ogre::Math::fDeg2Rad;
constexpr float kBehindHouseDistance = 24.0f;
constexpr float kOrbitSpeed = 0.1f;
constexpr float kMarkerSpacing = 3.0f;
const Ogre::ColourValue kRouteColour(1.0f, 0.85f, 0.2f);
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
const Ogre::ColourValue kVillageSun(0.75f, 0.72f, 0.66f);
/// The region's fog. The village reads a global fog's first value as the density of an exponential fog (0: none)
/// and has no use for the other three. Fog values move a tenth of their target a second, so a few seconds inside
/// already veil the hills.
const char* const kRegionFog = "150 160 175 0.05 0 0 0";
const Ogre::ColourValue kFogColour(150.0f / 255.0f, 160.0f / 255.0f, 175.0f / 255.0f);
constexpr float kMinFogDensity = 0.005f;
/// The light inside moves a tenth a second towards the region's: after a second inside it has visibly cooled.
constexpr float kMinCooling = 0.05f;
/// The chest stands on the road before the end of the walk; the player opens it from this near.
const Ogre::Vector3 kChestSpot(238.0f, 0.0f, 279.5f);
constexpr unsigned int kChestId = 1;
constexpr int kChestTemplate = 1;
constexpr float kReach = 5.0f;
/// Radians the camera turns for a pixel of mouse movement, and units it zooms for a notch (120) of the wheel.
constexpr float kOrbitPerPixel = 0.008f;
constexpr float kZoomPerWheelUnit = 1.5f / 120.0f;
constexpr float kCameraDistance = 14.0f;
/// Each frame a held key sends the player this far ahead, so that it keeps walking until the key is let go.
constexpr float kSteerReach = 1.0f;

class WorldStage : public Stage,
                   public OrvelEngine::SceneTaskInterface,
                   public OrvelEngine::ILocalEnvListener,
                   public IRkTerrainPick {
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
        CCameraMgr::Instance()->SetTerrain(this);
        // The weather's effects are made in this scene.
        if (OrvelEngine::OvEffectExSystem* effects = OrvelEngine::OvEffectExSystem::getSingletonPtr())
            effects->SetScene(m_scene.get());
        light();
        placeHouses();
        placeRegion();
        if (!makePlayer(why) || !findRoute(why) || !placeChest(why))
            return false;
        m_arc = std::make_unique<OrvelEngine::OvArcCamera>(m_camera);
        m_arc->setYaw(Ogre::Math::HALF_PI * 0.6f, true);
        m_arc->setPitchRange(kSteepestPitch, kFlattestPitch);
        m_arc->setDistance(m_zoom, true);
        m_collision.setCameraDistance(m_arc->getDistance());
        m_lookAt.updateTask(this, 0.0f);
        m_arc->update(0.0f);
        return true;
    }

    void update(float step) override {
        OrvelEngine::OvAvatarLoader::getSingleton().update();
        walk();
        orbitBehindTheHouse();
        m_scene->advanceAnimationTime(step);
        OvCharacterManager& characters = OvCharacterManager::getSingleton();
        characters.updateFrame(step);
        characters.checkEvent(step);
        m_route->update(m_player->getPosition());
        openChestWithinReach();
        m_fewestMarkers = std::min(m_fewestMarkers, markersLeft());
        m_scene->getLocalEnvironment()->update(m_player->getPosition(), step, this);
        m_scene->getWeatherSys()->update(step, m_player->getPosition(), m_camera->getDerivedPosition());
        if (OrvelEngine::OvEffectExSystem* effects = OrvelEngine::OvEffectExSystem::getSingletonPtr())
            effects->Update(step);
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
        if (!picture.looksDrawn()) {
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
        // The camera is back at its distance, behind the house, and the house between is faded.
        if (!m_screenHouse || !m_screenHouse->getRkAvatar() ||
            CObjectDraw::Instance()->_sceneInst(*m_screenHouse->getRkAvatar()).getAlpha() >
                OrvelEngine::ObjectTransparentCtrl::kMinAlpha + 0.01f ||
            m_arc->getRealDistance() < kBehindHouseDistance - 1.0f) {
            why = "the house between camera and player did not fade";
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
        const Ogre::SceneManager& manager = *m_scene->getSceneMgr();
        if (manager.getFogMode() != Ogre::FOG_EXP || manager.getFogDensity() < kMinFogDensity) {
            why = "the region's fog did not come";
            return false;
        }
        const std::list<Ogre::String> weathers = m_scene->getWeatherSys()->getActivedWeatherTypeList();
        if (std::find(weathers.begin(), weathers.end(), OrvelEngine::OvWeatherSys::RAIN_TYPE_NAME) == weathers.end() ||
            !CSceneRain::Instance() || !CSceneRain::Instance()->IsActive()) {
            why = "the region's rain did not fall";
            return false;
        }
        return true;
    }

    /// Played live: W, A, S, D or the arrows walk the player away from, left of, towards and right of the camera,
    /// leaving the route it was on. The tour's walk along the road and its brisk pace are for the tour only.
    void steer(OIS::Keyboard& keyboard) override {
        if (!m_live) {
            m_live = true;
            m_player->setMoveSpeed(OvCharacter::kDefaultMoveSpeed);
            stopHere();
        }
        const int ahead = (keyboard.isKeyDown(OIS::KC_W) || keyboard.isKeyDown(OIS::KC_UP) ? 1 : 0) -
                          (keyboard.isKeyDown(OIS::KC_S) || keyboard.isKeyDown(OIS::KC_DOWN) ? 1 : 0);
        const int right = (keyboard.isKeyDown(OIS::KC_D) || keyboard.isKeyDown(OIS::KC_RIGHT) ? 1 : 0) -
                          (keyboard.isKeyDown(OIS::KC_A) || keyboard.isKeyDown(OIS::KC_LEFT) ? 1 : 0);
        if (ahead == 0 && right == 0) {
            if (m_steered)
                stopHere();
            m_steered = false;
            return;
        }
        if (!m_steered)
            stopHere();
        m_steered = true;
        Ogre::Vector3 front = m_camera->getDerivedDirection();
        front.y = 0.0f;
        front.normalise();
        const Ogre::Vector3 side(-front.z, 0.0f, front.x);
        const Ogre::Vector3 way =
            (front * static_cast<float>(ahead) + side * static_cast<float>(right)).normalisedCopy();
        const Ogre::Vector3 to = m_player->getPosition() + way * kSteerReach;
        m_player->moveTo(onGround(to.x, to.z), false);
        m_player->setMotion(kWalkMotion, /*loop=*/true, false, false, /*sameSkip=*/true);
    }

    OrvelEngine::SceneTaskInterface* world() override { return this; }

    // In the window: the left button walks to the ground clicked; the right one, held, orbits; the wheel zooms.
    void mouseButton(const OIS::MouseState& mouse, OIS::MouseButtonID button, bool pressed) override {
        if (button == OIS::MB_Right)
            m_orbiting = pressed;
        Ogre::Vector3 target;
        if (button == OIS::MB_Left && pressed && pickGround(mouse.X.abs, mouse.Y.abs, target))
            walkTo(target);
    }

    void mouseMoved(const OIS::MouseState& mouse) override {
        if (m_orbiting && (mouse.X.rel != 0 || mouse.Y.rel != 0)) {
            m_arc->setYaw(m_arc->getYaw() - static_cast<float>(mouse.X.rel) * kOrbitPerPixel, false);
            m_arc->setPitch(m_arc->getPitch() + static_cast<float>(mouse.Y.rel) * kOrbitPerPixel, false);
        }
        if (mouse.Z.rel != 0) {
            // The camera keeps out of the ground and the houses: it is told the distance it keeps when it can.
            float nearest = 0.0f;
            float farthest = 0.0f;
            m_arc->getDistanceRange(nearest, farthest);
            m_zoom = std::clamp(m_zoom - static_cast<float>(mouse.Z.rel) * kZoomPerWheelUnit, nearest, farthest);
            m_collision.setCameraDistance(m_zoom);
        }
    }

    void leave(VillageHost&) override {
        OvCharacterManager& characters = OvCharacterManager::getSingleton();
        characters.destroyAllChars();
        characters.setScene(nullptr);
        m_props.destroyAllDynamicObjects();
        if (OrvelEngine::OvEffectExSystem* effects = OrvelEngine::OvEffectExSystem::getSingletonPtr())
            effects->SetScene(nullptr);
        m_route.reset();
        m_arc.reset();
        // The renderer's rain hangs in the scene: it leaves before the scene goes.
        CCameraMgr::Instance()->SetTerrain(nullptr);
        m_render->SetSceneManager(nullptr);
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

    // The ground the renderer's camera picks and keeps out of.
    bool getTerrainHeightAt(float x, float z, float& height) const override {
        height = m_scene->getTerrainHeight(x, z, /*exact=*/true);
        return true;
    }

    // What the region's environment does to the scene.
    void onLayerFog(Ogre::ColourValue& colour, float& value1, float& value2) override {
        if (auto* terrain = dynamic_cast<Ogre::OvTerrainSceneManager*>(m_scene->getSceneMgr()))
            terrain->setLayerFog(colour, value1, value2);
    }
    void onGlobalFog(Ogre::ColourValue& colour, float& density, float&, float&, float&) override {
        m_scene->getSceneMgr()->setFog(density > 0.0f ? Ogre::FOG_EXP : Ogre::FOG_NONE, colour, density);
    }
    void onAmbientLight(Ogre::ColourValue& colour) override { m_scene->getSceneMgr()->setAmbientLight(colour); }
    void onLightColour2(Ogre::ColourValue& colour) override { m_sun->setDiffuseColour(colour); }

    // The village's environment sends no notices, and its terrain is lit by the ambient light and the sun alone.
    void onEnvironmentNotice() override {}
    void onLightColour3(Ogre::ColourValue&) override {}
    void onLightColour4(Ogre::ColourValue&) override {}
    void onLightColour5(Ogre::ColourValue&) override {}
    void onLightColour6(Ogre::ColourValue&) override {}

private:
    Ogre::Vector3 onGround(float x, float z) const {
        return Ogre::Vector3(x, m_scene->getTerrainHeight(x, z, /*exact=*/false), z);
    }

    void light() {
        Ogre::SceneManager* manager = m_scene->getSceneMgr();
        const Ogre::ColourValue ambient = kVillageAmbient;
        manager->setAmbientLight(ambient);
        m_sun = manager->createLight("world sun");
        m_sun->setType(Ogre::Light::LT_DIRECTIONAL);
        m_sun->setDirection(Ogre::Vector3(-0.4f, -1.0f, -0.5f).normalisedCopy());
        m_sun->setDiffuseColour(kVillageSun);
        OrvelEngine::OvLocalEnvironment& environment = *m_scene->getLocalEnvironment();
        environment.setOriginalLight(OrvelEngine::OvLocalEnvironment::kNoLight, ambient, kVillageSun,
                                     Ogre::ColourValue::White, Ogre::ColourValue::Black, Ogre::ColourValue::Black,
                                     Ogre::ColourValue::Black);
        // Clear air outside the region, in the colour of its fog, so that only the density has to change.
        environment.setOriginalGlobalFog(kFogColour, 0.0f, 0.0f, 0.0f, 0.0f);
    }

    void placeHouses() {
        int index = 0;
        for (const HouseSpot& spot : kHouseSpots) {
            const char* file = kHouseFiles[index % 3];
            OrvelEngine::OvGroup* house =
                m_scene->createGroupFromFile("world house " + std::to_string(index), file, "", false, true);
            if (index++ == kScreenHouse)
                m_screenHouse = house;
            if (!house)
                continue;
            house->getSceneNode()->setPosition(
                onGround(static_cast<float>(spot.column) * kCellSize, static_cast<float>(spot.row) * kCellSize));
            house->updateWorldBoundingBox();
        }
    }

    /// Logic objects as a level designer places them: cold light, fog and rain with its sound over the east end of
    /// the road.
    void placeRegion() {
        const std::pair<const char*, std::string> regions[] = {
            {"局部光照", "40 60 110 180 190 220"},
            {"局部全局雾", kRegionFog},
            {"局部天气", OrvelEngine::OvWeatherSys::RAIN_TYPE_NAME},
            {"局部音效", "rain_loop.ogg 1 0"},
        };
        int index = 0;
        for (const auto& [type, values] : regions) {
            OrvelEngine::OvLogicObj* region = m_scene->createLogicObj("world region " + std::to_string(index++), "");
            region->setLogicTypeName(rk::os::toGbk(type));
            region->setLogicParameterString(values);
            region->setPickAABB(Ogre::AxisAlignedBox(kRegionLow, kRegionHigh));
        }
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
            !m_paths.findPath(kRoadWest, kWalkEnd, kPathSteps, /*tryStraight=*/false)) {
            why = "no path along the road was found";
            return false;
        }
        m_waypoints.assign(m_paths.getPath().begin(), m_paths.getPath().end());
        makeMarkerMaterial();
        m_route = std::make_unique<OrvelEngine::OvRouteMarker>(
            m_scene.get(), kMarkerMaterial, m_scene->getRootNode()->createChildSceneNode(), kMarkerSpacing);
        std::list<Ogre::Vector3> points(m_waypoints.begin(), m_waypoints.end());
        points.push_front(kRoadWest);
        m_route->setNewDirction(kRoadWest, kWalkEnd, kRouteColour);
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
            {OrvelEngine::DynamicStateNi, OrvelEngine::DynamicStateBi, 0, "Scene_Root", "chest_open.wav"});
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

    /// Where the ray through a pixel of the window first meets the ground; false when it meets none.
    bool pickGround(int x, int y, Ogre::Vector3& point) const {
        Ogre::Vector3 origin = m_camera->getDerivedPosition();
        Ogre::Vector3 direction = Ogre::Vector3::ZERO;
        OrvelEngine::OvUtil_getPickRay(m_camera, x, y, origin, direction);
        const Ogre::Ray ray(origin, direction);
        float distance = CCameraMgr::kNoHitDistance;
        if (direction == Ogre::Vector3::ZERO || !CCameraMgr::Instance()->GetTerrainPickByRay(ray, distance))
            return false;
        const Ogre::Vector3 hit = ray.getPoint(distance);
        point = onGround(hit.x, hit.z);
        return true;
    }

    /// Finds a path from the player to `target` and walks it, with its markers; a place no path reaches is logged.
    void walkTo(const Ogre::Vector3& target) {
        const Ogre::Vector3 from = m_player->getPosition();
        if (!m_paths.findPath(from, target, kPathSteps, /*tryStraight=*/true) || m_paths.getPath().empty()) {
            Ogre::LogManager::getSingleton().logMessage("village: no path to " +
                                                        Ogre::StringConverter::toString(target));
            return;
        }
        m_waypoints.assign(m_paths.getPath().begin(), m_paths.getPath().end());
        m_next = 0;
        m_started = false;
        std::list<Ogre::Vector3> points(m_waypoints.begin(), m_waypoints.end());
        points.push_front(from);
        m_route->setNewDirction(from, target, kRouteColour);
        m_route->setNewRoute(points);
        Ogre::LogManager::getSingleton().logMessage("village: walks to " + Ogre::StringConverter::toString(target) +
                                                    " by " + std::to_string(m_waypoints.size()) + " points");
    }

    /// Once the tour's walk is done, the camera swings round, down and out to behind the house beside the player.
    void orbitBehindTheHouse() {
        if (m_live || m_orbited || m_next < m_waypoints.size() || !m_player->isArrived())
            return;
        m_orbited = true;
        m_arc->setYawSpeed(kOrbitSpeed);
        m_arc->setPitchSpeed(kOrbitSpeed);
        m_arc->setYaw(kBehindHouseYaw, false);
        m_arc->setPitch(kBehindHousePitch, false);
        m_zoom = kBehindHouseDistance;
        m_collision.setCameraDistance(m_zoom);
    }

    /// Drops the route and its markers: the player stands where it is.
    void stopHere() {
        m_waypoints.clear();
        m_next = 0;
        m_route->clearAll();
        m_player->setArrived(true);
        m_player->setMotion(kIdleMotion, /*loop=*/true, false, false, false);
    }

    void walk() {
        if (m_next >= m_waypoints.size()) {
            if (m_player->getMotionId() == static_cast<int>(kWalkMotion) && m_player->isArrived())
                m_player->setMotion(kIdleMotion, /*loop=*/true, false, false, false);
            return;
        }
        if (m_started && !m_player->isArrived())
            return;
        m_started = true;
        if (m_player->getMotionId() != static_cast<int>(kWalkMotion))
            m_player->setMotion(kWalkMotion, /*loop=*/true, false, false, false);
        const Ogre::Vector3& to = m_waypoints[m_next++];
        m_player->moveTo(onGround(to.x, to.z), false);
    }

    std::unique_ptr<OvScene> m_scene;
    Ogre::Camera* m_camera = nullptr;
    Ogre::Light* m_sun = nullptr;
    OrvelEngine::OvAudioDevice* m_audio = nullptr;
    std::unique_ptr<RkRender> m_render;
    std::unique_ptr<OrvelEngine::OvArcCamera> m_arc;
    std::unique_ptr<OrvelEngine::OvRouteMarker> m_route;
    OrvelEngine::TerrainPathManager m_paths{OrvelEngine::OvAstar::kMaxCells};
    std::vector<Ogre::Vector3> m_waypoints;
    std::size_t m_next = 0;
    bool m_started = false;
    bool m_orbiting = false;
    bool m_orbited = false;
    OrvelEngine::OvGroup* m_screenHouse = nullptr;
    bool m_live = false;
    bool m_steered = false;
    float m_zoom = kCameraDistance;
    OvCharacter* m_player = nullptr;
    int m_firstMarkers = 0;
    int m_fewestMarkers = 0;
    OrvelEngine::DynamicObjectManager m_props;
    OrvelEngine::CameraLookAtCtrl m_lookAt;
    OrvelEngine::CameraCollisionCtrl m_collision;
    OrvelEngine::ObjectTransparentCtrl m_fading;
    OrvelEngine::AudioUpdateTask m_audioTask;
};

const StageRegistration registration(/*order=*/40, [] { return std::unique_ptr<Stage>(new WorldStage); });

} // namespace
} // namespace village
