/*
 * Lays a row of flat quads along a route on the ground and takes them away as a position comes
 * near them. setNewRoute and setNewDirction store the points at ground height, turn them into
 * markers through getRoutePos and markerAt, then rebuild the mesh and show it. Afterwards update
 * or updateDir is called with the current position; takeReached drops the markers reached and
 * rebuilds the mesh from those left. m_markers is what gets drawn, while m_routePoints is only the
 * line it was sampled from.
 */
#include "OrvelEngine/scene/navigation/OvRouteMarker.h"

#include "OrvelEngine/scene/OvScene.h"
#include "effect/EffectMaterials.h"

#include <rk/render/CManualObject.h>

#include <OgreMath.h>
#include <OgreSceneNode.h>

namespace OrvelEngine {
namespace {

// Used both along and across the direction, so a marker is a square with sides of one world unit.
constexpr float kHalfLength = 0.5f;
/// Offsets of the three ground points whose face gives the normal under a marker.
constexpr float kNormalProbe = 0.1f;
constexpr float kNormalProbeBack = 0.05f;

} // namespace

OvRouteMarker::OvRouteMarker(OvScene* scene, const String& materialName, Ogre::SceneNode* node, float spacing)
    : m_scene(scene), m_materialName(materialName), m_spacing(spacing),
      m_manualObject(std::make_unique<CManualObject>("OvRouteMarker")) {
    m_manualObject->setRenderQueueGroup(kRenderQueueGroup);
    m_manualObject->setMaterial(effectScriptMaterial(materialName));
    if (node)
        node->attachObject(m_manualObject.get());
}

// The node holds a bare pointer to the object, so it is detached before the unique_ptr frees it.
OvRouteMarker::~OvRouteMarker() {
    if (m_manualObject->getParentSceneNode())
        m_manualObject->getParentSceneNode()->detachObject(m_manualObject.get());
}

float OvRouteMarker::groundHeight(float x, float z) {
    return m_scene ? m_scene->getTerrainHeight(x, z, /*exact=*/false) : 0.0f;
}

// Works on copies, so the caller's list keeps its heights. Old markers go as well, since they were
// sampled from the previous line.
void OvRouteMarker::setRoutePoints(const std::list<Ogre::Vector3>& points) {
    m_markers.clear();
    m_routePoints.clear();
    for (Ogre::Vector3 point : points) {
        point.y = groundHeight(point.x, point.z);
        m_routePoints.push_back(point);
    }
}

bool OvRouteMarker::setNewRoute(std::list<Ogre::Vector3>& points) {
    setRoutePoints(points);
    Ogre::Vector3 position;
    Ogre::Vector3 direction;
    Ogre::Vector3 normal;
    // Distances are index times spacing rather than a running sum, so rounding errors do not build
    // up. With segments of length 3 and 4 and a spacing of 2, markers land at 0, 2, 4 and 6; 8
    // lies past the end and stops the loop.
    for (int index = 0; getRoutePos(static_cast<float>(index) * m_spacing, position, direction, normal); ++index) {
        m_markers.push_back(markerAt(position, direction, normal));
        // Without a forward spacing every further distance would be the start again.
        if (!(m_spacing > 0.0f))
            break;
    }
    refreshRoute();
    return hideRoute(false);
}

bool OvRouteMarker::setNewDirction(const Ogre::Vector3& from, const Ogre::Vector3& to,
                                   const Ogre::ColourValue& colour) {
    setRoutePoints({from, to});
    // The colour stays in the member, so a later setNewRoute draws with it too.
    m_colour = colour;
    Ogre::Vector3 position;
    Ogre::Vector3 direction;
    Ogre::Vector3 normal;
    if (getRoutePos(0.0f, position, direction, normal))
        m_markers.push_back(markerAt(position, direction, normal));
    refreshRoute();
    return hideRoute(false);
}

// True only when this call took the last marker. Once the list is empty the answer is false, so an
// arrival is reported once.
bool OvRouteMarker::update(const Ogre::Vector3& position) {
    if (position.positionEquals(m_lastPosition) || m_markers.empty())
        return false;
    m_lastPosition = position;
    return takeReached(position, kReachSquared);
}

// Has no test for an unchanged position, so the distance is checked on each call while a marker is
// left.
bool OvRouteMarker::updateDir(const Ogre::Vector3& position) {
    if (m_markers.empty())
        return false;
    return takeReached(position, kDirectionReachSquared);
}

// Searches from the start of the route for the first marker within reach, measured on the ground
// plane without height. That marker goes together with those before it, so ones that were passed
// at a distance do not stay behind: if the third of five is the first in reach, three go and two
// remain.
bool OvRouteMarker::takeReached(const Ogre::Vector3& position, float reachSquared) {
    auto reached = m_markers.begin();
    for (; reached != m_markers.end(); ++reached) {
        const float dx = position.x - reached->centre.x;
        const float dz = position.z - reached->centre.z;
        if (dx * dx + dz * dz < reachSquared)
            break;
    }
    if (reached == m_markers.end())
        return false;
    m_markers.erase(m_markers.begin(), std::next(reached));
    refreshRoute();
    return m_markers.empty();
}

// The old triangles stay in the mesh and are merely hidden; the next route or direction rebuilds
// it and shows it again.
bool OvRouteMarker::clearAll() {
    m_markers.clear();
    m_routePoints.clear();
    return hideRoute(true);
}

void OvRouteMarker::CullRender(Ogre::Camera& camera) {
    m_manualObject->CullRender(camera);
}

bool OvRouteMarker::getRoutePos(float distance, Ogre::Vector3& position, Ogre::Vector3& direction,
                                Ogre::Vector3& normal) {
    if (m_routePoints.empty())
        return false;
    float startLength = 0.0f;
    // A single point has no segment and gives false. The range is half open, so a joint belongs to
    // the segment that starts there, the very end of the route to none, and a segment of zero
    // length is never normalised.
    for (auto start = m_routePoints.begin(), end = std::next(start); end != m_routePoints.end(); ++start, ++end) {
        const float length = start->distance(*end);
        if (startLength <= distance && distance < startLength + length) {
            direction = (*end - *start).normalisedCopy();
            position = *start + direction * (distance - startLength);
            position.y = groundHeight(position.x, position.z);
            const auto ground = [this](float x, float z) { return Ogre::Vector3(x, groundHeight(x, z), z); };
            // The order of the three points decides the sign: on flat ground their face normal
            // points up, along +y.
            normal =
                Ogre::Math::calculateBasicFaceNormal(ground(position.x - kNormalProbe, position.z - kNormalProbeBack),
                                                     ground(position.x, position.z + kNormalProbe),
                                                     ground(position.x + kNormalProbe, position.z - kNormalProbeBack));
            return true;
        }
        startLength += length;
    }
    return false;
}

OvRouteMarker::Marker OvRouteMarker::markerAt(const Ogre::Vector3& position, const Ogre::Vector3& direction,
                                              const Ogre::Vector3& normal) const {
    const Ogre::Vector3 back = position - direction * kHalfLength;
    const Ogre::Vector3 front = position + direction * kHalfLength;
    // For a normal of +y and a direction of +z the cross product is +x, so c0 and c2 lie on the +x
    // side. The lift keeps the quad from coinciding with the ground.
    const Ogre::Vector3 side = normal.crossProduct(direction).normalisedCopy() * kHalfLength;
    const Ogre::Vector3 lift(0.0f, kLift, 0.0f);
    return Marker{back + side + lift, back - side + lift, front + side + lift, front - side + lift, position + lift};
}

void OvRouteMarker::refreshRoute() {
    m_manualObject->clear();
    m_manualObject->begin(CManualObject::TriangleList);
    m_manualObject->colour(m_colour);
    const auto vertex = [this](const Ogre::Vector3& point, float u, float v) {
        m_manualObject->position(point);
        m_manualObject->textureCoord(u, v);
    };
    for (const Marker& marker : m_markers) {
        // Both triangles share the edge from c2 to c1 and wind the same way, so they face the same
        // side.
        vertex(marker.c2, 0.0f, 1.0f);
        vertex(marker.c0, 1.0f, 1.0f);
        vertex(marker.c1, 1.0f, 0.0f);
        vertex(marker.c2, 0.0f, 1.0f);
        vertex(marker.c1, 1.0f, 0.0f);
        vertex(marker.c3, 0.0f, 0.0f);
    }
    m_manualObject->end();
}

// Returns the visibility after the change, not whether the call succeeded.
bool OvRouteMarker::hideRoute(bool hide) {
    m_manualObject->setVisible(!hide);
    return m_manualObject->getVisible();
}

} // namespace OrvelEngine
