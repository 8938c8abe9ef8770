#pragma once
// The scene object of one effect of the effect library.

#include "OrvelEngine/effect/OvEffectHandle.h"
#include "OrvelEngine/scene/OvSceneObj.h"

namespace OrvelEngine {

class OvGroup;

/// Stands for one effect in the scene's registry. Created by the effect system and owned by the scene's effect list,
/// which removes the effect before it deletes this object. The effect is the effect system's; the node belongs to
/// whoever started the effect and is left alone. Kind SceneObjType::SceneEffect. Host thread only.
class OV_EXPORT OvSceneEffectExObj : public OvSceneObj {
public:
    OvSceneEffectExObj(OvScene* scene, Ogre::SceneNode* node, const String& name);

    int getObjType() const override { return SceneObjType::SceneEffect; }

    void SetEffectObj(OrvelEffect::IEffect* effect) { m_effect = OvEffectHandle(effect); }
    /// Null until set, and once the effect system has ended the effect (SetScene, RemoveAll, Release).
    OrvelEffect::IEffect* GetEffectObj() const { return m_effect.get(); }

    /// The group whose effect list holds the object (set by OvGroup::addEffectEx), told when the object goes.
    void _setGroup(OvGroup* group) { m_group = group; }
    OvGroup* _getGroup() const { return m_group; }

private:
    OvEffectHandle m_effect;
    OvGroup* m_group = nullptr;
};

} // namespace OrvelEngine
