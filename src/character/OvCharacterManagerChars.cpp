// The live characters: creation, lookup, destruction, the per-frame passes and the avatar swap.
#include "OrvelEngine/character/OvCharacter.h"
#include "OrvelEngine/character/OvCharacterManager.h"

#include "OrvelEngine/avatar/OvAvatar.h"
#include "OrvelEngine/avatar/OvAvatarAppearanceManager.h"
#include "OrvelEngine/scenario/OvScenarioController.h"
#include "OrvelEngine/scene/OvScene.h"
#include "OrvelEngine/shell/OvUtil.h"

#include <algorithm>
#include <functional>

namespace OrvelEngine {

// A negative AppearanceID means no lookup, and then even a strict call succeeds. Strict matters
// only when an ID is given and not found: true gives up, false goes on with what out already
// holds. The extra parts are added after the lookup, on top of the described look.
bool OvCharacterManager::buildAppearance(const OvCharacterDesc& desc, const OvAvatarAppearance* extra, bool strict,
                                         OvAvatarAppearance& out) {
    if (desc.AppearanceID >= 0) {
        auto* looks = OvAvatarAppearanceManager::getSingletonPtr();
        const bool found =
            looks && looks->queryAppearance(desc.AvatarName, static_cast<unsigned int>(desc.AppearanceID), out);
        if (!found && strict)
            return false;
    }
    if (extra)
        out.addAppearance(*extra);
    return true;
}

namespace {

// The skeleton is named after the avatar, and only if the description has both a skeleton and an
// appearance; otherwise the scene gets an empty name.
String skeletonNameOf(const OvCharacterDesc& desc) {
    return desc.HasSkeleton && desc.AppearanceID >= 0 ? desc.AvatarName + kSklExtension : String();
}

OvAvatar* createAvatarOf(OvScene& scene, const OvCharacterDesc& desc, const String& name,
                         const OvAvatarAppearance& look) {
    return scene.createAvatar(name, skeletonNameOf(desc), look, String(), true, desc.MiniID, /*updateNow=*/true);
}

} // namespace

void OvCharacterManager::setScene(OvScene* scene) {
    m_scene = scene;
    // A null scene is allowed and skips the link to the controller; createChar and
    // _changeCharAvatar then do nothing.
    if (OvScenarioController* player = scene ? scene->getScenarioController() : nullptr)
        player->setCharacterManager(this);
}

OvCharacter* OvCharacterManager::createChar(unsigned int id, unsigned int descId, CharFactory factory,
                                            const OvAvatarAppearance* extra) {
    const OvCharacterDesc* desc = getCharacterDesc(descId);
    if (!desc || !m_scene)
        return nullptr;
    OvAvatarAppearance look;
    // The result can be ignored because a call that is not strict does not fail.
    buildAppearance(*desc, extra, /*strict=*/false, look);
    // The avatar name joins the description's name and the id, so "wolf" with id 12 becomes
    // "wolf12".
    OvAvatar* avatar = createAvatarOf(*m_scene, *desc, desc->AvatarName + std::to_string(id), look);
    if (!avatar)
        return nullptr;
    OvCharacter* character =
        factory ? factory(id, descId, avatar) : new OvCharacter(id, static_cast<int>(descId), avatar);
    if (character) {
        m_mapChars[id] = character;
        // Changes to m_mapChars go with a raised m_charsVersion. The cached pass list is rebuilt
        // by it, and a running pass learns from it that its characters may be gone; a change
        // without it could leave a pass calling a dead character.
        ++m_charsVersion;
    }
    return character;
}

void OvCharacterManager::destroyChar(unsigned int id) {
    const auto found = m_mapChars.find(id);
    if (found == m_mapChars.end())
        return;
    OvCharacter* character = found->second;
    // The entry goes before the release, because releasing can itself change the table through
    // _onCharDestroyed and the iterator might then no longer hold.
    m_mapChars.erase(found);
    ++m_charsVersion;
    if (character)
        character->release();
}

void OvCharacterManager::destroyAllChars() {
    m_renderList.clear();
    ++m_renderListRemovals;
    // One at a time: a character listed under two ids leaves every entry when it goes, and is released once.
    while (!m_mapChars.empty()) {
        // The first entry is fetched anew each round, since a release may have removed others as
        // well.
        const auto first = m_mapChars.begin();
        OvCharacter* character = first->second;
        m_mapChars.erase(first);
        ++m_charsVersion;
        if (character)
            character->release();
    }
}

OvCharacter* OvCharacterManager::findChar(unsigned int id) {
    if (id == kNoCharacterId)
        return nullptr;
    const auto found = m_mapChars.find(id);
    return found == m_mapChars.end() ? nullptr : found->second;
}

void OvCharacterManager::addCharToMangager(unsigned int id, OvCharacter* character) {
    // The flag records that some character is listed under an id other than its own, or under two:
    // object id 7 added under 9 sets it. It then stays set, and _onCharDestroyed searches the
    // whole table from there on. Characters added under their own id alone keep the quick path.
    if (!m_irregularEntries && character)
        m_irregularEntries =
            character->getObjID() != id || std::any_of(m_mapChars.begin(), m_mapChars.end(), [&](const auto& entry) {
                return entry.second == character && entry.first != id;
            });
    m_mapChars[id] = character;
    ++m_charsVersion;
}

// Takes out the first entry that holds this character and does not release it, so it lives on with
// the caller. The version rises even when nothing was found, which costs no more than one rebuild
// of the pass list.
void OvCharacterManager::removeCharToMangager(OvCharacter* character) {
    const auto found = std::find_if(m_mapChars.begin(), m_mapChars.end(),
                                    [character](const auto& entry) { return entry.second == character; });
    if (found != m_mapChars.end())
        m_mapChars.erase(found);
    ++m_charsVersion;
    forgetRendered(character);
}

void OvCharacterManager::_onCharDestroyed(OvCharacter* character) {
    ++m_charsVersion;
    // The id may by now belong to another character, so the entry goes only if it still points to
    // this one.
    if (const auto own = m_mapChars.find(character->getObjID()); own != m_mapChars.end() && own->second == character)
        m_mapChars.erase(own);
    // Only a character that the host listed under another id is looked for further.
    if (m_irregularEntries)
        for (auto entry = m_mapChars.begin(); entry != m_mapChars.end();)
            entry = entry->second == character ? m_mapChars.erase(entry) : std::next(entry);
    forgetRendered(character);
}

void OvCharacterManager::forgetRendered(OvCharacter* character) {
    // std::remove closes the gaps and keeps the others in order; the removal counter below rises
    // only if something really left.
    const auto kept = std::remove(m_renderList.begin(), m_renderList.end(), character);
    if (kept == m_renderList.end())
        return;
    m_renderList.erase(kept, m_renderList.end());
    ++m_renderListRemovals;
}

// Sorts by address, with std::less because plain < on pointers to unrelated objects promises no
// order. A character listed under two ids ends up in neighbouring places.
void OvCharacterManager::fillInMemoryOrder(std::vector<std::pair<unsigned int, OvCharacter*>>& list) const {
    list.assign(m_mapChars.begin(), m_mapChars.end());
    std::sort(list.begin(), list.end(),
              [](const auto& a, const auto& b) { return std::less<const OvCharacter*>()(a.second, b.second); });
}

const std::vector<std::pair<unsigned int, OvCharacter*>>& OvCharacterManager::charsInMemoryOrder() {
    // The sorted list is reused from frame to frame until the table changes. The returned
    // reference is to that shared list, which the next rebuild overwrites.
    if (m_passVersion != m_charsVersion || m_passScratch.size() != m_mapChars.size()) {
        fillInMemoryOrder(m_passScratch);
        m_passVersion = m_charsVersion;
    }
    return m_passScratch;
}

template <class Step>
void OvCharacterManager::forEachChar(Step step) {
    // A nested pass (a character's step starting another) takes a list of its own.
    std::vector<std::pair<unsigned int, OvCharacter*>> nested;
    // Rebuilding the shared list here would pull it from under the outer loop that is walking it.
    if (m_passDepth != 0)
        fillInMemoryOrder(nested);
    const auto& pass = m_passDepth == 0 ? charsInMemoryOrder() : nested;
    ++m_passDepth;
    // Until the table changes, every character listed at the start is still there and alive.
    const unsigned int version = m_charsVersion;
    for (const auto& [id, character] : pass) {
        if (!character)
            continue;
        // After a change each remaining entry is checked by id and pointer before use. If the
        // first step destroys the third character, the third is skipped without being touched.
        // Characters added during the pass are not in the list and wait for the next one.
        if (m_charsVersion != version) {
            const auto current = m_mapChars.find(id);
            if (current == m_mapChars.end() || current->second != character)
                continue;
        }
        step(*character);
    }
    --m_passDepth;
}

void OvCharacterManager::updateFrame(float dt) {
    forEachChar([dt](OvCharacter& character) { character.updateFrame(dt); });
}

void OvCharacterManager::checkEvent(float dt) {
    forEachChar([dt](OvCharacter& character) {
        if (character.getDescId() != 0)
            character.checkMotionEvent(dt);
    });
}

void OvCharacterManager::updateAutoPlayer() {
    forEachChar([](OvCharacter& character) { character.updateAutoPlayer(); });
}

void OvCharacterManager::notifyBasaltEngine() {
    if (!renderEngineNotifier)
        return;
    forEachChar([this](OvCharacter& character) {
        // Tested again for each character, since a notification may clear the notifier while the
        // pass runs.
        if (renderEngineNotifier)
            renderEngineNotifier->notifyCharacter(&character);
    });
}

void OvCharacterManager::changeCharAvatar(unsigned int id, unsigned int descId, unsigned int motionId, bool loop) {
    _changeCharAvatar(findChar(id), descId, motionId, loop);
}

void OvCharacterManager::_changeCharAvatar(OvCharacter* character, unsigned int descId, unsigned int motionId,
                                           bool loop) {
    OvAvatar* old = character ? character->getAvatar() : nullptr;
    const OvCharacterDesc* desc = getCharacterDesc(descId);
    // The missing avatar is tested first, which also covers a null character, so the later tests
    // can use both. A character that already has this description is left alone.
    if (!old || old->getInMiniRes() || character->getDescId() == 0 || character->getDescId() == descId || !desc ||
        !m_scene)
        return;
    OvAvatarAppearance look;
    // Strict, so an appearance that cannot be found leaves the character with its present avatar.
    if (!buildAppearance(*desc, nullptr, /*strict=*/true, look))
        return;
    const Ogre::Vector3 position = character->getPosition();
    // The old avatar still exists here, so the new one needs a name of its own: "wolf" for
    // character 12 and description 30 gives "wolf12_change_30".
    const String name = desc->AvatarName + std::to_string(character->getObjID()) + "_change_" + std::to_string(descId);
    OvAvatar* avatar = createAvatarOf(*m_scene, *desc, name, look);
    if (!avatar)
        return;
    // Colour and visibility must be copied before destroyAvatar below, after which old may not be
    // used.
    avatar->copyColorStateFrom(old);
    avatar->setVisible(old->getVisible());
    // Saved now and put back last, so that placing, turning and starting the motion cannot alter
    // it.
    const bool arrived = character->isArrived();
    character->destroyAvatar();
    character->changeAvatar(static_cast<int>(descId), avatar);
    character->setPosition(position, true);
    character->setFaceDirection(character->getFaceDirection(), true, true, false);
    character->setMotion(motionId, loop, true, true, false);
    // The amount passed is the difference to the scale the character was heading for: 1.5 in the
    // new description and an end scale of 1.2 give 0.3.
    character->startScale(desc->Scale - character->getScaleEnd(), false);
    character->setArrived(arrived);
}

void OvCharacterManager::_processLoadEquipEffect(int) {}
void OvCharacterManager::_processUnloadEquipEffect(int) {}

} // namespace OrvelEngine
