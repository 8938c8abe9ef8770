#include "OrvelEngine/scene/group/OvMovableObjectResource.h"

#include "OrvelEngine/scene/OvScene.h"

namespace OrvelEngine {

namespace {
constexpr const char* kBillboardSetType = "BillboardSet";

/// The scene keeps counting its names as if the object had been placed, so names stay the same whether or not a
/// kind makes an object here.
Ogre::MovableObject* drawNameAndMakeNothing(OvScene* scene, const OvMovableObjectResource& resource) {
    if (scene)
        (void)scene->getUniqueName(resource.name, resource.typeName);
    return nullptr;
}
} // namespace

OvMovableObjectResource::OvMovableObjectResource(const OvMovableObjectResource& other)
    : name(other.name), typeName(other.typeName), active(other.active) {}

Ogre::MovableObject* OvMovableObjectResource::createBatchedObject(OvScene* scene, const OvGroupResource&, const String&,
                                                                  const Ogre::Vector3&, const Ogre::Quaternion&,
                                                                  const Ogre::Vector3&, std::list<String>&) {
    return createMovableObject(scene);
}

void OvMovableObjectResource::preloadResource(Ogre::SceneManager*) {}

void OvMovableObjectResource::unloadResource() {}

Ogre::MovableObject* OvParticleResource::createMovableObject(OvScene* scene) {
    return drawNameAndMakeNothing(scene, *this);
}

OvBoardResource::OvBoardResource() {
    typeName = kBillboardSetType;
}

Ogre::MovableObject* OvBoardResource::createMovableObject(OvScene* scene) {
    return drawNameAndMakeNothing(scene, *this);
}

} // namespace OrvelEngine
