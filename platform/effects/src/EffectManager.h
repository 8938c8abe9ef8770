/*
 * Declares the owner of running and parked effects, with the switches and limits that decide which
 * are made and drawn. The visibility switches reach live effects at once, while the creation
 * limits are read at the next CreateEffect and the level of detail at the next step of Update. The
 * live list and the pool own the effects; the two maps only point to them, so an entry must go
 * when its effect leaves the live list.
 */
#pragma once
// The effect library's manager: live effects, the pool, the switches and the limits.

#include "Effect.h"
#include "EffectBlocks.h"
#include "EffectScripts.h"
#include "EffectTemplate.h"

#include <rk/effects/OrvelEffect.h>

#include <OgreSceneManager.h>

#include <memory>
#include <unordered_map>
#include <vector>

namespace OrvelEffect {

class EffectManager final : public IEffectManager, private Ogre::SceneManager::Listener {
public:
    EffectManager() = default;
    ~EffectManager() override;
    // The address must stay the same: Ogre holds it as a listener, and the effects' deleters point
    // to m_blocks.
    EffectManager(const EffectManager&) = delete;
    EffectManager& operator=(const EffectManager&) = delete;

    void Update(float dt) override;
    IEffect* CreateEffect(const String& templateName, EEffectType type, bool unlimited, bool sourceIsPlayer,
                          bool targetIsPlayer, bool important, bool unused, bool playerOwned) override;
    void RemoveEffect(IEffect* effect) override;
    void RemoveAll() override;
    void SetSceneManager(Ogre::SceneManager* sceneManager) override;
    void Clear() override;
    void Enable(bool enable) override { m_enabled = enable; }
    // The getter is not owned and is handed to the effects at each step, so it must stay valid
    // until it is replaced.
    void SetTerrainHeightGetter(ITerrainHeightGetter* getter) override { m_heights = getter; }
    void OnSceneChange() override;
    void ForceClearActiveEffects() override;
    void SetVisible(bool visible) override;
    void ClearPool() override;
    void SetRenderEnable(bool enable) override;
    void SetLFrameLimit(bool limit) override { m_frameLimit = limit; }
    void SetSceneEnable(bool enable) override;
    void SetCharacterNode(Ogre::SceneNode* node) override;
    IEffect* GetById(unsigned long id, int type) const override;
    int GetActiveSceneEffectCount() const override;
    int GetActiveCharacterEffectCount() const override;
    int GetActiveEquipEffectCount() const override;
    int GetFreeEffectListTotalCount() const override;
    void SetPrintEffectInfo(bool print) override { m_print = print; }
    bool IsPrintEffectInfo() const override { return m_print; }
    void SetMainPlayerPos(const Ogre::Vector3& position) override { m_playerPosition = position; }
    // Zero or less switches the level of detail off.
    void SetCharLodNum(int count) override { m_charLodNum = count; }
    // A negative count means no maximum. Lowering it removes no live effect; it only refuses new
    // ones.
    void SetSkillEffectMaxNum(int count) override { m_skillMax = count; }
    // This cap and the two below hold for the creations between two calls of Update; a negative
    // count means no cap.
    void ForConsoleTest_SetSkillCreateNum(int count) override { m_createCaps[kSkill] = count; }
    void ForConsoleTest_SetEquipCreateNum(int count) override { m_createCaps[kEquip] = count; }
    void ForConsoleTest_SetTotalCreateNum(int count) override { m_createCaps[kTotal] = count; }
    IEffectScriptLoader* GetScriptLoader() override { return &m_scripts; }
    void addEffectTexture(const String& name, CTexture* texture) override { m_effectTextures.add(name, texture); }
    CTexture* GetEffectTexture(const String& name) const override { return m_effectTextures.find(name); }
    void SetAvatarEffectsAsPlayers(bool on) override { m_avatarEffectsAsPlayers = on; }
    bool IsAvatarEffectsAsPlayers() const override { return m_avatarEffectsAsPlayers; }

private:
    /// The creation counters of one Update interval.
    enum CreateCounter { kSkill, kEquip, kTotal, kCounterCount };
    /// The shortest step effects advance by while the frame limit is on.
    static constexpr float kLimitedStep = 1.0f / 30.0f;

    void sceneManagerDestroyed(Ogre::SceneManager* source) override;

    bool refusedByLimits(EEffectType type) const;
    void countCreation(EEffectType type);
    // Returns an empty pointer when no effect of the template is parked.
    EffectPtr takeFromPool(const String& templateName);
    // Returns an empty pointer when the template cannot be used. Needs a scene manager.
    EffectPtr build(const String& templateName);
    Ogre::SceneNode* defaultParent(EEffectType type) const;
    bool allowedFor(EEffectType type) const;
    void refreshAllowed();
    /// Takes the live effect out of the live list; returns it.
    EffectPtr unlink(Effect& effect);
    // The effect must be live, since unlink uses its liveIndex as a position in m_live.
    void pool(Effect& effect);
    void destroyLive();
    void destroyEverything();
    void applyLevelOfDetail();
    int countLive(EEffectType first, EEffectType second) const;

    // Not owned. While it is null, the live list and the pool are empty.
    Ogre::SceneManager* m_sceneManager = nullptr;
    ITerrainHeightGetter* m_heights = nullptr;
    Ogre::SceneNode* m_characterNode = nullptr;
    // Declared before the effects, which refer to its templates and so have to be destroyed first.
    EffectTemplateLibrary m_templates;
    // Declared before m_scripts, which keeps a reference to it.
    EffectTextures m_effectTextures;
    EffectScriptLoader m_scripts{m_effectTextures};
    /// Before the effects: they go first.
    EffectBlocks m_blocks;
    // An effect's liveIndex must equal its position here, so code that moves an entry updates it.
    std::vector<EffectPtr> m_live;
    // Ids start at 1, and a reused effect gets a new one, so an id kept from its earlier life does
    // not find it.
    std::unordered_map<unsigned long, Effect*> m_byId;
    std::unordered_map<const IEffect*, Effect*> m_byAddress;
    // Keyed by template name, because an effect keeps the template it was built with.
    std::unordered_map<String, std::vector<EffectPtr>> m_pool;
    // The number of effects in all the pools together, to be changed along with them.
    int m_pooled = 0;
    unsigned long m_lastId = 0;
    // Makes the node names of effects of one template differ, as Ogre wants them unique within a
    // scene manager.
    unsigned long m_lastNode = 0;

    bool m_enabled = true;
    bool m_visible = true;
    bool m_renderEnabled = true;
    bool m_sceneEnabled = true;
    bool m_frameLimit = false;
    bool m_print = false;
    bool m_avatarEffectsAsPlayers = false;
    // Seconds not yet passed to the effects; zero after a step.
    float m_pendingStep = 0.0f;
    Ogre::Vector3 m_playerPosition = Ogre::Vector3::ZERO;
    int m_charLodNum = 0;
    /// Whether the last Update hid effects by distance.
    bool m_lodApplied = false;
    int m_skillMax = -1;
    int m_createCaps[kCounterCount] = {-1, -1, -1};
    int m_created[kCounterCount] = {0, 0, 0};
    /// Distances of the skill effects subject to the level of detail; kept to reuse its memory.
    std::vector<float> m_lodDistances;
};

} // namespace OrvelEffect
