/*
 * Keeps a list of effects addressed by position and hands preloading and unloading of the group to
 * its root node, which walks its own tree. Loading does not touch the effects. Edits with an index
 * outside the list are ignored.
 */
#include "OrvelEngine/scene/group/OvGroupResource.h"

namespace OrvelEngine {

namespace {
bool holds(const std::vector<OvEffectResource>& effects, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < effects.size();
}
} // namespace

OvGroupResource::OvGroupResource(const String& resourceName) : name(resourceName) {}

void OvGroupResource::preloadResource(Ogre::SceneManager* sceneManager, bool) {
    rootNode.preloadResource(sceneManager);
}

void OvGroupResource::unloadResource() {
    rootNode.unloadResource();
}

void OvGroupResource::addEffect(const String& fileName, const String& nodeName, const String& boneName, bool flag,
                                float scale, float depthBias) {
    effects.push_back(OvEffectResource{fileName, nodeName, flag, boneName, scale, depthBias});
}

// Overwrites the entry in place, so other indices stay valid; the bone name given to addEffect is
// kept.
void OvGroupResource::resetEffect(int index, const String& fileName, const String& nodeName, bool flag, float scale,
                                  float depthBias) {
    if (!holds(effects, index))
        return;
    OvEffectResource& effect = effects[static_cast<std::size_t>(index)];
    effect.fileName = fileName;
    effect.nodeName = nodeName;
    effect.flag = flag;
    effect.scale = scale;
    effect.depthBias = depthBias;
}

void OvGroupResource::deleteEffect(int index) {
    // Erasing shifts later effects down: after deleting index 1 of four, the old 2 and 3 become 1
    // and 2.
    if (holds(effects, index))
        effects.erase(effects.begin() + index);
}

} // namespace OrvelEngine
