/*
 * Stores a list of placements, each a position, orientation and scale, that callers add in order
 * and read back by index. The scene node is destroyed with the object.
 */
#include "OrvelEngine/scene/object/OvInstance.h"

#include "OwnedNode.h"

namespace OrvelEngine {

OvInstance::OvInstance(OvScene* scene, Ogre::SceneNode* node, const String& name) : OvSceneObj(scene, node, name) {}

OvInstance::~OvInstance() {
    destroyOwnedNode(*this);
}

void OvInstance::addEntity(const Ogre::Vector3& position, const Ogre::Quaternion& orientation,
                           const Ogre::Vector3& scale) {
    m_entities.push_back({position, orientation, scale});
}

const OvInstance::InstacedEntity& OvInstance::getInstancedEntity(unsigned int index) const {
    // Being static, the fallback outlives the call, so an index past the end still yields a valid
    // reference.
    static const InstacedEntity kNone;
    return index < m_entities.size() ? m_entities[index] : kNone;
}

void OvInstance::_onFlagUpdated(unsigned long /*changedBits*/) {
    showBoundingBoxByFlag();
}

} // namespace OrvelEngine
