// The factories of the scene's small objects, and the import of a scene file's logic markers.
#include "OrvelEngine/scene/OvScene.h"

#include "OrvelEngine/scene/object/OvDecalFan.h"
#include "OrvelEngine/scene/object/OvDecalPlane.h"
#include "OrvelEngine/scene/object/OvDecalShadow.h"
#include "OrvelEngine/scene/object/OvEnvSound.h"
#include "OrvelEngine/scene/object/OvExtraLightObj.h"
#include "OrvelEngine/scene/object/OvLine.h"
#include "OrvelEngine/scene/object/OvLogicObj.h"
#include "OrvelEngine/scene/object/OvTimerObj.h"
#include "OrvelEngine/scene/object/OvWireBox.h"

#include <rk/render/CManualObject.h>

#include <OgreSceneNode.h>

#include <cstring>

namespace OrvelEngine {

namespace {

/// A fixed-length text field up to its NUL, or whole when it has none.
String fixedText(const char (&field)[SceneMod::kTextSize]) {
    return String(field, strnlen(field, SceneMod::kTextSize));
}

Ogre::Vector3 toVector(const float (&value)[3]) {
    return Ogre::Vector3(value[0], value[1], value[2]);
}

} // namespace

OvLine* OvScene::createLine(const String& name, const String& parentName, bool depthCheck) {
    Ogre::SceneNode* node = resolveParent(parentName)->createChildSceneNode(name);
    return adopt(std::make_unique<OvLine>(this, node, name, depthCheck));
}

OvWireBox* OvScene::createWireBox(const String& name, const String& parentName) {
    Ogre::SceneNode* node = resolveParent(parentName)->createChildSceneNode(name);
    return adopt(std::make_unique<OvWireBox>(this, node, name));
}

OvDecalPlane* OvScene::createDecalPlane(const String& name, const String& parentName) {
    return adopt(std::make_unique<OvDecalPlane>(this, resolveParent(parentName), name));
}

OvDecalFan* OvScene::createDecalFan(const String& name, const String& parentName) {
    return adopt(std::make_unique<OvDecalFan>(this, resolveParent(parentName), name));
}

OvDecalShadow* OvScene::createDecalShadow(const String& name, const String& materialName, const String& parentName) {
    auto shadow = std::make_unique<OvDecalShadow>(this, resolveParent(parentName), name);
    SMaterial material;
    material.materialName = materialName;
    shadow->Create(material);
    return adopt(std::move(shadow));
}

OvEnvSound* OvScene::createEnvSound(const String& name, const String& soundFile, const String& parentName) {
    if (!m_audioDevice)
        return nullptr;
    Ogre::SceneNode* node = resolveParent(parentName)->createChildSceneNode(name);
    return adopt(std::make_unique<OvEnvSound>(m_audioDevice, this, node, name, soundFile));
}

OvTimerObj* OvScene::createTimerObj(const String& name, const String& unused) {
    return adopt(std::make_unique<OvTimerObj>(this, m_rootNode->createChildSceneNode(name), name, unused));
}

OvLogicObj* OvScene::createLogicObj(const String& name, const String& unused) {
    return adopt(std::make_unique<OvLogicObj>(this, m_rootNode->createChildSceneNode(name), name, unused));
}

OvExtraLightObj* OvScene::createExtraLightObj(const String& name, const String& unused) {
    auto light = std::make_unique<OvExtraLightObj>(this, m_rootNode->createChildSceneNode(name), name, unused);
    light->updateWorldBoundingBox();
    return adopt(std::move(light));
}

void OvScene::_loadLogicObjs(const SceneMod* record) {
    if (!record || !record->logicEntries)
        return;
    for (int i = 0; i < record->logicCount; ++i) {
        const SceneMod::LogicEntry& entry = record->logicEntries[i];
        OvLogicObj* logic = createLogicObj(getUniqueName("LogicObj", "Entity"), "");
        Ogre::SceneNode* node = logic->getSceneNode();
        node->setPosition(toVector(entry.position));
        node->setScale(toVector(entry.scale));
        logic->setPickAABB(Ogre::AxisAlignedBox(toVector(entry.boxMin), toVector(entry.boxMax)));
        logic->setLogicTypeName(fixedText(entry.typeName));
        logic->setLogicParameterString(fixedText(entry.parameter));
    }
}

void OvScene::Render_Decals(Ogre::Camera& camera) {
    for (const auto& [name, shadow] : m_objects[SceneObjType::DecalShadow])
        static_cast<OvDecalShadow*>(shadow)->Render(camera);
    for (const auto& [name, plane] : m_objects[SceneObjType::DecalPlane])
        static_cast<OvDecalPlane*>(plane)->CullRender(camera);
    for (const auto& [name, fan] : m_objects[SceneObjType::DecalFan])
        static_cast<OvDecalFan*>(fan)->CullRender(camera);
}

} // namespace OrvelEngine
