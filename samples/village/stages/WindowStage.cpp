// Stage "window": the engine draws into the host's window, which shows the engine's grey background.
#include "Tour.h"
#include "VillageHost.h"

#include <OrvelEngine/shell/OvRenderDevice.h>

#include <OgreCamera.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreViewport.h>

#include <cstdlib>

namespace village {

namespace {
constexpr int kGrey = 128;
// Allowed difference per colour byte, so 126 to 130 pass.
constexpr int kTolerance = 2;

// The scene holds a camera and nothing else, so the picture should be plain background. enter()
// must run before the other two, which use its pointers and the window size it noted.
class WindowStage : public Stage {
public:
    const char* name() const override { return "window"; }

    bool enter(VillageHost& host, std::string&) override {
        m_device = host.getRenderDevice();
        m_scene = m_device->getRoot()->createSceneManager();
        Ogre::Camera* camera = m_scene->createCamera("window");
        m_device->getViewport()->setCamera(camera);
        // The size is noted on entering, so check() compares against the window as it was then.
        m_width = static_cast<int>(m_device->getViewport()->getActualWidth());
        m_height = static_cast<int>(m_device->getViewport()->getActualHeight());
        return true;
    }

    bool check(const Picture& picture, std::string& why) override {
        if (picture.width != m_width || picture.height != m_height) {
            why = "the picture is not the size of the window";
            return false;
        }
        // Each byte is tested on its own, so a tint in a single channel of one pixel is enough to
        // fail.
        for (size_t i = 0; i < picture.rgb.size(); ++i) {
            if (std::abs(picture.rgb[i] - kGrey) > kTolerance) {
                why = "the window is not the engine's grey everywhere";
                return false;
            }
        }
        return true;
    }

    void leave(VillageHost&) override {
        // The viewport drops the camera before the scene manager that owns it is destroyed.
        m_device->getViewport()->setCamera(nullptr);
        m_device->getRoot()->destroySceneManager(m_scene);
    }

private:
    OrvelEngine::OvRenderDevice* m_device = nullptr;
    Ogre::SceneManager* m_scene = nullptr;
    int m_width = 0;
    int m_height = 0;
};

const StageRegistration registration(/*order=*/0, [] { return std::unique_ptr<Stage>(new WindowStage); });
} // namespace

} // namespace village
