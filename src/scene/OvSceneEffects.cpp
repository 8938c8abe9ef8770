// The scene's effect list: effects started on its nodes and groups, and the effects of a scene file.
#include "OrvelEngine/scene/OvScene.h"

#include "OrvelEngine/effect/OvEffectExSystem.h"
#include "OrvelEngine/scene/group/OvGroup.h"
#include "OrvelEngine/scene/group/OvGroupResource.h"
#include "OrvelEngine/scene/object/OvSceneEffectExObj.h"
#include "data/TextParse.h"

#include <rk/effects/OrvelEffect.h>

#include <OgreMatrix3.h>
#include <OgreSceneNode.h>
#include <OgreStringConverter.h>

#include <algorithm>
#include <cstring>

namespace OrvelEngine {

namespace {

/// Only effect files of this ending are started on groups.
const char* const kGroupEffectEnding = "efx2";
/// Scene-file effects of this name keep their natural size, whatever the file says.
const char* const kUnscaledSceneEffect = "efxc_scene_pubu_shuihua";
const char* const kSceneEffectCategory = "Node";

/// Whether the file name ends in kGroupEffectEnding, in any letter case. Ogre's own test reads before a name
/// shorter than the ending.
bool endsInEffectEnding(const String& fileName) {
    const std::size_t length = std::strlen(kGroupEffectEnding);
    return fileName.size() >= length &&
           data::equalNoCase(std::string_view(fileName).substr(fileName.size() - length), kGroupEffectEnding);
}

String baseNameOf(const String& file) {
    String baseName, extension;
    Ogre::StringUtil::splitBaseFilename(file, baseName, extension);
    return baseName;
}

Ogre::Vector3 toVector(const float (&value)[3]) {
    return Ogre::Vector3(value[0], value[1], value[2]);
}

} // namespace

OvSceneEffectExObj* OvScene::createEffectEx(const String& effectName, Ogre::SceneNode* node, Ogre::Bone* bone,
                                            bool flag1, bool, bool flag3, bool flag4, OvGroup* group, bool flag5) {
    OvEffectExSystem* system = OvEffectExSystem::getSingletonPtr();
    if (!system)
        return nullptr;
    if (!node)
        node = m_rootNode;
    OvSceneEffectExObj* object = system->CreateSceneEffect(this, node, effectName, flag5);
    if (!object)
        return nullptr;
    SSceneEffect entry;
    entry.node = node;
    entry.bone = bone;
    entry.group = group;
    entry.effectObj = object;
    entry.flag1 = flag1;
    entry.flag4 = flag4;
    entry.flag3 = flag3;
    m_effectList.push_back(entry);
    return object;
}

void OvScene::destroyEffectEntry(const SSceneEffect& entry) {
    OvSceneEffectExObj* object = entry.effectObj;
    if (!object)
        return;
    if (OvGroup* group = object->_getGroup())
        group->_forgetEffectEx(object);
    if (OvEffectExSystem* system = OvEffectExSystem::getSingletonPtr())
        system->Remove(object->GetEffectObj(), true);
    delete object;
}

void OvScene::deleteEffectEx(OvSceneEffectExObj* object, bool) {
    bool destroyed = false;
    for (auto entry = m_effectList.begin(); entry != m_effectList.end();) {
        if (entry->effectObj != object) {
            ++entry;
            continue;
        }
        const SSceneEffect taken = *entry;
        entry = m_effectList.erase(entry);
        // A later entry of the same object only goes from the list: the object is deleted once.
        if (!destroyed)
            destroyEffectEntry(taken);
        destroyed = true;
    }
}

void OvScene::deleteEffectEx(Ogre::SceneNode* node, bool) {
    for (auto entry = m_effectList.begin(); entry != m_effectList.end();) {
        if (entry->node != node) {
            ++entry;
            continue;
        }
        const SSceneEffect taken = *entry;
        entry = m_effectList.erase(entry);
        destroyEffectEntry(taken);
    }
}

void OvScene::deleteEffectByGroupEx(OvSceneEffectExObj* object, OvGroup* group, bool) {
    const auto found = std::find_if(m_effectList.begin(), m_effectList.end(), [&](const SSceneEffect& entry) {
        return entry.effectObj == object && (entry.group == group || !entry.group);
    });
    if (found == m_effectList.end())
        return;
    const SSceneEffect taken = *found;
    m_effectList.erase(found);
    destroyEffectEntry(taken);
}

void OvScene::deleteAllEffectEx() {
    m_effectList.clear();
}

void OvScene::_resetGroupEffectScaleBiasEx(OvSceneEffectExObj* object, float bias) {
    for (SSceneEffect& entry : m_effectList)
        if (entry.effectObj == object)
            entry.scaleBias = bias;
}

void OvScene::_resetGroupEffectDepthBiasEx(OvSceneEffectExObj* object, float bias) {
    for (SSceneEffect& entry : m_effectList)
        if (entry.effectObj == object)
            entry.depthBias = bias;
}

void OvScene::_resetGroupEffectEx(const Ogre::SharedPtr<OvGroupResource>& resource, OvGroup* group) {
    if (!resource || !group)
        return;
    for (const OvEffectResource& effect : resource->effects) {
        if (!endsInEffectEnding(effect.fileName))
            continue;
        Ogre::SceneNode* node = group->findChildNode(effect.nodeName);
        if (!node)
            node = group->getSceneNode();
        const auto bone = group->getBoneTagNodes().find(effect.boneName);
        OvSceneEffectExObj* object = createEffectEx(baseNameOf(effect.fileName), node,
                                                    bone == group->getBoneTagNodes().end() ? nullptr : bone->second,
                                                    effect.flag, true, false, true, nullptr, false);
        if (!object)
            continue;
        group->addEffectEx(object);
        _resetGroupEffectScaleBiasEx(object, effect.scale);
        _resetGroupEffectDepthBiasEx(object, effect.depthBias);
    }
}

void OvScene::createSceneEffectEx(const SceneMod* record) {
    if (!record || !record->effectEntries)
        return;
    for (int i = 0; i < record->effectCount; ++i) {
        const SceneMod::EffectEntry& entry = record->effectEntries[i];
        const String path(entry.path, strnlen(entry.path, SceneMod::kTextSize));
        OvGroup* group = createGroup(getUniqueName(path, kSceneEffectCategory), kImportParentNode);
        if (!group)
            continue;
        group->SetHideInGame(true);
        Ogre::SceneNode* node = group->getSceneNode();
        const String baseName = baseNameOf(path);
        if (OvSceneEffectExObj* object =
                createEffectEx(baseName, node, nullptr, true, true, false, true, nullptr, false))
            group->addEffectEx(object);
        node->setPosition(toVector(entry.position));
        Ogre::Matrix3 rotation;
        rotation.FromEulerAnglesYXZ(Ogre::Radian(entry.rotation[1]), Ogre::Radian(entry.rotation[0]),
                                    Ogre::Radian(entry.rotation[2]));
        node->setOrientation(Ogre::Quaternion(rotation));
        const bool unscaled = baseName.find(kUnscaledSceneEffect) != String::npos;
        node->setScale(unscaled ? Ogre::Vector3::UNIT_SCALE : toVector(entry.scale));
        group->updateWorldBoundingBox();
    }
}

} // namespace OrvelEngine
