// Stage "terrain": the generated village terrain seen from above one corner.
#include "Tour.h"
#include "VillageHost.h"

#include <OrvelEngine/shell/OvRenderDevice.h>

#include <OgreCamera.h>
#include <OgreRoot.h>
#include <OgreViewport.h>
#include <rk/terrain/OvTerrainGridManager.h>
#include <rk/terrain/OvTerrainSceneManager.h>

#include <algorithm>

namespace village {

namespace {
const char* const kTerrainConfig = "village.cfg";
const char* const kDataName = "village";
// Heights stay within the config's HeightScale.
constexpr float kMaxHeight = 60.0f;
// A drawn ground shows many colours; a window with nothing drawn shows one.
constexpr int kHeightSamples = 16;

// enter() fills the three fields that check() and leave() rely on, so it has to come first. The
// pointers are not owned here: the scene manager belongs to Ogre's root and goes back to it in
// leave().
class TerrainStage : public Stage {
public:
    const char* name() const override { return "terrain"; }

    bool enter(VillageHost& host, std::string& why) override {
        m_device = host.getRenderDevice();
        m_scene = static_cast<Ogre::OvTerrainSceneManager*>(
            m_device->getRoot()->createSceneManager(Ogre::OvTerrainSceneManager::TYPE_NAME, "village"));
        m_scene->setWorldGeometry(kTerrainConfig);
        // The load is judged by the data name the scene manager reports afterwards.
        if (m_scene->getDataName() != kDataName) {
            why = "the terrain did not load (see log/engine.log)";
            return false;
        }
        int columns = 0, rows = 0;
        m_scene->getGridManager()->getSize(columns, rows);
        // Length of the ground in world units: 2 columns with a grid count of 63 and a spacing of
        // 1 give 128. The same length is used along z, so the terrain is taken to be square.
        m_extent =
            static_cast<float>(columns) * static_cast<float>(m_scene->getGridCount() + 1) * m_scene->getGridSpacing();
        m_scene->setAmbientLight(Ogre::ColourValue::White);
        placeCamera();
        return true;
    }

    bool check(const Picture& picture, std::string& why) override {
        if (!picture.looksDrawn()) {
            why = "the ground is not drawn: the picture is nearly uniform";
            return false;
        }
        // The limits start swapped, so that samples within the range replace them.
        float lowest = kMaxHeight, highest = 0.0f;
        for (int i = 0; i < kHeightSamples; ++i) {
            // Samples sit mid-slice on the diagonal, off the borders: an extent of 160 gives 5, 15
            // and so on up to 155.
            const float along = m_extent * (i + 0.5f) / kHeightSamples;
            const float height = m_scene->getHeightAt(along, along);
            lowest = std::min(lowest, height);
            highest = std::max(highest, height);
        }
        if (lowest < 0.0f || highest > kMaxHeight || highest - lowest < 1.0f) {
            why = "the terrain's heights are flat or out of range";
            return false;
        }
        return true;
    }

    void leave(VillageHost&) override {
        // Destroying the scene manager destroys its camera, so the viewport lets go of it first.
        m_device->getViewport()->setCamera(nullptr);
        m_scene->shutdown();
        m_device->getRoot()->destroySceneManager(m_scene);
    }

private:
    void placeCamera() {
        Ogre::Camera* camera = m_scene->createCamera("terrain");
        camera->setNearClipDistance(1.0f);
        camera->setFarClipDistance(m_extent * 4.0f);
        const float centre = m_extent * 0.5f;
        const float ground = m_scene->getHeightAt(centre, centre);
        // For an extent of 100 the camera stands at x 50 and z 105, just outside the middle of one
        // side, 35 above the centre's ground, and looks down towards z 45.
        camera->setPosition(Ogre::Vector3(centre, ground + m_extent * 0.35f, m_extent * 1.05f));
        camera->lookAt(Ogre::Vector3(centre, ground, m_extent * 0.45f));
        Ogre::Viewport* viewport = m_device->getViewport();
        // The cast keeps the division in floats; in whole numbers 800 by 600 would give 1.
        camera->setAspectRatio(static_cast<float>(viewport->getActualWidth()) / viewport->getActualHeight());
        viewport->setCamera(camera);
    }

    OrvelEngine::OvRenderDevice* m_device = nullptr;
    Ogre::OvTerrainSceneManager* m_scene = nullptr;
    float m_extent = 0.0f;
};

// Constructed during static initialisation. The unnamed namespace lets other stages use the same
// variable name.
const StageRegistration registration(/*order=*/10, [] { return std::unique_ptr<Stage>(new TerrainStage); });
} // namespace

} // namespace village
