#pragma once
// A marker where the scene has an extra light.

#include "OrvelEngine/scene/OvSceneObj.h"

#include <OgreColourValue.h>

namespace OrvelEngine {

/// Marks a light placed in the scene. It has no light parameters of its own: the getters give fixed values and the
/// setters change nothing, so the host and the local environment treat it as a placed marker. Kind
/// SceneObjType::ExtraLight. Created by OvScene::createExtraLightObj on a child node of the root node, which the
/// destructor destroys (with whatever is still attached to it). Host thread only.
class OV_EXPORT OvExtraLightObj : public OvSceneObj {
public:
    /// `unused` is the factory's second text; it is not read.
    OvExtraLightObj(OvScene* scene, Ogre::SceneNode* node, const String& name, const String& unused);
    ~OvExtraLightObj() override;

    int getObjType() const override { return SceneObjType::ExtraLight; }
    /// Puts the node back at identity orientation and unit scale.
    void advanceAnimationTime(float timeStep, bool visible) override;
    /// Brings the node's world position and world bounds up to date.
    void updateWorldBoundingBox() override;

    /// White.
    Ogre::ColourValue getColor() const { return Ogre::ColourValue::White; }
    /// World units; 0.
    float getIlluminateDist() const { return 0.0f; }
    float getShininess() const { return 1.0f; }

protected:
    void _onFlagUpdated(unsigned long changedBits) override;

public:
    // The light has no parameters to change: these do nothing.
    void setColor(const Ogre::ColourValue&) {}
    void setIlluminateDist(float) {}
    void setShininess(float) {}
};

} // namespace OrvelEngine
