#pragma once
// The scene object of one effect of the effect library.

#include "OrvelEngine/scene/OvSceneObj.h"

namespace OrvelEffect {
class IEffect;
}

namespace OrvelEngine {

/// Stands for one effect in the scene's registry. Created by the effect system and owned by the scene's effect list,
/// which removes the effect before it deletes this object. The effect is borrowed; the node belongs to whoever started
/// the effect and is left alone. Kind SceneObjType::SceneEffect. Host thread only.
class OV_EXPORT OvSceneEffectExObj : public OvSceneObj {
public:
    OvSceneEffectExObj(OvScene* scene, Ogre::SceneNode* node, const String& name);

    int getObjType() const override { return SceneObjType::SceneEffect; }

    void SetEffectObj(OrvelEffect::IEffect* effect) { m_effect = effect; }
    /// Null until set.
    OrvelEffect::IEffect* GetEffectObj() const { return m_effect; }

private:
    OrvelEffect::IEffect* m_effect = nullptr;
};

} // namespace OrvelEngine
