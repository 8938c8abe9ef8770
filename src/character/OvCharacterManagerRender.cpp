// The render order of characters: distance to the player, detail levels, pet and shadow budgets, near players.
#include "OrvelEngine/character/OvCharacter.h"
#include "OrvelEngine/character/OvCharacterManager.h"

#include "OrvelEngine/avatar/OgreAvatar.h"
#include "OrvelEngine/avatar/OvAvatar.h"

#include <rk/render/RkAvatar.h>
#include <rk/render/RkRender.h>

#include <algorithm>

namespace OrvelEngine {
namespace {

/// The character a renderer model belongs to: its owner as an avatar's renderer half, that half's avatar, and the
/// avatar's character. Null where the chain breaks.
OvCharacter* characterOf(const RkAvatar* model) {
    auto* wrapper = model ? dynamic_cast<OgreAvatar*>(model->GetOwner()) : nullptr;
    OvAvatar* avatar = wrapper ? wrapper->getOwnerAvatar() : nullptr;
    return avatar ? avatar->getOwner() : nullptr;
}

const Ogre::Vector3* rolePosition() {
    const RkRender* render = RkRender::Instance();
    return render ? render->GetRolePosition() : nullptr;
}

/// The distance order between two characters; either may be null (no character: after all others).
bool nearerCharacter(OvCharacter* a, OvCharacter* b) {
    if (!a || !b)
        return a && !b;
    const Ogre::Vector3* role = rolePosition();
    if (!role)
        return false;
    a->setRenderDistanceKey(a->getPosition().squaredDistance(*role));
    b->setRenderDistanceKey(b->getPosition().squaredDistance(*role));
    return a->getRenderDistanceKey() < b->getRenderDistanceKey();
}

void castShadow(RkAvatar& model, bool cast) {
    if (model.IsCastShadow() != cast)
        model.SetCastShadow(cast);
}

} // namespace

bool OvCharacterManager::avatarCompareFun(OvCharacter* a, OvCharacter* b) {
    return nearerCharacter(a ? characterOf(a->liveModel()) : nullptr, b ? characterOf(b->liveModel()) : nullptr);
}

void OvCharacterManager::sortRenderAvatar() {
    if (RkRender* render = RkRender::Instance()) {
        std::vector<RkAvatar*>& models = render->GetRenderAvatar();
        std::sort(models.begin(), models.end(),
                  [](const RkAvatar* a, const RkAvatar* b) { return nearerCharacter(characterOf(a), characterOf(b)); });
    }
}

void OvCharacterManager::sortAvatarByPos() {
    _clearUnreferencedPlayerID();
    m_lastNearPlayer = -1;
    m_evictedNearPlayer = -1;
    // The candidates sort as a compact list of keys, not through the characters.
    m_candidates.clear();
    // Inside a pass (a notifier sorting) the table is read as it stands.
    std::vector<std::pair<unsigned int, OvCharacter*>> current;
    if (m_passDepth != 0)
        fillInMemoryOrder(current);
    for (const auto& [id, character] : m_passDepth == 0 ? charsInMemoryOrder() : current) {
        RkAvatar* model = character ? character->liveModel() : nullptr;
        if (model && model->getVisible() && !model->IsCullOut())
            m_candidates.push_back({0.0f, character->getCharType() == CharTypePet, character, model});
    }
    // Every candidate has a model and a character, so the order is plain distance; the keys are written once.
    if (const Ogre::Vector3* role = rolePosition()) {
        for (Candidate& candidate : m_candidates) {
            candidate.key = candidate.character->getPosition().squaredDistance(*role);
            candidate.character->setRenderDistanceKey(candidate.key);
        }
        std::sort(m_candidates.begin(), m_candidates.end(),
                  [](const Candidate& a, const Candidate& b) { return a.key < b.key; });
    }
    m_renderList.clear();
    int lodCount = 0;
    int petCount = 0;
    int shadowCount = 0;
    // Each flag is worked out before it is set, so that a model keeping its detail level is not re-dressed.
    for (const Candidate& candidate : m_candidates) {
        OvCharacter* character = candidate.character;
        RkAvatar& model = *candidate.model;
        const bool lowDetail = !model.IsAlwaysKeep() && model.IsLodAllowed() && lodCount >= kFullDetailAvatars;
        if (lowDetail)
            model.OpenUseLod();
        else
            model.SetUseLod(false);
        if (model.IsAlwaysKeep()) {
            castShadow(model, true);
            m_renderList.push_back(character);
            continue;
        }
        if (model.IsLodAllowed()) {
            ++lodCount;
            m_renderList.push_back(character);
        } else if (candidate.pet) {
            const bool shown = petCount < m_petLodNum;
            if (model.IsPetShown() != shown)
                model.SetPetShown(shown);
            if (shown)
                m_renderList.push_back(character);
            ++petCount;
        } else {
            m_renderList.push_back(character);
        }
        castShadow(model, shadowCount < m_shadowLodNum);
        ++shadowCount;
    }
}

void OvCharacterManager::notifySortBasaltEngine() {
    if (!renderEngineNotifier)
        return;
    // The notifier may destroy characters, which leave the render list: walk a copy, and once anything has left,
    // skip those no longer listed.
    std::vector<OvCharacter*>& pass = m_sortScratch;
    pass.assign(m_renderList.begin(), m_renderList.end());
    const unsigned int removalsBefore = m_renderListRemovals;
    for (std::size_t i = 0; i < pass.size() && renderEngineNotifier; ++i)
        if (m_renderListRemovals == removalsBefore ||
            std::find(m_renderList.begin(), m_renderList.end(), pass[i]) != m_renderList.end())
            renderEngineNotifier->notifyCharacter(pass[i]);
}

bool OvCharacterManager::_tryUpdateNearPlayer(OvCharacter* character) {
    const int id = static_cast<int>(character->getObjID());
    if (std::find(m_nearPlayers.begin(), m_nearPlayers.end(), id) != m_nearPlayers.end())
        return false;
    m_lastNearPlayer = id;
    for (int& slot : m_nearPlayers)
        if (slot == -1)
            return slot = id, true;
    int* farthest = nullptr;
    float farthestKey = -1.0f;
    for (int& slot : m_nearPlayers) {
        OvCharacter* holder = findChar(static_cast<unsigned int>(slot));
        if (!holder)
            return slot = id, true;
        if (holder->getRenderDistanceKey() > farthestKey) {
            farthestKey = holder->getRenderDistanceKey();
            farthest = &slot;
        }
    }
    if (farthest && farthestKey > character->getRenderDistanceKey()) {
        m_evictedNearPlayer = *farthest;
        *farthest = id;
        return true;
    }
    m_lastNearPlayer = -1;
    m_evictedNearPlayer = -1;
    return false;
}

void OvCharacterManager::_clearUnreferencedPlayerID() {
    for (int& slot : m_nearPlayers) {
        if (slot == -1)
            continue;
        OvCharacter* holder = findChar(static_cast<unsigned int>(slot));
        OvAvatar* avatar = holder ? holder->getAvatar() : nullptr;
        if (!avatar || avatar->getOgreAvatar()->isEmptyEffect())
            slot = -1;
    }
}

void OvCharacterManager::loadSelectedEquipEffect(int id) {
    OvCharacter* character = id < 0 ? nullptr : findChar(static_cast<unsigned int>(id));
    OvAvatar* avatar = character ? character->getAvatar() : nullptr;
    if (!avatar)
        return;
    OgreAvatar* model = avatar->getOgreAvatar();
    if (id == m_selectedEquipEffectId && !model->isEmptyEffect())
        return;
    model->_createEffectsEx(static_cast<int>(character->getCharType()), /*force=*/true);
    m_selectedEquipEffectId = id;
}

} // namespace OrvelEngine
