#pragma once
// A placed marker for the host's game logic.

#include "OrvelEngine/scene/OvSceneObj.h"

#include <OgreAxisAlignedBox.h>

namespace OrvelEngine {

/// A marker with a logic type name, a parameter string and a pick box, read by the host's game logic and the local
/// environment. Kind SceneObjType::Logic. Created by OvScene::createLogicObj on a child node of the root node (and
/// by the scene-file import), which the destructor destroys. Host thread only.
///
/// The pick box follows the node: each advanceAnimationTime and updateWorldBoundingBox replace it by the node's world
/// bounding box, which is null while nothing is attached to the node.
class OV_EXPORT OvLogicObj : public OvSceneObj {
public:
    /// `unused` is the factory's second text; it is not read.
    OvLogicObj(OvScene* scene, Ogre::SceneNode* node, const String& name, const String& unused);
    ~OvLogicObj() override;

    int getObjType() const override { return SceneObjType::Logic; }
    /// Resets the node's orientation to identity, then takes the node's world bounding box as pick box.
    void advanceAnimationTime(float timeStep, bool visible) override;
    /// Brings the node's world bounds up to date and takes them as pick box.
    void updateWorldBoundingBox() override;

    void setLogicTypeName(const String& name) { m_logicTypeName = name; }
    const String& getLogicTypeName() const { return m_logicTypeName; }
    void setLogicParameterString(const String& parameter) { m_logicParameterString = parameter; }
    const String& getLogicParameterString() const { return m_logicParameterString; }
    /// World units; a finite box at the origin of no size until set.
    void setPickAABB(const Ogre::AxisAlignedBox& box) { m_pickAABB = box; }
    const Ogre::AxisAlignedBox& getPickAABB() const { return m_pickAABB; }

protected:
    void _onFlagUpdated(unsigned long changedBits) override;

private:
    void takeNodeBounds();

    String m_logicTypeName;
    String m_logicParameterString;
    Ogre::AxisAlignedBox m_pickAABB{Ogre::Vector3::ZERO, Ogre::Vector3::ZERO};
};

} // namespace OrvelEngine
