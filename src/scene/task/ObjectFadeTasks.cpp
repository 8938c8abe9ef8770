/*
 * Runs two kinds of fading. UpdateFadeObject keeps a list of groups that allow transparency and
 * lets each advance its own fade. ObjectTransparentCtrl finds the instances between the look-at
 * point and the camera, fades them out, and fades them back in once they are clear. Both lists
 * hold raw pointers to objects they do not own, so entries whose object is gone are dropped before
 * the pointers are used.
 */
#include "OrvelEngine/scene/task/SceneTask.h"

#include "OrvelEngine/scene/OvScene.h"
#include "OrvelEngine/scene/camera/OvArcCamera.h"
#include "OrvelEngine/scene/group/OvGroup.h"
#include "OrvelEngine/scene/group/OvGroupResource.h"
#include "ScenarioState.h"

#include <rk/render/CBasaltEngine.h>
#include <rk/render/CCameraMgr.h>
#include <rk/render/CObjectDraw.h>

#include <OgreCamera.h>

#include <algorithm>

namespace OrvelEngine {
namespace {

/// The renderer's engine mode in which objects are not faded.
constexpr int kNoFadeMode = 1;
/// The mask the intersection test is given; it is not read.
constexpr unsigned long kIntersectMask = 8;

// The null test comes first, so callers may pass any group pointer, and a group without a resource
// does not qualify.
bool qualifies(OvGroup* group) {
    return group && !group->GetHideInGame() && group->getResource() && group->getResource()->entityTransparentEnabled;
}

} // namespace

void UpdateFadeObject::updateTask(SceneTaskInterface* tasks, float seconds) {
    if (!tasks->getScene() || !tasks->getArcCamera() || !tasks->getControlledCharacter())
        return;
    updateFadeState(seconds);
}

bool UpdateFadeObject::isListed(const OvGroup* group) const {
    // An expired entry does not count, because a new group may have been allocated at the address
    // of a dead one.
    return std::any_of(m_groups.begin(), m_groups.end(),
                       [group](const Listed& entry) { return entry.group == group && !entry.alive.expired(); });
}

void UpdateFadeObject::refreshGroupFadeList(SceneTaskInterface* tasks) {
    // The old list goes even when there is no scene, so no groups of a former scene stay behind.
    m_groups.clear();
    OvScene* scene = tasks ? tasks->getScene() : nullptr;
    if (!scene)
        return;
    for (auto groups = scene->getSceneObjectIterator(SceneObjType::Group); groups.hasMoreElements();) {
        // The iterator is asked for Group objects only, which is what the unchecked cast relies
        // on.
        auto* group = static_cast<OvGroup*>(groups.getNext());
        if (qualifies(group))
            m_groups.push_back(Listed{group, group->getLifeToken()});
    }
}

void UpdateFadeObject::addGroupToFadeList(OvGroup* group) {
    if (qualifies(group) && !isListed(group))
        m_groups.push_back(Listed{group, group->getLifeToken()});
}

void UpdateFadeObject::removeGroupFromFadeList(OvGroup* group) {
    // Only addresses are compared, so this also works for an entry whose group has already been
    // destroyed.
    m_groups.remove_if([group](const Listed& entry) { return entry.group == group; });
}

void UpdateFadeObject::updateFadeState(float seconds) {
    for (auto entry = m_groups.begin(); entry != m_groups.end();) {
        // The token is checked before the group is touched. erase returns the next entry, so the
        // loop must not advance again after it.
        if (entry->alive.expired()) {
            entry = m_groups.erase(entry);
            continue;
        }
        entry->group->updateFadeState(seconds);
        ++entry;
    }
}

void ObjectTransparentCtrl::updateTask(SceneTaskInterface* tasks, float seconds) {
    OvScene* scene = tasks->getScene();
    const CBasaltEngine* engine = CBasaltEngine::Instance();
    if (!tasks->getControlledCharacter() || !scene || task::scenarioInPlay(scene) ||
        (engine && engine->GetMode() == kNoFadeMode))
        return;
    // This has to come before the test and the fading, because _updateFading calls into every
    // instance left in the list.
    dropGone();
    m_timer += seconds;
    // Only the ray test waits for the interval. Fading runs on every update, so the change stays
    // smooth between tests.
    if (m_timer >= kTestInterval) {
        m_timer = 0.0f;
        _testIntersect(tasks, kIntersectMask);
    }
    _updateFading(seconds);
}

void ObjectTransparentCtrl::dropGone() {
    const CObjectDraw* objects = CObjectDraw::Instance();
    // Without the object renderer no instance can be confirmed, so all entries are dropped.
    m_entries.remove_if([objects](const Entry& entry) { return !objects || !objects->_holds(entry.instance); });
}

void ObjectTransparentCtrl::_testIntersect(SceneTaskInterface* tasks, unsigned long /*mask*/) {
    OvArcCamera* arc = tasks->getArcCamera();
    CCameraMgr* cameras = CCameraMgr::Instance();
    if (!tasks->getScene() || !arc || !arc->getCamera() || !cameras)
        return;
    const Ogre::Vector3 origin = arc->getLookAt();
    // The ray starts at the look-at point and heads for the camera, so it meets what stands
    // between the two.
    const Ogre::Vector3 direction = (arc->getCamera()->getPosition() - origin).normalisedCopy();
    _fillAndRemoveFadeObjectList(cameras->TestRayIntersectSceneObj(origin, direction));
}

void ObjectTransparentCtrl::_fillAndRemoveFadeObjectList(const std::vector<SceneInst*>& hits) {
    const auto hit = [&hits](const SceneInst* instance) {
        return std::find(hits.begin(), hits.end(), instance) != hits.end();
    };
    for (SceneInst* instance : hits) {
        // Checking against the growing list also keeps an instance that appears twice in the hits
        // from being added twice.
        const bool known = std::any_of(m_entries.begin(), m_entries.end(),
                                       [instance](const Entry& entry) { return entry.instance == instance; });
        if (!known)
            m_entries.push_back(Entry{1.0f, Fade::Out, instance});
    }
    for (Entry& entry : m_entries)
        entry.state = hit(entry.instance) ? Fade::Out : Fade::In;
    // The exact comparison works because _updateFading caps alpha at exactly 1.0f. An entry is
    // therefore dropped only after its instance has been set fully opaque again, and one that is
    // still fading in stays listed.
    m_entries.remove_if([](const Entry& entry) { return entry.state == Fade::In && entry.alpha == 1.0f; });
}

void ObjectTransparentCtrl::_updateFading(float seconds) {
    for (Entry& entry : m_entries) {
        // The step depends on time, not on frame count: at a speed of 2, an update of 0.1 s takes
        // alpha from 0.8 to 0.6. The limits stop it at kMinAlpha on the way out and 1 on the way
        // in.
        if (entry.state == Fade::Out)
            entry.alpha = std::max(entry.alpha - kFadeSpeed * seconds, kMinAlpha);
        else
            entry.alpha = std::min(entry.alpha + kFadeSpeed * seconds, 1.0f);
        entry.instance->setAlpha(entry.alpha);
    }
}

} // namespace OrvelEngine
