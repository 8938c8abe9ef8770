// The factories of the scene's small objects.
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
#include "effect/EffectMaterials.h"

#include <rk/render/CManualObject.h>

#include <OgreSceneNode.h>

namespace OrvelEngine {

OvLine* OvScene::createLine(const String& name, const String& parentName, bool depthCheck) {
    // An empty or unknown parent name puts the node under the scene root. Ogre throws when the
    // node name is already in use in this scene manager, and that happens before the object is
    // made.
    Ogre::SceneNode* node = resolveParent(parentName)->createChildSceneNode(name);
    return adopt(std::make_unique<OvLine>(this, node, name, depthCheck));
}

OvWireBox* OvScene::createWireBox(const String& name, const String& parentName) {
    Ogre::SceneNode* node = resolveParent(parentName)->createChildSceneNode(name);
    return adopt(std::make_unique<OvWireBox>(this, node, name));
}

OvDecalPlane* OvScene::createDecalPlane(const String& name, const String& parentName) {
    // The decal gets the parent node itself; no child node named after it is made here, unlike for
    // a line or a wire box.
    return adopt(std::make_unique<OvDecalPlane>(this, resolveParent(parentName), name));
}

OvDecalFan* OvScene::createDecalFan(const String& name, const String& parentName) {
    return adopt(std::make_unique<OvDecalFan>(this, resolveParent(parentName), name));
}

OvDecalShadow* OvScene::createDecalShadow(const String& name, const String& materialName, const String& parentName) {
    auto shadow = std::make_unique<OvDecalShadow>(this, resolveParent(parentName), name);
    SMaterial material = effectScriptMaterial(materialName);
    // The shadow gets its material while it is still owned here: if this throws, it is destroyed
    // and never reaches the scene's tables.
    shadow->Create(material);
    return adopt(std::move(shadow));
}

OvEnvSound* OvScene::createEnvSound(const String& name, const String& soundFile, const String& parentName) {
    // Tested before the node is made, so that a scene without audio does not collect empty nodes.
    if (!m_audioDevice)
        return nullptr;
    Ogre::SceneNode* node = resolveParent(parentName)->createChildSceneNode(name);
    return adopt(std::make_unique<OvEnvSound>(m_audioDevice, this, node, name, soundFile));
}

OvTimerObj* OvScene::createTimerObj(const String& name, const String& unused) {
    // Timers, logic objects and extra lights take no parent name: their nodes hang directly from
    // the scene root.
    return adopt(std::make_unique<OvTimerObj>(this, m_rootNode->createChildSceneNode(name), name, unused));
}

OvLogicObj* OvScene::createLogicObj(const String& name, const String& unused) {
    return adopt(std::make_unique<OvLogicObj>(this, m_rootNode->createChildSceneNode(name), name, unused));
}

OvExtraLightObj* OvScene::createExtraLightObj(const String& name, const String& unused) {
    auto light = std::make_unique<OvExtraLightObj>(this, m_rootNode->createChildSceneNode(name), name, unused);
    // Done before the light is handed over, so the scene receives it with its box already updated.
    light->updateWorldBoundingBox();
    return adopt(std::move(light));
}

} // namespace OrvelEngine
