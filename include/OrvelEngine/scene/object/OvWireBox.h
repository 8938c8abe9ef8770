#pragma once
// The twelve edges of a box around a node, as line points.

#include "OrvelEngine/scene/object/OvLine.h"

namespace OrvelEngine {

/// A line whose points are the edges of a box centred on its node's origin: each of the six faces adds its four
/// edges as segments (two consecutive points each), so every edge is listed twice. Kind SceneObjType::Line, in the
/// lines' map. Created by OvScene::createWireBox on a child node of its own. Host thread only.
class OV_EXPORT OvWireBox : public OvLine {
public:
    OvWireBox(OvScene* scene, Ogre::SceneNode* node, const String& name);

    /// Replaces the points by the 48 of a box of these half-extents and stores them; leaves the dirty flag clear.
    /// Half-extents beyond the world change nothing.
    virtual void setSize(const Ogre::Vector3& halfExtents);
    /// The half-extents given last; zero until set.
    const Ogre::Vector3& getSize() const { return m_size; }

private:
    Ogre::Vector3 m_size = Ogre::Vector3::ZERO;
};

} // namespace OrvelEngine
