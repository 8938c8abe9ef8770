#include "OrvelEngine/scene/object/OvWireBox.h"

#include "data/ValueBounds.h"

namespace OrvelEngine {
namespace {

/// A box corner as the signs of its half-extents.
struct Corner {
    float x, y, z;
};

constexpr int kFaces = 6;
constexpr int kFaceCorners = 4;

/// Each face as the closed loop of its corners; every loop edge becomes one segment.
constexpr Corner kFaceLoops[kFaces][kFaceCorners] = {
    {{-1, 1, 1}, {1, 1, 1}, {1, 1, -1}, {-1, 1, -1}},     // +y
    {{-1, -1, 1}, {1, -1, 1}, {1, -1, -1}, {-1, -1, -1}}, // -y
    {{-1, 1, 1}, {1, 1, 1}, {1, -1, 1}, {-1, -1, 1}},     // +z
    {{-1, 1, -1}, {1, 1, -1}, {1, -1, -1}, {-1, -1, -1}}, // -z
    {{-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}}, // -x
    {{1, -1, 1}, {1, 1, 1}, {1, 1, -1}, {1, -1, -1}},     // +x
};

} // namespace

OvWireBox::OvWireBox(OvScene* scene, Ogre::SceneNode* node, const String& name)
    : OvLine(scene, node, name, /*flag=*/false) {}

void OvWireBox::setSize(const Ogre::Vector3& halfExtents) {
    // Either sign spans the same box; beyond the world it spans none.
    if (!data::isWithin(data::Meaning::Position, halfExtents))
        return;
    m_size = halfExtents;
    clearPoints();
    for (const auto& loop : kFaceLoops) {
        for (int k = 0; k < kFaceCorners; ++k) {
            for (const Corner& corner : {loop[k], loop[(k + 1) % kFaceCorners]})
                addPoint(Ogre::Vector3(corner.x, corner.y, corner.z) * halfExtents);
        }
    }
    update();
}

} // namespace OrvelEngine
