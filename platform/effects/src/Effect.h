#pragma once
// One effect: Ogre particle systems on child nodes of a node of its own, with a life time.

#include "EffectTemplate.h"

#include <rk/effects/OrvelEffect.h>

#include <vector>

namespace OrvelEffect {

/// What CreateEffect's flags make of an effect.
struct EffectFlags {
    /// Exempt from the limits.
    bool unlimited = false;
    /// Exempt from the level of detail.
    bool important = false;
    bool startHidden = false;
};

/// One particle system of an effect, as its element, its render instance and its one technique.
class ParticleElement final : public IEffectElement, public IParticleSystemInstance, public IParticleTechnique {
public:
    explicit ParticleElement(Ogre::ParticleSystem& system);

    Ogre::ParticleSystem& system() const { return m_system; }

    // IEffectElement
    EEffectElementType GetType() const override { return EET_PARTICLE_SYSTEM; }
    IParticleSystemInstance* GetRenderInstance() override { return this; }

    // IParticleSystemInstance
    std::size_t GetTechniqueCount() const override { return 1; }
    IParticleTechnique* GetTechnique(std::size_t index) override { return index == 0 ? this : nullptr; }

    // IParticleTechnique
    void setVisualParticleQuota2(unsigned int quota) override;
    unsigned int getVisualParticleQuota() const override;
    unsigned int getVisualParticleQuota_Old() const override { return m_oldQuota; }

private:
    Ogre::ParticleSystem& m_system;
    unsigned int m_oldQuota;
};

/// Made and owned by the manager, in one scene manager; moves between the live list and the pool. Its node is
/// outside the scene graph while pooled.
class Effect final : public IEffect, public IEffectNode {
public:
    Effect(Ogre::SceneManager& sceneManager, const String& templateName, const EffectTemplate& effectTemplate,
           const String& nodeName);
    /// Destroys the particle systems and the nodes.
    ~Effect() override;
    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;

    /// Starts the effect afresh under `parent` with a new id.
    void start(unsigned long id, EEffectType type, const EffectFlags& flags, Ogre::SceneNode* parent);
    /// Takes the effect out of the scene graph with no particles left, for the pool.
    void park();
    /// Advances life, bone following and turning, snapping and ending by `dt` seconds.
    void advance(float dt, const ITerrainHeightGetter* heights);
    /// Whether the manager's switches and the level of detail let it be drawn.
    void setAllowed(bool allowed);
    void setLodHidden(bool hidden);
    bool lodHidden() const { return m_lodHidden; }
    bool exemptFromLimits() const { return m_flags.unlimited || m_forced; }
    bool exemptFromLod() const { return m_flags.important || m_forced; }
    bool freeWhenEnded() const { return m_freeWhenEnded; }
    Ogre::SceneManager& sceneManager() const { return m_sceneManager; }
    /// The default parent the manager gives an effect without a bind node.
    void setDefaultParent(Ogre::SceneNode* parent) { m_defaultParent = parent; }

    /// Position in the live list.
    std::size_t liveIndex = 0;

    // IEffect
    bool IsAlive() const override { return m_state != State::Ended; }
    void SetActive(bool active) override;
    void SetBindNode(Ogre::SceneNode* node) override;
    IEffectNode* GetEffectNode() override { return this; }
    void SetSceneEffect(bool freeWhenEnded) override { m_freeWhenEnded = freeWhenEnded; }
    void Stop(bool stopped) override;
    bool IsAttackEffect() const override { return m_template.attack; }
    unsigned int GetBindCharacterId() const override { return m_bindCharacterId; }
    void SetBindCharacterId(unsigned int objectId) override { m_bindCharacterId = objectId; }
    unsigned long GetId() const override { return m_id; }
    EEffectType GetType() const override { return m_type; }
    const String& GetTemplateName() const override { return m_templateName; }
    void SetLinkBone(IEffectBoneSource* source, const String& bone, bool inheritRotation, bool inheritScale) override;
    void SetForced(bool forced) override { m_forced = forced; }
    void SetHeadToBone(IEffectBoneSource* source, const String& bone) override;
    std::size_t GetElementCount() const override { return m_elements.size(); }
    IEffectElement* GetElement(std::size_t index) override;

    // IEffectNode
    void SetVisible(bool visible) override;
    String GetName() const override;
    void SetPosition(const Ogre::Vector3& position) override;
    Ogre::Vector3 GetPosition() const override;
    void SetOrientation(const Ogre::Quaternion& orientation) override;
    void SetRotation(const Ogre::Vector3& degrees, bool relative) override;
    void SetScale(const Ogre::Vector3& scale) override;
    Ogre::Vector3 GetScale() const override;
    void SetTrackMode(bool track) override;
    Ogre::Vector3 GetWorldPosition() const override;

private:
    enum class State { Running, Ending, Ended };

    void end();
    bool particlesLeft() const;
    void followBone();
    void turnToHeadBone();
    void snapToGround(const ITerrainHeightGetter& heights);
    void hangUnder(Ogre::SceneNode* parent);
    void applyVisibility();

    // What the frame update reads first, together.
    State m_state = State::Ended;
    bool m_stopped = false;
    bool m_freeWhenEnded = false;
    float m_age = 0.0f;
    float m_lingerAge = 0.0f;
    IEffectBoneSource* m_boneSource = nullptr;
    IEffectBoneSource* m_headToSource = nullptr;
    const EffectTemplate& m_template;

    Ogre::SceneManager& m_sceneManager;
    const String m_templateName;
    Ogre::SceneNode* m_node;
    std::vector<Ogre::SceneNode*> m_systemNodes;
    std::vector<Ogre::ParticleSystem*> m_systems;
    /// One per system, in the same order.
    std::vector<ParticleElement> m_elements;
    Ogre::SceneNode* m_defaultParent = nullptr;

    unsigned long m_id = 0;
    EEffectType m_type = ET_SCENE;
    EffectFlags m_flags;
    bool m_forced = false;
    bool m_visible = true;
    bool m_allowed = true;
    bool m_lodHidden = false;
    unsigned int m_bindCharacterId = 0xFFFFFFFF;
    String m_bone;
    bool m_inheritRotation = false;
    bool m_inheritScale = false;
    String m_headToBone;
};

} // namespace OrvelEffect
