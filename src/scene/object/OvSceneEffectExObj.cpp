/*
 * Passes its scene, node and name straight on to the base class.
 */
#include "OrvelEngine/scene/object/OvSceneEffectExObj.h"

namespace OrvelEngine {

OvSceneEffectExObj::OvSceneEffectExObj(OvScene* scene, Ogre::SceneNode* node, const String& name)
    : OvSceneObj(scene, node, name) {}

} // namespace OrvelEngine
