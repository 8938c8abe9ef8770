/*
 * Keeps the effects of one scene: makes them from templates, advances them, and recycles or
 * destroys them. A creation first passes the limits, then takes a parked effect of the same
 * template or builds one, and enters it in the live list and both lookup maps. Removal, by a
 * caller or by Update for an ended effect, goes through pool and unlink, which take it out of all
 * three together. Effects need a scene manager, so changing or losing it destroys the live and the
 * pooled ones alike.
 */
#include "EffectManager.h"

#include <OgreSceneNode.h>

#include <algorithm>

namespace OrvelEffect {

namespace {

bool isEquip(EEffectType type) {
    return type == ET_EQUIP || type == ET_EQUIP_ELSEWHERE;
}

} // namespace

// With no scene manager set, the call returns at once. That is enough, because effects are created
// only while there is one and are destroyed when it goes.
EffectManager::~EffectManager() {
    SetSceneManager(nullptr);
}

void EffectManager::Update(float dt) {
    // The counts start again on each call, even when the frame limit then holds the step back.
    for (int& created : m_created)
        created = 0;
    m_pendingStep += dt;
    // Time held back is not lost. With the limit on, calls of 0.016 s add up to 0.016 and 0.032,
    // both under 1/30, and the third advances the effects by 0.048 in one step.
    if (m_frameLimit && m_pendingStep < kLimitedStep)
        return;
    const float step = m_pendingStep;
    m_pendingStep = 0.0f;
    // By index: an effect freed here changes places with the last one, which is then advanced in its turn.
    for (std::size_t i = 0; i < m_live.size();) {
        Effect& effect = *m_live[i];
        effect.advance(step, m_heights);
        if (!effect.IsAlive() && effect.freeWhenEnded())
            pool(effect);
        else
            ++i;
    }
    // Runs after the advance, so that distances are measured from the positions of this step.
    applyLevelOfDetail();
}

IEffect* EffectManager::CreateEffect(const String& templateName, EEffectType type, bool unlimited, bool sourceIsPlayer,
                                     bool targetIsPlayer, bool important, bool, bool playerOwned) {
    // The enable switch stops creation only; effects already live go on.
    if (!m_sceneManager || !m_enabled)
        return nullptr;
    // Any one of the three player flags lifts both the limits and the level of detail.
    const bool players = sourceIsPlayer || targetIsPlayer || playerOwned;
    const EffectFlags flags{unlimited || players, important || players, false};
    if (!flags.unlimited && refusedByLimits(type))
        return nullptr;
    EffectPtr effect = takeFromPool(templateName);
    if (!effect)
        effect = build(templateName);
    if (!effect)
        return nullptr;
    // Counted only once the effect exists, so an unknown template uses up no cap. Effects exempt
    // from the limits are counted too, and so leave less room for the others.
    countCreation(type);
    Effect* raw = effect.get();
    raw->start(++m_lastId, type, flags, defaultParent(type));
    // The switches are passed on to live effects only, so one from the pool may hold an outdated
    // answer and must be told again.
    raw->setAllowed(allowedFor(type));
    raw->liveIndex = m_live.size();
    m_live.push_back(std::move(effect));
    m_byId.emplace(raw->GetId(), raw);
    m_byAddress.emplace(raw, raw);
    return raw;
}

// A negative cap or maximum means none. With a total cap of 2, a third limited creation before the
// next Update is refused. The skill maximum works differently: it counts the character effects
// live now, without the exempt ones, so room comes back only when one of them goes.
bool EffectManager::refusedByLimits(EEffectType type) const {
    const auto capped = [this](CreateCounter counter) {
        return m_createCaps[counter] >= 0 && m_created[counter] >= m_createCaps[counter];
    };
    if (capped(kTotal) || (type == ET_CHARACTER && capped(kSkill)) || (isEquip(type) && capped(kEquip)))
        return true;
    if (type != ET_CHARACTER || m_skillMax < 0)
        return false;
    int limited = 0;
    for (const auto& effect : m_live)
        if (effect->GetType() == ET_CHARACTER && !effect->exemptFromLimits())
            ++limited;
    return limited >= m_skillMax;
}

void EffectManager::countCreation(EEffectType type) {
    ++m_created[kTotal];
    if (type == ET_CHARACTER)
        ++m_created[kSkill];
    if (isEquip(type))
        ++m_created[kEquip];
}

EffectPtr EffectManager::takeFromPool(const String& templateName) {
    const auto found = m_pool.find(templateName);
    if (found == m_pool.end() || found->second.empty())
        return EffectPtr(nullptr, EffectDeleter{&m_blocks});
    EffectPtr effect = std::move(found->second.back());
    found->second.pop_back();
    --m_pooled;
    return effect;
}

EffectPtr EffectManager::build(const String& templateName) {
    const EffectTemplate* effectTemplate = m_templates.find(templateName);
    if (!effectTemplate)
        return EffectPtr(nullptr, EffectDeleter{&m_blocks});
    const String nodeName = "OrvelEffect/" + std::to_string(++m_lastNode) + "/" + templateName;
    void* place = m_blocks.take();
    // If the constructor throws, no EffectPtr exists to return the place, so it is given back here
    // without running a destructor.
    try {
        return EffectPtr(new (place) Effect(*m_sceneManager, templateName, *effectTemplate, nodeName),
                         EffectDeleter{&m_blocks});
    } catch (...) {
        m_blocks.give(place);
        throw;
    }
}

Ogre::SceneNode* EffectManager::defaultParent(EEffectType type) const {
    if (type == ET_CHARACTER && m_characterNode)
        return m_characterNode;
    return m_sceneManager->getRootSceneNode();
}

bool EffectManager::allowedFor(EEffectType type) const {
    return m_visible && m_renderEnabled && (type != ET_SCENE || m_sceneEnabled);
}

void EffectManager::refreshAllowed() {
    for (const auto& effect : m_live)
        effect->setAllowed(allowedFor(effect->GetType()));
}

// The last effect fills the gap, so nothing else has to shift, but the order changes. With five
// live and index 1 removed, the effect at 4 moves to 1 and its liveIndex becomes 1.
EffectPtr EffectManager::unlink(Effect& effect) {
    const std::size_t index = effect.liveIndex;
    EffectPtr owned = std::move(m_live[index]);
    // For the last effect the slot was already emptied by the move above, and setting liveIndex
    // through it would use a null pointer.
    if (index + 1 != m_live.size()) {
        m_live[index] = std::move(m_live.back());
        m_live[index]->liveIndex = index;
    }
    m_live.pop_back();
    m_byId.erase(owned->GetId());
    m_byAddress.erase(owned.get());
    return owned;
}

void EffectManager::pool(Effect& effect) {
    EffectPtr owned = unlink(effect);
    owned->park();
    // std::move is only a cast, so the name is still read from the effect before push_back takes
    // it over.
    m_pool[owned->GetTemplateName()].push_back(std::move(owned));
    ++m_pooled;
}

void EffectManager::RemoveEffect(IEffect* effect) {
    // Looked up by address without touching the object, so null or the address of an effect that
    // is not live does nothing.
    const auto found = m_byAddress.find(effect);
    if (found != m_byAddress.end())
        pool(*found->second);
}

void EffectManager::RemoveAll() {
    // Taken from the back, where unlink has no gap to fill.
    while (!m_live.empty())
        pool(*m_live.back());
}

void EffectManager::destroyLive() {
    m_live.clear();
    m_byId.clear();
    m_byAddress.clear();
}

void EffectManager::ClearPool() {
    m_pool.clear();
    m_pooled = 0;
}

void EffectManager::destroyEverything() {
    destroyLive();
    ClearPool();
}

void EffectManager::SetSceneManager(Ogre::SceneManager* sceneManager) {
    if (sceneManager == m_sceneManager)
        return;
    // Done while the old scene manager, which holds the effects' nodes, is still the current one.
    destroyEverything();
    if (m_sceneManager)
        m_sceneManager->removeListener(this);
    m_sceneManager = sceneManager;
    m_characterNode = nullptr;
    if (m_sceneManager)
        m_sceneManager->addListener(this);
}

void EffectManager::sceneManagerDestroyed(Ogre::SceneManager* source) {
    if (source != m_sceneManager)
        return;
    destroyEverything();
    // With the pointer null, the destructor makes no removeListener call on a scene manager that
    // is gone.
    m_sceneManager = nullptr;
    m_characterNode = nullptr;
}

void EffectManager::Clear() {
    // Effects hold references to their templates, so they must go before the library is emptied.
    destroyEverything();
    m_templates.clear();
    m_scripts.clear();
}

void EffectManager::OnSceneChange() {
    destroyEverything();
}

// Destroys the live effects instead of parking them; effects already in the pool stay, unlike in
// OnSceneChange.
void EffectManager::ForceClearActiveEffects() {
    destroyLive();
}

void EffectManager::SetVisible(bool visible) {
    m_visible = visible;
    refreshAllowed();
}

void EffectManager::SetRenderEnable(bool enable) {
    m_renderEnabled = enable;
    refreshAllowed();
}

void EffectManager::SetSceneEnable(bool enable) {
    m_sceneEnabled = enable;
    refreshAllowed();
}

void EffectManager::SetCharacterNode(Ogre::SceneNode* node) {
    m_characterNode = node;
}

IEffect* EffectManager::GetById(unsigned long id, int type) const {
    const auto found = m_byId.find(id);
    if (found == m_byId.end())
        return nullptr;
    if (type != ET_ANY && found->second->GetType() != type)
        return nullptr;
    return found->second;
}

// To count a single type, pass it twice; one condition tests both, so an effect still counts once.
int EffectManager::countLive(EEffectType first, EEffectType second) const {
    int count = 0;
    for (const auto& effect : m_live)
        if (effect->GetType() == first || effect->GetType() == second)
            ++count;
    return count;
}

int EffectManager::GetActiveSceneEffectCount() const {
    return countLive(ET_SCENE, ET_SCENE);
}

int EffectManager::GetActiveCharacterEffectCount() const {
    return countLive(ET_CHARACTER, ET_CHARACTER);
}

int EffectManager::GetActiveEquipEffectCount() const {
    return countLive(ET_EQUIP, ET_EQUIP_ELSEWHERE);
}

int EffectManager::GetFreeEffectListTotalCount() const {
    return m_pooled;
}

void EffectManager::applyLevelOfDetail() {
    const auto subject = [](const Effect& effect) {
        return effect.GetType() == ET_CHARACTER && !effect.exemptFromLod();
    };
    if (m_charLodNum <= 0) {
        // Shown again once, when the level of detail is switched off.
        if (m_lodApplied)
            for (const auto& effect : m_live)
                effect->setLodHidden(false);
        m_lodApplied = false;
        return;
    }
    m_lodApplied = true;
    m_lodDistances.clear();
    for (const auto& effect : m_live)
        if (subject(*effect))
            m_lodDistances.push_back(effect->GetWorldPosition().squaredDistance(m_playerPosition));
    if (m_lodDistances.size() <= static_cast<std::size_t>(m_charLodNum)) {
        for (const auto& effect : m_live)
            effect->setLodHidden(false);
        return;
    }
    // The farthest distance still drawn; of effects at that very distance all are drawn.
    const auto kept = m_lodDistances.begin() + (m_charLodNum - 1);
    // Only the value at `kept` needs its sorted place. For squared distances 9, 1, 16, 4 and two
    // to keep it is 4, so the effects at 9 and 16 are hidden. The list no longer follows the order
    // of m_live afterwards, which is why the distances are worked out again below.
    std::nth_element(m_lodDistances.begin(), kept, m_lodDistances.end());
    const float farthest = *kept;
    for (const auto& effect : m_live)
        effect->setLodHidden(subject(*effect) &&
                             effect->GetWorldPosition().squaredDistance(m_playerPosition) > farthest);
}

} // namespace OrvelEffect
