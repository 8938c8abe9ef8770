/*
 * Finds the model a ray hits first and keeps one SceneInst record per picked model.
 * GetRayPickSceneObject walks the renderer's avatars, measures each candidate with _worldBounds,
 * and asks _sceneInst for the record of each new nearest hit. The records live in m_instances,
 * keyed by the model's address, and carry the alpha that fading reads back to leave
 * half-transparent models out of the pick.
 */
#include <rk/render/CObjectDraw.h>

#include <rk/render/CCameraMgr.h>
#include <rk/render/RkAvatar.h>
#include <rk/render/RkEntity.h>
#include <rk/render/RkRender.h>

#include <OgreEntity.h>

RK_DEFINE_INSTANCE(CObjectDraw);

// The alpha is stored as well as passed on, because fading decides from the stored value.
void SceneInst::setAlpha(float alpha) {
    m_alpha = alpha;
    m_model.setAlpha(alpha);
}

// Merges the boxes of the skin and decoration entities into one. Empty slots and detached entities
// add nothing, and a model with none attached gives false and a null box.
bool CObjectDraw::_worldBounds(const RkAvatar& model, Ogre::AxisAlignedBox& bounds) {
    bounds.setNull();
    auto& self = const_cast<RkAvatar&>(model);
    for (auto* map : {&self.getSkinEntityMap(), &self.getDecorationEntityMap()}) {
        for (const auto& [channel, entity] : *map) {
            if (entity && entity->getOgreEntity()->isAttached())
                bounds.merge(entity->getOgreEntity()->getWorldBoundingBox(true));
        }
    }
    return !bounds.isNull();
}

// Leaves distance at kNoHitDistance and returns null when nothing is hit. Hits at 10 and then 4
// bring distance down to 10 and then 4; on a tie the model met first stays.
SceneInst* CObjectDraw::GetRayPickSceneObject(const Ogre::Ray& ray, float& distance) {
    distance = CCameraMgr::kNoHitDistance;
    SceneInst* nearest = nullptr;
    if (!RkRender::Instance())
        return nullptr;
    for (RkAvatar* model : RkRender::Instance()->GetRenderAvatar()) {
        Ogre::AxisAlignedBox bounds;
        if (model->GetOwner() || !model->getVisible() || fading(*model) || !_worldBounds(*model, bounds))
            continue;
        const std::pair<bool, Ogre::Real> hit = ray.intersects(bounds);
        if (hit.first && hit.second < distance) {
            distance = hit.second;
            nearest = &_sceneInst(*model);
        }
    }
    return nearest;
}

// A model without a record counts as opaque, and so does one whose alpha is exactly 1.
bool CObjectDraw::fading(RkAvatar& model) const {
    const auto record = m_instances.find(&model);
    return record != m_instances.end() && record->second->getAlpha() < 1.0f;
}

SceneInst& CObjectDraw::_sceneInst(RkAvatar& model) {
    std::unique_ptr<SceneInst>& slot = m_instances[&model];
    if (!slot)
        slot = std::make_unique<SceneInst>(model);
    return *slot;
}

// Compares addresses only and does not read through the pointer, so a caller can ask about a
// record that may be gone already.
bool CObjectDraw::_holds(const SceneInst* instance) const {
    for (const auto& [model, record] : m_instances)
        if (record.get() == instance)
            return true;
    return false;
}

// Must run when a model goes away: a later model at the same address would otherwise inherit the
// old record and its alpha.
void CObjectDraw::_forget(RkAvatar* model) {
    m_instances.erase(model);
}
