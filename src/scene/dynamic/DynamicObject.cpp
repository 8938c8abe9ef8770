#include "OrvelEngine/effect/OvCharacterEffect.h"
#include "OrvelEngine/effect/OvEffectExSystem.h"
#include "OrvelEngine/scene/OvScene.h"
#include "OrvelEngine/scene/dynamic/DynamicObjectManager.h"
#include "OrvelEngine/scene/group/OvGroup.h"
#include "OrvelEngine/scene/object/OvSceneEffectExObj.h"
#include "scene/NodePlacement.h"

#include <rk/audio/OvAudioDevice.h>
#include <rk/render/COutlineMgr.h>
#include <rk/render/RkAvatar.h>

#include <OgreSceneNode.h>

namespace OrvelEngine {
namespace {

const Ogre::ColourValue kHighlightLight(0.5f, 0.5f, 0.5f, 1.0f);
const Ogre::ColourValue kOutlineColour(0.5f, 1.0f, 0.5f, 1.0f);
/// Distances over which an event's sound fades, in world units.
constexpr float kSoundNear = 0.0f;
constexpr float kSoundFar = 30.0f;
constexpr int kSoundPriority = 2;

/// What a state takes from its object.
struct StateLook {
    float scale;
    const String* animation;
    bool loop;
    unsigned int effectId;
    float effectScale;
    Ogre::Vector3 effectPosition;
};

StateLook lookOf(const DynamicObject& object, int state) {
    switch (state) {
    case DynamicStateBi:
        return {object.BiScale, &object.BiAniFile, object.BiAniLoop,
                object.BiEfxId, object.BiEfxScale, object.BiEfxPos};
    case DynamicStateAi:
        return {object.AiScale, &object.AiAniFile, object.AiAniLoop,
                object.AiEfxId, object.AiEfxScale, object.AiEfxPos};
    default:
        // State 2 plays the state-0 animation when it has none of its own.
        return {object.NiScale,    object.NiAniFile.empty() ? &object.BiAniFile : &object.NiAniFile,
                object.NiAniLoop,  object.NiEfxId,
                object.NiEfxScale, object.NiEfxPos};
    }
}

const String& groupFileOf(const DynamicObjectDesc& desc, int state) {
    const String* own = state == DynamicStateBi   ? &desc.BiGroup
                        : state == DynamicStateAi ? &desc.AiGroup
                        : state == DynamicStateNi ? &desc.NiGroup
                                                  : &desc.Group;
    return own->empty() ? desc.Group : *own;
}

/// The state's effect on the group, scaled and placed in the group node's space.
void startStateEffect(OvGroup& group, const StateLook& look) {
    OvEffectExSystem* effects = OvEffectExSystem::getSingletonPtr();
    const OvEffectDesc* desc = effects && look.effectId != 0 ? effects->GetDesc(look.effectId) : nullptr;
    if (!desc || !group.getScene())
        return;
    String baseName;
    String extension;
    Ogre::StringUtil::splitBaseFilename(desc->File, baseName, extension);
    OvSceneEffectExObj* effect = group.getScene()->createEffectEx(baseName, group.getSceneNode(), nullptr, true,
                                                                  desc->Loop, true, false, &group, true);
    if (!effect)
        return;
    if (effect->GetEffectObj() && effect->GetEffectObj()->GetEffectNode()) {
        OrvelEffect::IEffectNode* node = effect->GetEffectObj()->GetEffectNode();
        node->SetScale(Ogre::Vector3(look.effectScale));
        node->SetPosition(look.effectPosition);
    }
    group.addEffectEx(effect);
}

/// The event's effect, made as a skill effect without characters at its bind node (the group's node when the group
/// has no node of that name), scaled and turned as that node is in the world.
void startEventEffect(OvGroup& group, const StateChangeEvent& event) {
    OvEffectExSystem* effects = OvEffectExSystem::getSingletonPtr();
    if (!effects)
        return;
    Ogre::SceneNode* bind = group.findChildNode(event.EfxBind);
    if (!bind)
        bind = group.getSceneNode();
    const Ogre::Vector3 position = bind->_getDerivedPosition();
    const OvCharacterEffect* made =
        effects->CreateCharacterEffect(static_cast<unsigned int>(event.EfxId), position, position, false, nullptr,
                                       nullptr, false, 0.0f, nullptr, false);
    const OvCharacterEffect* live = made ? effects->GetCharacterEffect(made->GetId()) : nullptr;
    if (OrvelEffect::IEffect* effect = live ? live->GetEffectObject() : nullptr) {
        OrvelEffect::IEffectNode* node = effect->GetEffectNode();
        node->SetScale(bind->_getDerivedScale());
        node->SetOrientation(bind->_getDerivedOrientation());
    }
}

} // namespace

void DynamicObject::setCurrState(DynamicObjectState state, bool force) {
    if (state == currState && !force)
        return;
    OvScene* scene = group ? group->getScene() : nullptr;
    if (!scene) {
        currState = state;
        return;
    }
    Ogre::SceneNode* node = group->getSceneNode();
    const Ogre::Quaternion orientation = node ? node->getOrientation() : Ogre::Quaternion::IDENTITY;
    const Ogre::Vector3 position = node ? node->getPosition() : Ogre::Vector3::ZERO;
    const Ogre::Vector3 scale = node ? node->getScale() : Ogre::Vector3::UNIT_SCALE;
    const unsigned char renderQueue = group->getRenderQueueGroup();
    const DynamicObjectManager* manager = DynamicObjectManager::getSingletonPtr();
    if (const DynamicObjectDesc* desc = manager ? manager->getDynamicObjectDesc(templateId) : nullptr) {
        const String name = group->getName();
        DynamicObjectManager::_dropGroup(group);
        group = DynamicObjectManager::_makeGroup(scene, name, groupFileOf(*desc, state));
        if (group && group->getSceneNode()) {
            group->getSceneNode()->setPosition(position);
            group->getSceneNode()->setScale(scale);
            group->getSceneNode()->setOrientation(orientation);
            group->updateWorldBoundingBox();
            group->setSelfIllumination(Ogre::ColourValue::Black);
        }
    }
    if (!group) {
        currState = state;
        return;
    }
    group->setRenderQueueGroup(renderQueue);
    const StateLook look = lookOf(*this, state);
    if (state != DynamicStateNone) {
        if (group->getSceneNode())
            group->getSceneNode()->setScale(Ogre::Vector3(look.scale));
        startStateEffect(*group, look);
        triggerStateChangeEvent(currState, state);
    }
    if (state != DynamicStateNone && !look.animation->empty())
        group->transferAnimation(*look.animation, look.loop, 0.0f);
    currState = state;
}

void DynamicObject::triggerStateChangeEvent(int from, int to) {
    if (!group || !group->getSceneNode())
        return;
    OvScene* scene = group->getScene();
    OvAudioDevice* audio = scene ? scene->getAudioDevice() : nullptr;
    for (const StateChangeEvent& event : events) {
        if (event.StateFrom != from || event.StateTo != to)
            continue;
        if (event.EfxId != 0)
            startEventEffect(*group, event);
        if (!event.SoundFile.empty() && audio) {
            const Ogre::Vector3 at = group->getSceneNode()->_getDerivedPosition();
            audio->playSoundDirect(event.SoundFile, /*loop=*/false, /*positional=*/true, kSoundNear, kSoundFar, at.x,
                                   at.y, at.z, kSoundPriority);
        }
    }
}

void DynamicObject::setHighlight(bool on, bool force) {
    if (!group || (currState != DynamicStateBi && !force))
        return;
    group->setSelfIllumination(on ? kHighlightLight : Ogre::ColourValue::Black);
    highlighted = on;
    RkAvatar* model = group->getRkAvatar();
    COutlineMgr* outlines = COutlineMgr::Instance();
    if (!group->getScene() || !model || !model->getVisible() || !outlines)
        return;
    if (on)
        outlines->AddOutlineObject(model->GetID(), kOutlineColour.r, kOutlineColour.g, kOutlineColour.b,
                                   kOutlineColour.a);
    else
        outlines->RemoveOutlineObject(model->GetID());
}

Ogre::AxisAlignedBox DynamicObject::getAABB() const {
    // The template's corners may come either way round; corners that are no positions give no box.
    Ogre::AxisAlignedBox box;
    if (!scene::boxBetween(boxMin, boxMax, box))
        return box;
    if (group && group->getSceneNode())
        box.transform(group->getSceneNode()->_getFullTransform());
    return box;
}

void DynamicObject::Release() {
    DynamicObjectManager::_dropGroup(group);
}

void DynamicObject::createBoundBox() {}

void DynamicObject::destroyBoundBox() {}

} // namespace OrvelEngine
