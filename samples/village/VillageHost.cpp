/*
 * Runs the engine inside a window that the caller has opened, and passes its frames, keys and
 * mouse on to optional callbacks. start hands over the window's handle, and onInitialized
 * registers the package types before the resource groups are initialised. In each frame
 * onFrameStarted reads the window's events and then the input, onRendered is called once rendering
 * is queued, and onFrame comes last with the frame's time. loadCharacterTables uses the engine's
 * singletons, so it belongs after a successful start.
 */
#include "VillageHost.h"

#include <OrvelEngine/avatar/OvAvatarAppearanceManager.h>
#include <OrvelEngine/character/OvCharacterManager.h>
#include <OrvelEngine/character/OvCharacterMotionManager.h>
#include <OrvelEngine/shell/OvInputDevice.h>
#include <OrvelEngine/shell/OvRenderDevice.h>

#include <OgreArchiveManager.h>
#include <OgreLogManager.h>
#include <OgreRenderWindow.h>
#include <OgreResourceGroupManager.h>
#include <OgreZip.h>
#include <SDL.h>

#include <filesystem>
#include <iostream>

namespace village {

namespace {
const char* const kTitle = "village";
const char* const kResourceFile = "village/resources.cfg";
/// F12 saves the window's picture here, beside the log.
const char* const kPictureFolder = "pictures";

/// Zip archives under another type name.
class PackageArchiveFactory : public Ogre::ZipArchiveFactory {
public:
    // The type is kept as a member because getType hands out a reference to it, which must stay
    // valid as long as the factory is registered.
    explicit PackageArchiveFactory(const char* type) : m_type(type) {}
    const Ogre::String& getType() const override { return m_type; }

private:
    Ogre::String m_type;
};
} // namespace

bool VillageHost::start(const Window& window, int width, int height) {
    OrvelEngine::OvRenderDevice::DisplayMode mode(width, height, 32, false, 60, 0);
    OrvelEngine::OvApplication::AppConfig config;
    // The window must already be open, since its handle is 0 until then.
    if (!initialize(mode, kTitle, kResourceFile, window.handle(), /*inputWindow=*/0, config)) {
        std::cerr << "village: the engine did not start (see log/engine.log)\n";
        return false;
    }
    return true;
}

void VillageHost::pumpWindow() {
    SDL_Event event;
    // Drains the whole queue, so several events of one frame are all handled in it. A close sets
    // m_closed as well as quitting, which lets closed() tell it from an Escape, which just quits.
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            m_closed = true;
            getRenderDevice()->quit();
        }
        // The engine's window is a child of ours and does not follow our size by itself.
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            getRenderDevice()->resetWindowSize(event.window.data1, event.window.data2);
    }
}

bool VillageHost::onFrameStarted(float) {
    pumpWindow();
    getInputDevice()->capture(false);
    return true;
}

bool VillageHost::onFrameRenderingQueued(float) {
    if (onRendered)
        onRendered();
    return true;
}

bool VillageHost::onFrameEnded(float timeSinceLastFrame) {
    if (onFrame)
        onFrame(timeSinceLastFrame);
    return true;
}

bool VillageHost::onInitialized() {
    // The launcher's packages are zip archives: "Ovp" for the packages of scenes, "Ovz" for those of characters.
    static PackageArchiveFactory scenePackages("Ovp");
    static PackageArchiveFactory characterPackages("Ovz");
    // The manager keeps these pointers, so the factories are static and outlive this call. A
    // package can be opened only under a type that is already registered.
    Ogre::ArchiveManager::getSingleton().addArchiveFactory(&scenePackages);
    Ogre::ArchiveManager::getSingleton().addArchiveFactory(&characterPackages);
    Ogre::ResourceGroupManager::getSingleton().initialiseAllResourceGroups();
    return true;
}

bool VillageHost::loadCharacterTables(std::string& why) {
    auto& looks = OrvelEngine::OvAvatarAppearanceManager::getSingleton();
    auto& motions = OrvelEngine::OvCharacterMotionManager::getSingleton();
    auto& characters = OrvelEngine::OvCharacterManager::getSingleton();
    // The chain stops at the first table that fails. Nothing here undoes those read before it, and
    // `why` is the same whichever one it was.
    if (!looks.loadXMLFile("AvatarAppearances.xml") || !motions.loadXMLFile("AvatarMotions.xml") ||
        !motions.loadXMLFile_Event("AvatarMotionEvent.xml") || !characters.loadXMLFile("Characters.xml") ||
        !characters.loadXMLFile_Weapon("Equipments.xml") || !characters.loadXMLFile_WeaponMotion("WeaponMotions.xml") ||
        !characters.loadXMLFile_Slash("Slashes.xml")) {
        why = "the character tables did not load";
        return false;
    }
    return true;
}

bool VillageHost::keyPressed(const OIS::KeyEvent& event) {
    // A key that onKey takes is neither acted on nor logged here. The others are logged by number,
    // Escape and F12 included: F12 gives "village: key 88".
    if (onKey && onKey(event.key))
        return true;
    if (event.key == OIS::KC_ESCAPE)
        getRenderDevice()->quit();
    if (event.key == OIS::KC_F12)
        savePicture();
    Ogre::LogManager::getSingleton().logMessage("village: key " + std::to_string(event.key));
    return true;
}

void VillageHost::savePicture() {
    std::filesystem::create_directories(kPictureFolder);
    // The count is raised before use, so the first picture of a run is village-1.png and the next
    // village-2.png.
    const std::string file = std::string(kPictureFolder) + "/village-" + std::to_string(++m_pictures) + ".png";
    getRenderDevice()->getRenderWindow()->writeContentsToFile(file);
    Ogre::LogManager::getSingleton().logMessage("village: picture " + file);
}

bool VillageHost::mouseMoved(const OIS::MouseEvent& event) {
    if (onMouseMoved)
        onMouseMoved(event.state);
    return true;
}

bool VillageHost::mousePressed(const OIS::MouseEvent& event, OIS::MouseButtonID id) {
    if (onMouseButton)
        onMouseButton(event.state, id, /*pressed=*/true);
    Ogre::LogManager::getSingleton().logMessage("village: button " + std::to_string(id) + " at " +
                                                std::to_string(event.state.X.abs) + "," +
                                                std::to_string(event.state.Y.abs));
    return true;
}

bool VillageHost::mouseReleased(const OIS::MouseEvent& event, OIS::MouseButtonID id) {
    if (onMouseButton)
        onMouseButton(event.state, id, /*pressed=*/false);
    return true;
}

} // namespace village
