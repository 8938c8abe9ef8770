#pragma once
// The ripples on the water around something that stands or wades in it.

#include "OrvelEngine/effect/OvEffectHandle.h"

#include <OgreVector.h>

namespace OrvelEngine {

/// One owner's water ripple: a "move" effect while it splashes through water and a "stand" effect while it does
/// not, both by effect-description id, made on the owner's node. Nothing shows before the first change of state.
/// A value: copies refer to the same effects, and once one copy removes them the others find them gone (as after
/// the effect system's SetScene or RemoveAll). Host thread only.
class OV_EXPORT OvRiffle {
public:
    /// An id that names no description.
    static constexpr unsigned int kNoEffect = 0xFFFFFFFF;

    /// Stores the node (borrowed) and the two description ids; creates nothing.
    void Init(Ogre::SceneNode* node, unsigned int moveEffectId, unsigned int standEffectId);
    /// A change of state, while enabled, swaps the effect of the old state for that of the new one.
    void SetSlpashing(bool splashing);
    /// Disabling removes both effects and forgets the splashing; the other calls are then ignored.
    void SetEnable(bool enable);
    bool IsEnable() const { return m_enabled; }
    /// Puts the current effect on the water, 0.1 above `waterHeight`, keeping its x and z; the stand effect also
    /// takes `scale`.
    void Update(float waterHeight, Ogre::Vector3& scale);
    /// Removes both effects.
    void Destroy();

    OrvelEffect::IEffect* GetMoveEffect() const { return m_moveEffect.get(); }
    OrvelEffect::IEffect* GetStandEffect() const { return m_standEffect.get(); }
    bool IsSplashing() const { return m_splashing; }

private:
    bool CreateMoveEffect(Ogre::SceneNode* node, unsigned int id);
    bool CreateStandEffect(Ogre::SceneNode* node, unsigned int id);
    static bool createEffect(Ogre::SceneNode* node, unsigned int id, OvEffectHandle& into);
    static void removeEffect(OvEffectHandle& effect);

    OvEffectHandle m_moveEffect;
    OvEffectHandle m_standEffect;
    Ogre::SceneNode* m_node = nullptr;
    bool m_splashing = false;
    bool m_enabled = true;
    unsigned int m_moveEffectId = kNoEffect;
    unsigned int m_standEffectId = kNoEffect;
};

} // namespace OrvelEngine
