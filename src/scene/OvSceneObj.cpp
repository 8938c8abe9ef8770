/*
 * Holds what scene objects share: a name, the scene, a node that may be null, a UID and a word of
 * flags. Flag changes end in _onFlagUpdated, a hook that does nothing here, which runs after the
 * new word is stored and so can read the result.
 */
#include "OrvelEngine/scene/OvSceneObj.h"

#include "OrvelEngine/scene/OvScene.h"

#include <OgreSceneNode.h>

namespace OrvelEngine {

OvSceneObj::OvSceneObj(OvScene* scene, Ogre::SceneNode* node, const String& name)
    : m_name(name), m_scene(scene), m_sceneNode(node) {}

OvSceneObj::~OvSceneObj() = default;

const Ogre::AxisAlignedBox& OvSceneObj::getWorldBoundingBox() const {
    // The method returns a reference, so the box for an object without a node has to outlive the
    // call.
    static const Ogre::AxisAlignedBox kNoBox;
    return m_sceneNode ? m_sceneNode->_getWorldAABB() : kNoBox;
}

void OvSceneObj::setUID(unsigned int uid) {
    m_uid = uid;
    if (m_scene)
        m_scene->_registerUID(uid, this);
}

void OvSceneObj::setFlag(unsigned long mask) {
    m_flags |= static_cast<std::uint32_t>(mask);
    _onFlagUpdated(mask);
}

void OvSceneObj::clearFlag(unsigned long mask) {
    // The mask is narrowed to the word's 32 bits before it is inverted. Clearing 2 from 7 leaves
    // 5; bits that are not set stay clear.
    m_flags &= ~static_cast<std::uint32_t>(mask);
    _onFlagUpdated(mask);
}

void OvSceneObj::resetFlag(unsigned long flags) {
    m_flags = static_cast<std::uint32_t>(flags);
    // The whole word is replaced, but the hook is told of LowBits, not of the bits that differ.
    _onFlagUpdated(SceneObjFlag::LowBits);
}

void OvSceneObj::setBit(unsigned long bit, bool on) {
    if (on)
        setFlag(bit);
    else
        clearFlag(bit);
}

void OvSceneObj::showBoundingBoxByFlag() {
    if (m_sceneNode)
        m_sceneNode->showBoundingBox(checkFlag(SceneObjFlag::ShowBoundingBox));
}

// What most kinds leave as it is.
void OvSceneObj::advanceAnimationTime(float, bool) {}
void OvSceneObj::updateWorldBoundingBox() {}
void OvSceneObj::setDiffuseColor(const Ogre::ColourValue&) {}
void OvSceneObj::setSelfIllumination(const Ogre::ColourValue&) {}
void OvSceneObj::resetDiffuseColor() {}
void OvSceneObj::refresh() {}
void OvSceneObj::_onFlagUpdated(unsigned long) {}

} // namespace OrvelEngine
