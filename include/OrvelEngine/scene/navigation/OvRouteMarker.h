#pragma once
// Arrows on the ground along the route the player walks.

#include "OrvelEngine/OvPrerequisites.h"

#include <OgreColourValue.h>
#include <OgreVector.h>

#include <list>
#include <memory>

class CManualObject;

namespace OrvelEngine {

class OvScene;

/// Draws a trail of flat arrow quads, 1 by 1 world unit, lying on the terrain along a route, and takes them away
/// as the player walks past them. Drawn by one manual object, in render-queue group 90, attached to a node the host
/// gives (borrowed; it must outlive the marker). The host creates it and calls update each frame. Host thread only.
class OV_EXPORT OvRouteMarker {
public:
    /// Render-queue group of the quads: above the scene, under the interface.
    static constexpr unsigned char kRenderQueueGroup = 90;
    /// Height of the quads above the ground, in world units.
    static constexpr float kLift = 0.15f;
    /// A marker is taken once the player is closer than the root of this, in the ground plane.
    static constexpr float kReachSquared = 2.0f;
    static constexpr float kDirectionReachSquared = 1.0f;

    /// Markers every `spacing` world units; a spacing of 0 or less gives one marker at the start of a route.
    OvRouteMarker(OvScene* scene, const String& materialName, Ogre::SceneNode* node, float spacing);
    ~OvRouteMarker();
    OvRouteMarker(const OvRouteMarker&) = delete;
    OvRouteMarker& operator=(const OvRouteMarker&) = delete;

    /// Replaces the markers with those along the points (y is taken from the terrain) and shows them. A route of
    /// one point gets none. Returns whether the markers are shown (true).
    bool setNewRoute(std::list<Ogre::Vector3>& points);
    /// One marker at `from`, pointing to `to`, in the colour given. Returns whether it is shown.
    bool setNewDirction(const Ogre::Vector3& from, const Ogre::Vector3& to, const Ogre::ColourValue& colour);

    /// Takes the markers up to and including the first one within reach of the player's position. True when that
    /// took the last marker. A position within 0.001 of the last one acted on is not looked at.
    bool update(const Ogre::Vector3& position);
    /// As update with a reach of 1 and every position looked at.
    bool updateDir(const Ogre::Vector3& position);

    /// Takes every marker and hides the object; returns whether it is shown (false).
    bool clearAll();
    bool isMarkerListEmpty() const { return m_markers.empty(); }
    /// Draws the quads this frame when the camera sees them; once called, they draw only in frames it is called.
    void CullRender(Ogre::Camera& camera);

protected:
    /// The point `distance` along the route, on the ground, with the route's direction there and the ground's
    /// normal. False beyond the route's end, or for a route without segments.
    bool getRoutePos(float distance, Ogre::Vector3& position, Ogre::Vector3& direction, Ogre::Vector3& normal);
    /// Rebuilds the quads from the markers.
    void refreshRoute();
    /// Returns whether the object is shown.
    bool hideRoute(bool hide);

private:
    struct Marker {
        Ogre::Vector3 c0, c1, c2, c3;
        Ogre::Vector3 centre;
    };

    float groundHeight(float x, float z);
    Marker markerAt(const Ogre::Vector3& position, const Ogre::Vector3& direction, const Ogre::Vector3& normal) const;
    void setRoutePoints(const std::list<Ogre::Vector3>& points);
    bool takeReached(const Ogre::Vector3& position, float reachSquared);

    OvScene* m_scene;
    String m_materialName;
    float m_spacing;
    std::unique_ptr<CManualObject> m_manualObject;
    std::list<Marker> m_markers;
    std::list<Ogre::Vector3> m_routePoints;
    Ogre::Vector3 m_lastPosition = Ogre::Vector3::ZERO;
    Ogre::ColourValue m_colour = Ogre::ColourValue::White;
};

} // namespace OrvelEngine
