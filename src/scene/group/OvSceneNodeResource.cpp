/*
 * Loads and unloads a tree of scene nodes, each holding movable objects and child nodes. A call
 * handles the node's own objects first and then recurses into the children, so one call on the
 * root reaches the whole tree.
 */
#include "OrvelEngine/scene/group/OvSceneNodeResource.h"

namespace OrvelEngine {

OvSceneNodeResource::~OvSceneNodeResource() {
    movableObjects.clear();
    childNodes.clear();
}

void OvSceneNodeResource::preloadResource(Ogre::SceneManager* sceneManager) {
    // Objects already marked as loaded are passed over, so a repeated preload leaves them alone.
    for (const auto& object : movableObjects)
        if (!object->loaded)
            object->preloadResource(sceneManager);
    for (const auto& child : childNodes)
        child->preloadResource(sceneManager);
}

void OvSceneNodeResource::unloadResource() {
    for (const auto& object : movableObjects)
        if (object->loaded)
            object->unloadResource();
    for (const auto& child : childNodes)
        child->unloadResource();
}

void OvSceneNodeResource::setCloneMaterial(bool enabled) {
    for (const auto& child : childNodes)
        child->setCloneMaterial(enabled);
}

void OvSceneNodeResource::setEntityTransparentEnabled(bool enabled) {
    for (const auto& child : childNodes)
        child->setEntityTransparentEnabled(enabled);
}

void OvSceneNodeResource::setReceiveShadow(bool enabled) {
    for (const auto& child : childNodes)
        child->setReceiveShadow(enabled);
}

} // namespace OrvelEngine
