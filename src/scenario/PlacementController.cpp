/*
 * Keeps the placement of a cut-scene member as four separate tracks, for visibility, position,
 * scale and orientation, together with a start placement. The add methods take states by frame and
 * leave out values that are out of bounds. placementAt then reads the four tracks at one time,
 * blending the last three with the start values, and marks which parts may be used. The start
 * should be set before the first reading, and clearing the states does not touch it.
 */
#include "OrvelEngine/scenario/PlacementController.h"

#include "TrackBounds.h"

namespace OrvelEngine {
namespace {

// Apart from Empty, the value is carried over by its number, so the two enums must keep the same
// numbering; reordering one alone would change the results without a compile error.
PlacementController::BOUNDRET toBound(TrackBound bound) {
    return bound == TrackBound::Empty ? PlacementController::BR_NONE
                                      : static_cast<PlacementController::BOUNDRET>(bound);
}

} // namespace

void PlacementController::addVisibleState(unsigned int frame, bool visible) {
    m_visible.add({frame, visible});
}

void PlacementController::addPosState(unsigned int frame, const Ogre::Vector3& position) {
    // A refused state leaves no key, so the track behaves as if the frame had never named a
    // position.
    if (trackbounds::isPosition(position))
        m_positions.add({frame, position});
}

void PlacementController::addScaleState(unsigned int frame, float scale) {
    // Zero passes along with the ordinary scales, so a member can be shrunk to nothing.
    if (trackbounds::isScaleOrZero(scale))
        m_scales.add({frame, scale});
}

void PlacementController::addRotateState(unsigned int frame, const Ogre::Quaternion& orientation) {
    if (data::isRotation(orientation))
        m_orientations.add({frame, orientation});
}

void PlacementController::setStart(const Ogre::Vector3& position, const Ogre::Quaternion& orientation, float scale) {
    // The start is taken whole or not at all: with a good position but a scale out of bounds, all
    // three earlier values stay, and no mixed placement arises.
    if (!trackbounds::isPosition(position) || !data::isRotation(orientation) || !trackbounds::isScaleOrZero(scale))
        return;
    m_startPosition = position;
    m_startOrientation = orientation;
    m_startScale = scale;
}

// Only the keys go. The start placement stays, so a member can be given new states without being
// initialised again.
void PlacementController::clearStates() {
    m_visible.clear();
    m_positions.clear();
    m_scales.clear();
    m_orientations.clear();
}

PlacementController::BOUNDRET PlacementController::_getInterpolatedVisible(float time, bool& visible) const {
    // Visibility is on or off, so it gets neither an interpolater nor a start value, unlike the
    // three tracks below.
    return toBound(visibleAt(m_visible, time, StateValue(), visible));
}

PlacementController::BOUNDRET PlacementController::_getInterpolatedPos(float time, Ogre::Vector3& position) const {
    // The start position takes part in the blend, so the member can travel from it towards its
    // first key.
    return toBound(blendFromStart(m_positions, time, m_startPosition, StateValue(), vec3Interpolater, position));
}

PlacementController::BOUNDRET PlacementController::_getInterpolatedScale(float time, float& scale) const {
    return toBound(blendFromStart(m_scales, time, m_startScale, StateValue(), realInterpolater, scale));
}

PlacementController::BOUNDRET PlacementController::_getInterpolatedRotate(float time,
                                                                          Ogre::Quaternion& orientation) const {
    return toBound(
        blendFromStart(m_orientations, time, m_startOrientation, StateValue(), quatInterpolater, orientation));
}

// The bounds that the four readers return are not looked at here; the values themselves are
// checked afterwards. Visibility has no valid flag, so callers can apply it as it stands.
PlacementController::Placement PlacementController::placementAt(float time) const {
    Placement placement;
    _getInterpolatedVisible(time, placement.visible);
    _getInterpolatedPos(time, placement.position);
    _getInterpolatedScale(time, placement.scale);
    _getInterpolatedRotate(time, placement.orientation);
    // Blends of valid states can still come out of range (opposite rotations cancel, a time before 0
    // extrapolates): such a part of the placement is not handed on, and the member keeps what it had.
    placement.positionValid = trackbounds::isPosition(placement.position);
    placement.scaleValid = trackbounds::isScaleOrZero(placement.scale);
    placement.orientationValid = data::isRotation(placement.orientation);
    return placement;
}

} // namespace OrvelEngine
