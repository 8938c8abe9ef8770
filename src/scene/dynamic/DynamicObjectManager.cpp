#include "OrvelEngine/scene/dynamic/DynamicObjectManager.h"

#include "OrvelEngine/scene/OvScene.h"
#include "OrvelEngine/scene/group/OvGroup.h"
#include "data/ValueBounds.h"
#include "scene/NodePlacement.h"

#include <rk/render/CCameraMgr.h>
#include <rk/render/COutlineMgr.h>
#include <rk/render/RkAvatar.h>

#include <OgreSceneNode.h>

#include <limits>

namespace OrvelEngine {
namespace {

/// Groups of dynamic objects ask for this mip-map bias.
constexpr float kGroupMipmapBias = -2.0f;

} // namespace

String DynamicObjectManager::groupName(unsigned int id) const {
    return "GameObjectName_" + std::to_string(id) + "_" + std::to_string(m_createCount);
}

OvGroup* DynamicObjectManager::_makeGroup(OvScene* scene, const String& name, const String& groupFile) {
    if (!scene || groupFile.empty())
        return nullptr;
    OvGroup* group = scene->createGroupFromFile(name, groupFile, "", /*unused=*/true, /*resetAnimation=*/false);
    if (!group)
        return nullptr;
    group->setUserString(kUserString);
    group->setMipmapBias(kGroupMipmapBias);
    return group;
}

void DynamicObjectManager::_dropGroup(OvGroup*& group) {
    if (!group)
        return;
    // An outline left behind would name a model that is gone.
    if (COutlineMgr* outlines = COutlineMgr::Instance())
        if (RkAvatar* model = group->getRkAvatar())
            outlines->RemoveOutlineObject(model->GetID());
    if (OvScene* scene = group->getScene())
        scene->deleteObj(group);
    group = nullptr;
}

bool DynamicObjectManager::createDynamicObject(unsigned int id, int templateId, const Ogre::Vector3& position,
                                               float yaw) {
    const DynamicObjectDesc* desc = getDynamicObjectDesc(templateId);
    if (!m_scene || m_objects.count(id) != 0 || !desc || !data::isWithin(data::Meaning::Position, position) ||
        !data::isWithinRadians(data::Meaning::Angle, yaw))
        return false;
    DynamicObject object;
    object.id = id;
    object.templateId = templateId;
    object.name = desc->Name;
    object.BiAniFile = desc->BiAniFile;
    object.BiAniLoop = desc->BiAniLoop;
    object.AiAniFile = desc->AiAniFile;
    object.AiAniLoop = desc->AiAniLoop;
    object.NiAniFile = desc->NiAniFile;
    object.NiAniLoop = desc->NiAniLoop;
    object.BiEfxId = desc->BiEfxId;
    object.AiEfxId = desc->AiEfxId;
    object.NiEfxId = desc->NiEfxId;
    object.boxMin = desc->MinCorner;
    object.boxMax = desc->MaxCorner;
    object.BiScale = desc->BiScale;
    object.AiScale = desc->AiScale;
    object.NiScale = desc->NiScale;
    object.BiEfxScale = desc->BiEfxScale;
    object.AiEfxScale = desc->AiEfxScale;
    object.NiEfxScale = desc->NiEfxScale;
    object.BiEfxPos = desc->BiEfxPos;
    object.AiEfxPos = desc->AiEfxPos;
    object.NiEfxPos = desc->NiEfxPos;
    object.canInteract = desc->CanInteract;
    object.events = desc->StateChangeEvent;
    object.currState = DynamicStateNone;
    ++m_createCount;

    object.group = _makeGroup(m_scene, groupName(id), desc->Group);
    if (object.group && object.group->getSceneNode()) {
        bool turned = false;
        scene::turnNode(*object.group->getSceneNode(), scene::eulerTurn(yaw, 0.0f, 0.0f, turned));
        scene::placeNode(*object.group->getSceneNode(), position);
        object.group->updateWorldBoundingBox();
    }
    DynamicObject& stored = m_objects.emplace(id, std::move(object)).first->second;
    stored.setCurrState(DynamicStateNi, false);
    return true;
}

bool DynamicObjectManager::changeDynamicObjectGroup(unsigned int id, int templateId, bool force) {
    const DynamicObjectDesc* desc = getDynamicObjectDesc(templateId);
    if (!desc)
        return false;
    DynamicObject* object = findGameObject(id);
    if (!object)
        return true;
    object->templateId = templateId;
    Ogre::SceneNode* node = object->group ? object->group->getSceneNode() : nullptr;
    const bool kept = node != nullptr;
    const Ogre::Vector3 position = kept ? node->getPosition() : Ogre::Vector3::ZERO;
    const Ogre::Quaternion orientation = kept ? node->getOrientation() : Ogre::Quaternion::IDENTITY;
    // A template without a group leaves the object showing nothing.
    _dropGroup(object->group);
    object->group = _makeGroup(m_scene, groupName(id), desc->Group);
    if (object->group && object->group->getSceneNode()) {
        if (kept) {
            object->group->getSceneNode()->setOrientation(orientation);
            object->group->getSceneNode()->setPosition(position);
        }
        object->group->updateWorldBoundingBox();
    }
    object->setCurrState(DynamicStateNi, force);
    return true;
}

void DynamicObjectManager::destroyDynamicObject(unsigned int id) {
    const auto found = m_objects.find(id);
    if (found == m_objects.end())
        return;
    OvGroup*& group = found->second.group;
    if (!m_fadeInDeleteObjs)
        _dropGroup(group);
    else if (group)
        m_fading.emplace_back(1.0f, group);
    m_objects.erase(found);
}

void DynamicObjectManager::destroyAllDynamicObjects() {
    for (auto& [id, object] : m_objects)
        _dropGroup(object.group);
    m_objects.clear();
    if (m_fadeInDeleteObjs) {
        for (auto& [alpha, group] : m_fading)
            _dropGroup(group);
        m_fading.clear();
    }
}

void DynamicObjectManager::ReleaseDynamicObject(DynamicObject& object) {
    object.Release();
}

DynamicObject* DynamicObjectManager::findGameObject(unsigned int id) {
    const auto found = m_objects.find(id);
    return found == m_objects.end() ? nullptr : &found->second;
}

std::vector<DynamicObject*> DynamicObjectManager::findGameObjectArrayByTemplate(int templateId) {
    std::vector<DynamicObject*> objects;
    for (auto& [id, object] : m_objects)
        if (object.templateId == templateId)
            objects.push_back(&object);
    return objects;
}

DynamicObject* DynamicObjectManager::pickGameObject(const int& x, const int& y, bool all) {
    const CCameraMgr* cameras = CCameraMgr::Instance();
    if (!cameras)
        return nullptr;
    DynamicObject* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::max();
    for (auto& [id, object] : m_objects) {
        if (!all && !(object.canPicked && object.canInteract))
            continue;
        const Ogre::AxisAlignedBox box = object.getAABB();
        if (box.isNull())
            continue;
        float distance = 0.0f;
        if (cameras->TestRayIntersectGameObj(static_cast<float>(x), static_cast<float>(y), box.getMinimum(),
                                             box.getMaximum(), distance) &&
            distance < nearestDistance) {
            nearest = &object;
            nearestDistance = distance;
        }
    }
    return nearest;
}

DynamicObject* DynamicObjectManager::pickGameObject(const Ogre::Vector3& position, float distance) {
    if (!data::isWithin(data::Meaning::Position, position) || !data::isWithin(data::Meaning::Length, distance))
        return nullptr;
    for (auto& [id, object] : m_objects) {
        if (!object.canPicked || !object.canInteract || !object.group || !object.group->getSceneNode())
            continue;
        if (object.group->getSceneNode()->getPosition().squaredDistance(position) < distance * distance)
            return &object;
    }
    return nullptr;
}

void DynamicObjectManager::setHightLightAll(bool on) {
    for (auto& [id, object] : m_objects)
        object.setHighlight(on, /*force=*/true);
}

void DynamicObjectManager::updateFadeInDeletedObjs(float seconds) {
    for (auto& [alpha, group] : m_fading) {
        group->setDiffuseAlpha(alpha);
        alpha -= seconds;
    }
    for (auto entry = m_fading.begin(); entry != m_fading.end();) {
        if (entry->first >= 0.0f) {
            ++entry;
            continue;
        }
        if (m_scene)
            _dropGroup(entry->second);
        entry = m_fading.erase(entry);
    }
}

} // namespace OrvelEngine
