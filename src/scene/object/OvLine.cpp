/*
 * Holds an editable list of points and flags through m_dirty when a point is added or changed.
 * Points that fail the position bounds are ignored without notice, so the count may be lower than
 * the number of addPoint calls.
 */
#include "OrvelEngine/scene/object/OvLine.h"

#include "OwnedNode.h"
#include "data/ValueBounds.h"

namespace OrvelEngine {

OvLine::OvLine(OvScene* scene, Ogre::SceneNode* node, const String& name, bool flag)
    : OvSceneObj(scene, node, name), m_flag(flag) {}

OvLine::~OvLine() {
    destroyOwnedNode(*this);
}

void OvLine::setNumPoints(int count) {
    // Existing points are kept and new ones start at zero: going from 3 to 5 adds two zero points,
    // and a negative count empties the list.
    m_points.resize(count > 0 ? static_cast<std::size_t>(count) : 0, Ogre::Vector3::ZERO);
}

void OvLine::addPoint(const Ogre::Vector3& point) {
    if (!data::isWithin(data::Meaning::Position, point))
        return;
    m_points.push_back(point);
    m_dirty = true;
}

const Ogre::Vector3& OvLine::getPoint(int index) const {
    return inRange(index) ? m_points[static_cast<std::size_t>(index)] : Ogre::Vector3::ZERO;
}

void OvLine::updatePoint(int index, const Ogre::Vector3& point) {
    if (!inRange(index) || !data::isWithin(data::Meaning::Position, point))
        return;
    m_points[static_cast<std::size_t>(index)] = point;
    m_dirty = true;
}

void OvLine::clearPoints() {
    m_points.clear();
    m_dirty = false;
}

} // namespace OrvelEngine
