// The library's switches, limits and counters, handed on to its manager.
#include "OrvelEngine/effect/OvEffectExSystem.h"

namespace OrvelEngine {

// Passes the call to the library's manager and does nothing without one, as do the other switches
// here. The records in m_mapCharEffect and the description table are not touched by it.
void OvEffectExSystem::Clear() {
    if (m_pEffectMgr)
        m_pEffectMgr->Clear();
}

void OvEffectExSystem::OnSceneChange() {
    if (m_pEffectMgr)
        m_pEffectMgr->OnSceneChange();
}

void OvEffectExSystem::Enable(bool enable) {
    if (m_pEffectMgr)
        m_pEffectMgr->Enable(enable);
}

void OvEffectExSystem::ForceClearActiveEffects() {
    if (m_pEffectMgr)
        m_pEffectMgr->ForceClearActiveEffects();
}

void OvEffectExSystem::SetVisible(bool visible) {
    if (m_pEffectMgr)
        m_pEffectMgr->SetVisible(visible);
}

void OvEffectExSystem::ClearPool() {
    if (m_pEffectMgr)
        m_pEffectMgr->ClearPool();
}

void OvEffectExSystem::SetLFrameLimit(bool limit) {
    if (m_pEffectMgr)
        m_pEffectMgr->SetLFrameLimit(limit);
}

void OvEffectExSystem::SetSceneEnable(bool enable) {
    if (m_pEffectMgr)
        m_pEffectMgr->SetSceneEnable(enable);
}

// The node is handed on as a bare pointer; this class keeps no copy of it here.
void OvEffectExSystem::SetCharacterNode(Ogre::SceneNode* node) {
    if (m_pEffectMgr)
        m_pEffectMgr->SetCharacterNode(node);
}

void OvEffectExSystem::SetPrintEffectInfo(bool print) {
    if (m_pEffectMgr)
        m_pEffectMgr->SetPrintEffectInfo(print);
}

// This and the other counters give 0 without a manager, so a 0 does not tell an idle library from
// an absent one.
int OvEffectExSystem::GetActiveSceneEffectCount() const {
    return m_pEffectMgr ? m_pEffectMgr->GetActiveSceneEffectCount() : 0;
}

int OvEffectExSystem::GetActiveCharacterEffectCount() const {
    return m_pEffectMgr ? m_pEffectMgr->GetActiveCharacterEffectCount() : 0;
}

int OvEffectExSystem::GetActiveEquipEffectCount() const {
    return m_pEffectMgr ? m_pEffectMgr->GetActiveEquipEffectCount() : 0;
}

int OvEffectExSystem::GetFreeEffectListTotalCount() const {
    return m_pEffectMgr ? m_pEffectMgr->GetFreeEffectListTotalCount() : 0;
}

void OvEffectExSystem::SetCharLodNum(int count) {
    if (m_pEffectMgr)
        m_pEffectMgr->SetCharLodNum(count);
}

void OvEffectExSystem::SetSkillEffectMaxNum(int count) {
    if (m_pEffectMgr)
        m_pEffectMgr->SetSkillEffectMaxNum(count);
}

// This and the next two hand their count on unchecked, so any range has to be kept by the caller.
void OvEffectExSystem::ForConsoleTest_SetSkillCreateNum(int count) {
    if (m_pEffectMgr)
        m_pEffectMgr->ForConsoleTest_SetSkillCreateNum(count);
}

void OvEffectExSystem::ForConsoleTest_SetEquipCreateNum(int count) {
    if (m_pEffectMgr)
        m_pEffectMgr->ForConsoleTest_SetEquipCreateNum(count);
}

void OvEffectExSystem::ForConsoleTest_SetTotalCreateNum(int count) {
    if (m_pEffectMgr)
        m_pEffectMgr->ForConsoleTest_SetTotalCreateNum(count);
}

// Turns effect rendering off for the reflection pass. Each call needs a matching OnEndReflection,
// or effects stay undrawn.
void OvEffectExSystem::OnBeginReflection() {
    if (m_pEffectMgr)
        m_pEffectMgr->SetRenderEnable(false);
}

// Sets rendering to true whatever it was before the pass. Nothing is counted, so with nested
// passes the first end already turns it back on.
void OvEffectExSystem::OnEndReflection() {
    if (m_pEffectMgr)
        m_pEffectMgr->SetRenderEnable(true);
}

} // namespace OrvelEngine
