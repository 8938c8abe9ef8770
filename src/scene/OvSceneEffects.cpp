// The scene's effect list: effects started on its nodes and groups.
#include "OrvelEngine/scene/OvScene.h"

#include "OrvelEngine/effect/OvEffectExSystem.h"
#include "OrvelEngine/scene/group/OvGroup.h"
#include "OrvelEngine/scene/group/OvGroupResource.h"
#include "OrvelEngine/scene/object/OvSceneEffectExObj.h"
#include "data/TextParse.h"

#include <rk/effects/OrvelEffect.h>

#include <OgreSceneNode.h>
#include <OgreStringConverter.h>

#include <algorithm>

namespace OrvelEngine {

namespace {

/// Only effect files of this ending are started on groups.
const char* const kGroupEffectEnding = "efx2";

/// Whether the file name ends in kGroupEffectEnding, in any letter case. Ogre's own test reads before a name
/// shorter than the ending.
bool endsInEffectEnding(const String& fileName) {
    const std::size_t length = std::strlen(kGroupEffectEnding);
    // The length test has to come first because the subtraction is unsigned: for "fx2", 3 - 4
    // would wrap to a huge offset and substr would throw.
    return fileName.size() >= length &&
           data::equalNoCase(std::string_view(fileName).substr(fileName.size() - length), kGroupEffectEnding);
}

// Cuts at the last point only, so "fire.big.efx2" gives "fire.big"; a folder in front stays part
// of the name.
String baseNameOf(const String& file) {
    String baseName, extension;
    Ogre::StringUtil::splitBaseFilename(file, baseName, extension);
    return baseName;
}

} // namespace

OvSceneEffectExObj* OvScene::createEffectEx(const String& effectName, Ogre::SceneNode* node, Ogre::Bone* bone,
                                            bool hostFlag1, bool /*loop*/, bool hostFlag3, bool hostFlag4,
                                            OvGroup* group, bool unlimited) {
    OvEffectExSystem* system = OvEffectExSystem::getSingletonPtr();
    if (!system)
        return nullptr;
    // The entry below records the root node, not null, so a later delete by node finds such an
    // effect only under the root.
    if (!node)
        node = m_rootNode;
    OvSceneEffectExObj* object = system->CreateSceneEffect(this, node, effectName, unlimited);
    // Nothing is listed for an effect that could not be made, so an entry added here has an
    // object.
    if (!object)
        return nullptr;
    SSceneEffect entry;
    entry.node = node;
    entry.bone = bone;
    entry.group = group;
    entry.effectObj = object;
    entry.hostFlag1 = hostFlag1;
    entry.hostFlag4 = hostFlag4;
    entry.hostFlag3 = hostFlag3;
    m_effectList.push_back(entry);
    return object;
}

// Ends one effect object, whose list entries the caller has already taken out. The group and the
// effect system let go of it first, since both steps still read from the object that the last one
// deletes.
void OvScene::destroyEffectObject(OvSceneEffectExObj* object) {
    if (!object)
        return;
    if (OvGroup* group = object->_getGroup())
        group->_forgetEffectEx(object);
    if (OvEffectExSystem* system = OvEffectExSystem::getSingletonPtr())
        system->Remove(object->GetEffectObj(), true);
    delete object;
}

template <class Match>
void OvScene::deleteEffectEntries(Match match) {
    // Out of the list first; an object that several entries carry is deleted once.
    std::vector<OvSceneEffectExObj*> doomed;
    // Only an entry that stays moves the iterator on; erase already returns the one after. With
    // entries A, B, A and a match on A, the list keeps B and `doomed` holds A once.
    for (auto entry = m_effectList.begin(); entry != m_effectList.end();) {
        if (!match(*entry)) {
            ++entry;
            continue;
        }
        if (std::find(doomed.begin(), doomed.end(), entry->effectObj) == doomed.end())
            doomed.push_back(entry->effectObj);
        entry = m_effectList.erase(entry);
    }
    // Destroying calls into groups and the effect system, so it waits until the walk over the list
    // is over.
    for (OvSceneEffectExObj* object : doomed)
        destroyEffectObject(object);
}

void OvScene::deleteEffectEx(OvSceneEffectExObj* object, bool) {
    deleteEffectEntries([object](const SSceneEffect& entry) { return entry.effectObj == object; });
}

void OvScene::deleteEffectEx(Ogre::SceneNode* node, bool) {
    deleteEffectEntries([node](const SSceneEffect& entry) { return entry.node == node; });
}

void OvScene::deleteEffectByGroupEx(OvSceneEffectExObj* object, OvGroup* group, bool) {
    // An entry without a group matches as well: _resetGroupEffectEx lists its effects with a null
    // group, and they could not be found here otherwise.
    const auto found = std::find_if(m_effectList.begin(), m_effectList.end(), [&](const SSceneEffect& entry) {
        return entry.effectObj == object && (entry.group == group || !entry.group);
    });
    if (found == m_effectList.end())
        return;
    m_effectList.erase(found);
    destroyEffectObject(object);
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
        // An effect whose node name the group does not know plays at the group's own node instead
        // of being dropped.
        if (!node)
            node = group->getSceneNode();
        const auto bone = group->getBoneTagNodes().find(effect.boneName);
        // The group is passed as null and linked through addEffectEx below instead. A bone name
        // without a tag node gives a null bone.
        OvSceneEffectExObj* object = createEffectEx(baseNameOf(effect.fileName), node,
                                                    bone == group->getBoneTagNodes().end() ? nullptr : bone->second,
                                                    effect.flag, true, false, true, nullptr, false);
        if (!object)
            continue;
        group->addEffectEx(object);
        // Both biases are written into list entries found by object, so these calls work only
        // after createEffectEx has added the entry.
        _resetGroupEffectScaleBiasEx(object, effect.scale);
        _resetGroupEffectDepthBiasEx(object, effect.depthBias);
    }
}

} // namespace OrvelEngine
