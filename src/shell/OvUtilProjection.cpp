/*
 * Converts between viewport pixels and world space through an Ogre camera. Picking turns a pixel
 * into a world ray, while both projections share one helper that rejects points not in front of
 * the camera. One projection yields pixels, the other normalised device coordinates.
 */
#include "OrvelEngine/shell/OvUtil.h"

#include <OgreCamera.h>
#include <OgreRay.h>
#include <OgreViewport.h>

namespace OrvelEngine {
namespace {

/// Normalised device x and y of a world position; false when it lies on or behind the camera's
/// plane, where dividing by w would mirror or blow up the result.
bool projectToDevice(const Ogre::Camera* camera, const Ogre::Vector3& position, Ogre::Vector2& device) {
    const Ogre::Vector4 clip = camera->getProjectionMatrix() *
                               (camera->getViewMatrix() * Ogre::Vector4(position.x, position.y, position.z, 1));
    if (clip.w <= 0)
        return false;
    device = Ogre::Vector2(clip.x / clip.w, clip.y / clip.w);
    return true;
}

} // namespace

void OvUtil_getPickRay(Ogre::Camera* camera, int x, int y, Ogre::Vector3& origin, Ogre::Vector3& direction) {
    const Ogre::Viewport* viewport = camera->getViewport();
    // Without a usable viewport the outputs keep the caller's values, and nothing reports it.
    if (!viewport || viewport->getActualWidth() <= 0 || viewport->getActualHeight() <= 0)
        return;
    const Ogre::Ray ray = camera->getCameraToViewportRay(
        static_cast<Ogre::Real>(x) / static_cast<Ogre::Real>(viewport->getActualWidth()),
        static_cast<Ogre::Real>(y) / static_cast<Ogre::Real>(viewport->getActualHeight()));
    origin = ray.getOrigin();
    direction = ray.getDirection();
}

bool OvUtil_World2ScreenPosition(const Ogre::Camera* camera, const Ogre::Vector3& position, POINT& point) {
    const Ogre::Viewport* viewport = camera->getViewport();
    Ogre::Vector2 device;
    if (!viewport || !projectToDevice(camera, position, device))
        return false;
    const int halfWidth = viewport->getActualWidth() / 2;
    const int halfHeight = viewport->getActualHeight() / 2;
    // Device x runs from -1 to 1 and y points up, while pixel rows grow downwards, hence the
    // flipped y. In an 800 by 600 viewport, device (0.5, 0.5) becomes pixel (600, 150). Points
    // outside the view still return true, with coordinates beyond the viewport.
    point.x = static_cast<long>(static_cast<Ogre::Real>(halfWidth) * (device.x + 1));
    point.y = static_cast<long>(static_cast<Ogre::Real>(halfHeight) * (1 - device.y));
    return true;
}

bool OvUtil_World2ScreenPosition(const Ogre::Camera* camera, const Ogre::Vector3& position, Ogre::Vector2& screen) {
    // Gives device coordinates, not pixels, and needs no viewport.
    return projectToDevice(camera, position, screen);
}

} // namespace OrvelEngine
