/*
 * Samples a uniform cubic B-spline through a sliding window of four control vertices, one segment
 * per window. The entry point checks the counts, turns each window into cubic coefficients and
 * lets a helper write the points by additions alone. Called without an output array, it only
 * reports how many points to make room for.
 */
#include "OrvelEngine/shell/OvUtil.h"

#include <OgreMatrix4.h>

namespace OrvelEngine {
namespace {

/// Control vertices a cubic segment spans.
constexpr int kVerticesPerSegment = 4;

/// The uniform cubic B-spline basis, scaled below by kBasisScale.
const Ogre::Matrix4 kBasis(-1, 3, -3, 1, //
                           3, -6, 3, 0,  //
                           -3, 0, 3, 0,  //
                           1, 4, 1, 0);

/// One sixth, as the curves of the content were made with.
constexpr Ogre::Real kBasisScale = 0.166667f;

constexpr int kAxes = 3;

/// Writes the points of one segment by forward differencing.
void sampleSegment(const Ogre::Matrix4& coefficients, Ogre::Real step, int points, int stride, Ogre::Real* out) {
    const Ogre::Real h2 = step * step;
    const Ogre::Real h3 = h2 * step;
    for (int axis = 0; axis < kAxes; ++axis) {
        const Ogre::Real a = coefficients[0][axis];
        const Ogre::Real b = coefficients[1][axis];
        const Ogre::Real c = coefficients[2][axis];
        Ogre::Real value = coefficients[3][axis];
        // These are the first, second and third differences of a*t^3 + b*t^2 + c*t + d at t = 0.
        Ogre::Real first = a * h3 + b * h2 + c * step;
        Ogre::Real second = 6 * a * h3 + 2 * b * h2;
        const Ogre::Real third = 6 * a * h3;
        for (int k = 0; k < points; ++k) {
            out[k * stride + axis] = value;
            // The order counts: each sum needs the next difference before that one advances. With
            // a = 1, b = c = d = 0 and step 1 the values run 0, 1, 8, 27.
            value += first;
            first += second;
            second += third;
        }
    }
}

} // namespace

int BSplineCurveCV(int count, const Ogre::Vector3* controlVertices, Ogre::Vector3* output, int* pointCount, int steps,
                   int stride) {
    if (count < kVerticesPerSegment || steps < 1)
        return -1;
    const int segments = count - (kVerticesPerSegment - 1);
    // A segment leaves out its end, which is the start of the next one, so joints are not written
    // twice. Six vertices and steps = 5 give 3 segments of 4 points, 12 in all, at t = 0, 0.25,
    // 0.5 and 0.75.
    const int pointsPerSegment = steps - 1;
    if (pointCount)
        *pointCount = pointsPerSegment * segments;
    if (!output)
        return 1;
    if (pointsPerSegment == 0)
        return 0;
    const Ogre::Real step = 1.0f / static_cast<Ogre::Real>(pointsPerSegment);
    Ogre::Real* out = output->ptr();
    for (int i = 0; i < segments; ++i) {
        Ogre::Matrix4 geometry = Ogre::Matrix4::ZERO;
        for (int row = 0; row < kVerticesPerSegment; ++row)
            for (int axis = 0; axis < kAxes; ++axis)
                geometry[row][axis] = controlVertices[i + row][axis];
        // The rows hold the cubic, square, linear and constant terms of x, y and z.
        const Ogre::Matrix4 coefficients = (kBasis * geometry) * kBasisScale;
        // The stride counts Reals, not vectors: tightly packed points need 3.
        sampleSegment(coefficients, step, pointsPerSegment, stride, out + i * pointsPerSegment * stride);
    }
    return 0;
}

} // namespace OrvelEngine
