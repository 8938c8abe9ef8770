// The effect system's life, and the creation and removal of effects.
#include "OrvelEngine/effect/OvEffectExSystem.h"

#include "OrvelEngine/character/OvCharacter.h"
#include "OrvelEngine/character/OvCharacterManager.h"
#include "OrvelEngine/effect/OvCharacterEffect.h"
#include "OrvelEngine/effect/OvTerrainHeightGetter.h"
#include "OrvelEngine/scene/OvScene.h"
#include "OrvelEngine/scene/object/OvSceneEffectExObj.h"

#include <rk/os/MessageBox.h>
#include <rk/os/SharedLibrary.h>
#include <rk/os/Text.h>

#include <OgreLogManager.h>

// The storage that Ogre's singleton template needs; null until a system is constructed.
template <>
OrvelEngine::OvEffectExSystem* Ogre::Singleton<OrvelEngine::OvEffectExSystem>::msSingleton = nullptr;

namespace OrvelEngine {

namespace {

const char* const kFactoryExport = "CreateEffectManager";
/// Height the effect library's ground queries add, world units.
constexpr float kGroundOffset = 0.1f;

} // namespace

// Needs a constructed system. Code that may run without one uses getSingletonPtr and tests the
// result.
OvEffectExSystem& OvEffectExSystem::getSingleton() {
    return *msSingleton;
}

OvEffectExSystem* OvEffectExSystem::getSingletonPtr() {
    return msSingleton;
}

OvEffectExSystem::OvEffectExSystem() = default;

OvEffectExSystem::~OvEffectExSystem() {
    Release();
}

// Loads the library and creates its manager. On failure the manager stays null, and the other
// methods then do nothing or return null. SetScene has to be called afterwards, because the
// Release at the start also forgets the scene.
bool OvEffectExSystem::Initial() {
    Release();
    std::string reason;
    m_hEffectLib = rk::os::SharedLibrary::load(libraryName(), &reason);
    if (!m_hEffectLib) {
        rk::os::showMessage(rk::os::MessageKind::Error, libraryName() + " not exist", rk::os::MessageIcon::Warning);
        return false;
    }
    const auto factory = m_hEffectLib->function<OrvelEffect::CreateEffectManagerFunction>(kFactoryExport, &reason);
    m_pEffectMgr = factory ? factory() : nullptr;
    if (!m_pEffectMgr) {
        if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
            log->logMessage(libraryName() + " gives no effect manager: " + reason, Ogre::LML_CRITICAL);
        m_hEffectLib.reset();
        return false;
    }
    // Starts without a scene; SetScene supplies it. The manager gets a bare pointer, so the getter
    // must outlive the manager.
    m_pHeightGetter = std::make_unique<OvTerrainHeightGetter>(nullptr, kGroundOffset);
    m_pEffectMgr->SetTerrainHeightGetter(m_pHeightGetter.get());
    m_mapCharEffect.clear();
    return true;
}

// The order matters: the wrappers go while the manager still exists, the manager goes before the
// height getter it points to, and the library goes last because the manager's code lives in it.
// Can be called repeatedly.
void OvEffectExSystem::Release() {
    deleteCharacterEffects();
    if (m_pEffectMgr) {
        delete m_pEffectMgr;
        m_pEffectMgr = nullptr;
        forgetEffects();
    }
    m_pHeightGetter.reset();
    m_hEffectLib.reset();
    // With the scene forgotten, a later SetScene with the same scene is not taken for a repeat and
    // reaches the new manager.
    m_pScene = nullptr;
}

void OvEffectExSystem::SetScene(OvScene* scene) {
    if (scene == m_pScene)
        return;
    // Must run before m_pScene changes, because RemoveAll returns at once when the scene is null;
    // a switch to no scene would otherwise leave the old effects in place.
    RemoveAll();
    if (!m_pEffectMgr) {
        m_pScene = scene;
        return;
    }
    m_pEffectMgr->OnSceneChange();
    m_pScene = scene;
    // Needs no test: Initial creates the getter whenever it keeps a manager, and Release drops
    // both.
    m_pHeightGetter->SetScene(scene);
    m_pEffectMgr->SetSceneManager(scene ? scene->getSceneMgr() : nullptr);
}

bool OvEffectExSystem::printing() const {
    return m_pEffectMgr && m_pEffectMgr->IsPrintEffectInfo();
}

OrvelEffect::IEffect* OvEffectExSystem::Create(const String& templateName, Ogre::SceneNode* node,
                                               OrvelEffect::EEffectType type, bool f1, bool f2, bool f3, bool f4,
                                               bool f5) {
    if (!m_pEffectMgr)
        return nullptr;
    // The seventh argument is fixed at false and f5 follows it, so the flags do not line up one
    // for one.
    OrvelEffect::IEffect* effect = m_pEffectMgr->CreateEffect(templateName, type, f1, f2, f3, f4, false, f5);
    const bool print = printing();
    if (!effect) {
        if (print)
            Ogre::LogManager::getSingleton().stream(Ogre::LML_NORMAL, false)
                << rk::os::toGbk("[特效trace]OvEffectExSystem::Create failed")
                << rk::os::toGbk("m_pEffectMgr->CreateEffect返回空,模板名：") << templateName;
        return nullptr;
    }
    // Without a node the effect is still returned, just not bound.
    if (node)
        effect->SetBindNode(node);
    if (print)
        Ogre::LogManager::getSingleton().stream(Ogre::LML_NORMAL, false)
            << rk::os::toGbk("[特效trace]OvEffectExSystem::Create success模板名：") << templateName;
    return effect;
}

// The scene argument is ignored: the object is attached to the scene last given to SetScene. The
// caller gives the object back through Remove, which deletes it.
OvSceneEffectExObj* OvEffectExSystem::CreateSceneEffect(OvScene*, Ogre::SceneNode* node, const String& templateName,
                                                        bool f1) {
    OrvelEffect::IEffect* effect = Create(templateName, node, OrvelEffect::ET_SCENE, f1, false, false, false, false);
    if (!effect)
        return nullptr;
    effect->SetSceneEffect(false);
    auto* object = new OvSceneEffectExObj(m_pScene, node, effect->GetEffectNode()->GetName());
    object->SetEffectObj(effect);
    return object;
}

// Resets the attacked flag of the character the effect is bound to; nothing happens when that
// character is no longer found.
void OvEffectExSystem::clearAttacked(OrvelEffect::IEffect* effect) {
    OvCharacterManager* characters = OvCharacterManager::getSingletonPtr();
    if (OvCharacter* bound = characters ? characters->findChar(effect->GetBindCharacterId()) : nullptr)
        bound->SetIsAttacked(false);
}

void OvEffectExSystem::Remove(OrvelEffect::IEffect* effect, bool) {
    if (!effect || !m_pEffectMgr)
        return;
    // Must come first, since it reads the character id from the effect that the next call removes.
    clearAttacked(effect);
    m_pEffectMgr->RemoveEffect(effect);
}

// Deletes the object even when it holds no effect or the manager is gone, so the caller's pointer
// is invalid afterwards.
void OvEffectExSystem::Remove(OvSceneEffectExObj* object, bool unused) {
    if (!object)
        return;
    Remove(object->GetEffectObj(), unused);
    delete object;
}

// Returns the entry after the removed one, so that a loop can remove while it walks the map; an
// unknown id gives end().
OvEffectExSystem::CharEffectMap::iterator OvEffectExSystem::Remove(unsigned int characterEffectId, bool unused) {
    const auto found = m_mapCharEffect.find(characterEffectId);
    if (found == m_mapCharEffect.end())
        return m_mapCharEffect.end();
    // Ownership moves to this local first, because erasing the entry would otherwise destroy the
    // wrapper while its effect is still needed below.
    std::unique_ptr<OvCharacterEffect> effect = std::move(found->second);
    const auto next = m_mapCharEffect.erase(found);
    Remove(effect->GetEffectObject(), unused);
    return next;
}

// Drops the wrappers without asking the manager to remove their effects; RemoveAll and Release see
// to those next.
void OvEffectExSystem::deleteCharacterEffects() {
    m_mapCharEffect.clear();
}

void OvEffectExSystem::RemoveAll() {
    if (!m_pScene)
        return;
    // The manager's RemoveAll bypasses Remove, so the attacked flags are cleared here, while the
    // wrappers still lead to their effects.
    for (const auto& [id, effect] : m_mapCharEffect)
        if (OrvelEffect::IEffect* live = effect->GetEffectObject())
            clearAttacked(live);
    deleteCharacterEffects();
    if (m_pEffectMgr)
        m_pEffectMgr->RemoveAll();
}

OrvelEffect::IEffect* OvEffectExSystem::GetById(unsigned long id) const {
    return m_pEffectMgr ? m_pEffectMgr->GetById(id, OrvelEffect::ET_ANY) : nullptr;
}

void OvEffectExSystem::_UpdateImpl(float dt) {
    if (!m_pEffectMgr)
        return;
    // Set before the update so that this step works with the current position, not the one from
    // the step before.
    m_pEffectMgr->SetMainPlayerPos(m_vMainPlayerPos);
    m_pEffectMgr->Update(dt);
}

// The map keeps ownership; the pointer is good until the entry is removed or replaced.
OvCharacterEffect* OvEffectExSystem::GetCharacterEffect(unsigned int id) const {
    const auto found = m_mapCharEffect.find(id);
    return found == m_mapCharEffect.end() ? nullptr : found->second.get();
}

// Reaches only the effects present now. The choice is not stored, so effects added later are not
// affected.
void OvEffectExSystem::SetCharacterEffectVisible(bool visible) {
    for (const auto& [id, effect] : m_mapCharEffect)
        if (OrvelEffect::IEffect* live = effect->GetEffectObject())
            live->GetEffectNode()->SetVisible(visible);
}

OvCharacterEffect* OvEffectExSystem::_AddCharacterEffect(std::unique_ptr<OvCharacterEffect> effect) {
    // Taken before the move, which leaves the argument empty. The effect must not be null, and one
    // with an id already in the map replaces and destroys the earlier wrapper.
    OvCharacterEffect* raw = effect.get();
    m_mapCharEffect[raw->GetId()] = std::move(effect);
    return raw;
}

// Gives 1, 2, 3 and so on. Release does not reset the counter, so ids from before a new Initial
// are not handed out again until the counter wraps.
unsigned int OvEffectExSystem::_NextCharacterEffectId() {
    static unsigned int lastId = 0;
    return ++lastId;
}

} // namespace OrvelEngine
