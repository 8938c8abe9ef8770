/*
 * Supplies shared materials and a manual object on its own scene node to code that draws directly
 * into the scene. A material is built once and then found by name, while a SceneDrawable is made
 * on demand in the current scene and can be made again after a drop.
 */
#include "SceneDrawing.h"

#include <rk/render/RkRender.h>

#include <OgreManualObject.h>
#include <OgreMaterialManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>

namespace rkrender {

Ogre::MaterialPtr ownMaterial(const Ogre::String& name, void (*setUp)(Ogre::Pass&)) {
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    // Looked up first because creating a name twice throws. When the material exists, setUp is not
    // run.
    Ogre::MaterialPtr material = materials.getByName(name, Ogre::RGN_INTERNAL);
    if (material)
        return material;
    material = materials.create(name, Ogre::RGN_INTERNAL);
    setUp(*material->getTechnique(0)->getPass(0));
    material->load();
    return material;
}

void blendedVertexColours(Ogre::Pass& pass) {
    pass.setLightingEnabled(false);
    pass.setVertexColourTracking(Ogre::TVC_DIFFUSE);
    pass.setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
    pass.setDepthWriteEnabled(false);
    pass.setCullingMode(Ogre::CULL_NONE);
}

bool SceneDrawable::make() {
    if (object)
        return true;
    Ogre::SceneManager* scene = RkRender::Instance() ? RkRender::Instance()->GetSceneManager() : nullptr;
    if (!scene)
        return false;
    object = scene->createManualObject();
    node = scene->getRootSceneNode()->createChildSceneNode();
    node->attachObject(object);
    return true;
}

void SceneDrawable::drop() {
    if (!node)
        return;
    // Asks the node for its own scene manager, since RkRender may have moved on to another by now.
    Ogre::SceneManager* scene = node->getCreator();
    scene->destroySceneNode(node);
    scene->destroyManualObject(object);
    node = nullptr;
    object = nullptr;
}

} // namespace rkrender
