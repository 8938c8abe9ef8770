/*
 * Answers visibility and picking questions for the renderer's current camera: whether a sphere is
 * in view, which models a ray meets, and where a ray crosses the terrain. Screen positions become
 * rays in cameraRay and boxes are tested in rayDistance. The scene and terrain hits are kept in
 * member lists that the next query of the same kind clears.
 */
#include <rk/render/CCameraMgr.h>

#include <rk/render/CObjectDraw.h>
#include <rk/render/RkAvatar.h>
#include <rk/render/RkRender.h>

#include <OgreCamera.h>
#include <OgreSphere.h>
#include <OgreViewport.h>

RK_DEFINE_INSTANCE(CCameraMgr);

namespace {

// Each halving cuts the interval in two, so 12 of them narrow one terrain step to 1/4096 of its
// length.
constexpr int kBisections = 12;

Ogre::Camera* camera() {
    return RkRender::Instance() ? RkRender::Instance()->GetCamera() : nullptr;
}

// Writes the distance on a hit and leaves it untouched on a miss; a ray that starts inside the box
// hits at 0.
bool rayDistance(const Ogre::Ray& ray, const Ogre::AxisAlignedBox& box, float& distance) {
    const std::pair<bool, Ogre::Real> hit = ray.intersects(box);
    if (!hit.first)
        return false;
    distance = hit.second;
    return true;
}

} // namespace

// Without a camera nothing counts as culled, so callers go on drawing.
bool CCameraMgr::IsCullingOut(const Ogre::Vector3& centre, float radius) const {
    const Ogre::Camera* view = camera();
    return view && !view->isVisible(Ogre::Sphere(centre, radius));
}

const std::vector<SceneInst*>& CCameraMgr::TestRayIntersectSceneObj(const Ogre::Vector3& origin,
                                                                    const Ogre::Vector3& direction) {
    // The caller gets a reference to this list, so its contents last until the next call.
    m_sceneHits.clear();
    const Ogre::Camera* view = camera();
    RkRender* render = RkRender::Instance();
    if (!view || !render)
        return m_sceneHits;
    // A unit direction makes the hit distances world lengths, which can then be compared with the
    // reach below.
    const Ogre::Ray ray(origin, direction.normalisedCopy());
    // An object whose face the camera stands on still cuts into the view: the reach goes past the camera by its
    // near-clip distance. So an object that the camera collision has just pulled the camera onto is hit, fades,
    // stops holding the camera back, and stays hit while the camera goes back behind it.
    const float reach = (view->getDerivedPosition() - origin).length() + view->getNearClipDistance();
    for (RkAvatar* model : render->GetRenderAvatar()) {
        Ogre::AxisAlignedBox bounds;
        float distance = 0;
        if (model->GetOwner() || !model->getVisible() || !CObjectDraw::_worldBounds(*model, bounds))
            continue;
        if (rayDistance(ray, bounds, distance) && distance <= reach)
            m_sceneHits.push_back(&CObjectDraw::Instance()->_sceneInst(*model));
    }
    return m_sceneHits;
}

bool CCameraMgr::aboveTerrain(const Ogre::Vector3& point, bool& above) const {
    float height = 0;
    if (!m_terrain->getTerrainHeightAt(point.x, point.z, height))
        return false;
    above = point.y > height;
    return true;
}

// Walks along the ray in fixed steps, notes where it changes sides of the terrain, and refines
// each change by bisection. Distances are multiples of the ray's direction, so they are world
// lengths when that is a unit vector.
bool CCameraMgr::GetTerrainPickByRay(const Ogre::Ray& ray, float& distance) {
    m_terrainHits.clear();
    distance = kNoHitDistance;
    if (!m_terrain)
        return false;
    bool wasAbove = false;
    bool known = aboveTerrain(ray.getOrigin(), wasAbove);
    for (float t = kTerrainPickStep; t <= kTerrainPickRange; t += kTerrainPickStep) {
        bool above = false;
        if (!aboveTerrain(ray.getPoint(t), above)) {
            // Where there is no terrain height the previous side is forgotten, so a change of side
            // across a gap is not taken for a crossing.
            known = false;
            continue;
        }
        // With samples above at two steps and below at three, low starts at two steps and high at
        // three; low stays on the old side while high moves down towards the crossing.
        if (known && above != wasAbove) {
            float low = t - kTerrainPickStep;
            float high = t;
            for (int i = 0; i < kBisections; ++i) {
                const float middle = 0.5f * (low + high);
                // Preset to the old side, so a middle point without terrain moves low, not high.
                bool middleAbove = wasAbove;
                aboveTerrain(ray.getPoint(middle), middleAbove);
                (middleAbove == wasAbove ? low : high) = middle;
            }
            m_terrainHits.push_back(high);
        }
        wasAbove = above;
        known = true;
    }
    if (m_terrainHits.empty())
        return false;
    // Steps go outward from the origin, so the first crossing found is the nearest.
    distance = m_terrainHits.front();
    return true;
}

bool CCameraMgr::cameraRay(float x, float y, Ogre::Ray& ray) const {
    const Ogre::Camera* view = camera();
    if (!view || !view->getViewport())
        return false;
    // Ogre wants viewport fractions, not pixels: x = 400 in a viewport 800 wide becomes 0.5.
    const Ogre::Viewport* viewport = view->getViewport();
    ray = view->getCameraToViewportRay(x / float(viewport->getActualWidth()), y / float(viewport->getActualHeight()));
    return true;
}

bool CCameraMgr::TestRayIntersectGameObj(float x, float y, const Ogre::Vector3& minimum, const Ogre::Vector3& maximum,
                                         float& distance) const {
    Ogre::Ray ray;
    return cameraRay(x, y, ray) && rayDistance(ray, Ogre::AxisAlignedBox(minimum, maximum), distance);
}

bool CCameraMgr::TestRayIntersectAvatar(int /*renderId*/, float x, float y, const Ogre::Vector3& halfSize,
                                        const Ogre::Vector3& offset, const Ogre::Vector3& position,
                                        float& distance) const {
    Ogre::Ray ray;
    const Ogre::Vector3 centre = position + offset;
    // A box needs its minimum below its maximum, so the signs of the half sizes are dropped: -2
    // serves as 2.
    const Ogre::Vector3 half(std::abs(halfSize.x), std::abs(halfSize.y), std::abs(halfSize.z));
    return cameraRay(x, y, ray) && rayDistance(ray, Ogre::AxisAlignedBox(centre - half, centre + half), distance);
}
