/*
 * Supplies the blend functions that tracks use between two keys, and a projection from world to
 * screen coordinates. The fraction u is not clamped: the linear blends return a at 0 and b at 1
 * and extrapolate outside that range.
 */
#include "OrvelEngine/scenario/KeyTrack.h"

#include <OgreCamera.h>

namespace OrvelEngine {
namespace {

/// Screen coordinates are bounded to this many half views from the middle.
constexpr float kScreenBound = 3.0f;

} // namespace

Ogre::Vector3 vec3Interpolater(const Ogre::Vector3& a, const Ogre::Vector3& b, float u) {
    return (1.0f - u) * a + u * b;
}

// Opposite vectors cancel at u = 0.5, and the result is then a zero vector, not a direction.
Ogre::Vector3 vec3InterpolaterWithNormalize(const Ogre::Vector3& a, const Ogre::Vector3& b, float u) {
    return vec3Interpolater(a, b, u).normalisedCopy();
}

Ogre::Vector2 vec2Interpolater(const Ogre::Vector2& a, const Ogre::Vector2& b, float u) {
    return (1.0f - u) * a + u * b;
}

Ogre::Vector2 vec2InterpolaterWithNormalize(const Ogre::Vector2& a, const Ogre::Vector2& b, float u) {
    return vec2Interpolater(a, b, u).normalisedCopy();
}

float realInterpolater(float a, float b, float u) {
    return u * b + (1.0f - u) * a;
}

// Holds a until u reaches 1: at 0.99 it is still a.
bool boolInterpolaterFloor(bool a, bool b, float u) {
    return u < 1.0f ? a : b;
}

unsigned int uint32InterpolaterFloor(unsigned int a, unsigned int b, float u) {
    return u < 1.0f ? a : b;
}

unsigned int uint32InterpolaterCeil(unsigned int, unsigned int b, float) {
    return b;
}

// Without the shortest path the signs of the quaternions matter, so a turn of more than 180
// degrees keeps its long way round.
Ogre::Quaternion quatInterpolater(const Ogre::Quaternion& a, const Ogre::Quaternion& b, float u) {
    return Ogre::Quaternion::Slerp(u, a, b, /*shortestPath=*/false);
}

bool worldPos2ScreenPos(Ogre::Camera* camera, const Ogre::Vector3& world, Ogre::Vector2& screen) {
    const Ogre::Vector3 view = camera->getViewMatrix() * world;
    // Ogre cameras look down negative z, so such a point lies beside or behind the eye and has no
    // usable projection.
    if (view.z >= 0.0f) {
        screen = Ogre::Vector2(-kScreenBound, -kScreenBound);
    } else {
        const Ogre::Vector3 projected = camera->getProjectionMatrix() * view;
        screen = Ogre::Vector2(projected.x, projected.y);
    }
    screen.x = Ogre::Math::Clamp(screen.x, -kScreenBound, kScreenBound);
    screen.y = Ogre::Math::Clamp(screen.y, -kScreenBound, kScreenBound);
    if (std::abs(screen.x) < kScreenBound && std::abs(screen.y) < kScreenBound)
        return true;
    // On failure screen holds a flag per axis instead of a position. A clamped (3, 0.5) becomes
    // (0, 1), as the upper bound is excluded; a point behind the camera becomes (1, 1).
    const auto inside = [](float c) { return c >= -kScreenBound && c < kScreenBound ? 1.0f : 0.0f; };
    screen = Ogre::Vector2(inside(screen.x), inside(screen.y));
    return false;
}

} // namespace OrvelEngine
