/*
 * Drives a scene object made of named tag nodes, an optional avatar model, attached effects and an
 * optional resource that describes its node tree. Visibility, speed, alpha and animation calls are
 * passed on to those parts, and values outside their meaning are ignored. The model belongs to the
 * group, while the effects belong to the scene and are only listed here. Two fades, one to full
 * alpha and one timed, share setDiffuseAlpha and advance only when their update methods are
 * called.
 */
#include "OrvelEngine/scene/group/OvGroup.h"

#include "OrvelEngine/scene/OvScene.h"
#include "OrvelEngine/scene/group/OvGroupResource.h"
#include "OrvelEngine/scene/object/OvSceneEffectExObj.h"
#include "OrvelEngine/shell/OvUtil.h"
#include "data/ValueBounds.h"

#include <rk/effects/OrvelEffect.h>
#include <rk/render/CMeshMgr.h>
#include <rk/render/RkAnimation.h>
#include <rk/render/RkAvatar.h>

#include <OgreAnimationState.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreStringConverter.h>

#include <algorithm>

namespace OrvelEngine {

// The model goes back to the mesh manager that created it; the plain delete serves only when the
// manager no longer exists.
void OvGroup::ModelDeleter::operator()(RkAvatar* model) const {
    if (CMeshMgr* meshes = CMeshMgr::Instance())
        meshes->DestroyRkAvatar(model);
    else
        delete model;
}

OvGroup::OvGroup(OvScene* scene, Ogre::SceneNode* node, const String& name,
                 const Ogre::SharedPtr<OvGroupResource>& resource)
    : OvSceneObj(scene, node, name), m_resource(resource) {}

// The order is effects, model, nodes. The effect list is moved to a local first because each
// deletion takes its effect out of m_effects, which would disturb a loop over that same list.
OvGroup::~OvGroup() {
    // The scene's effect list owns the effect objects; each one it deletes leaves this list.
    const EffectList effects = std::move(m_effects);
    // A moved-from container has unspecified contents, so it is emptied explicitly.
    m_effects.clear();
    if (OvScene* scene = getScene())
        for (OvSceneEffectExObj* effect : effects)
            scene->deleteEffectByGroupEx(effect, this, true);
    // The model's entities hang on the group's node: they go before the node does.
    m_model.reset();
    if (Ogre::SceneNode* node = getSceneNode())
        takeDownNode(node);
}

// Destroys this node and the descendants entered as tag nodes, children before parents. A child
// that is not entered belongs to someone else and is only detached, with its own subtree intact.
// Either branch takes the child off this node, so the loop ends.
void OvGroup::takeDownNode(Ogre::SceneNode* node) {
    while (node->numChildren() > 0) {
        auto* child = static_cast<Ogre::SceneNode*>(node->getChild(0));
        if (findChildNode(child).empty())
            node->removeChild(child);
        else
            takeDownNode(child);
    }
    node->getCreator()->destroySceneNode(node);
}

// A hidden group's animation stands still. Time is scaled by the play speed: at speed 0.5, a step
// of 0.04 seconds advances the model by 0.02.
void OvGroup::advanceAnimationTime(float timeStep, bool visible) {
    if (m_model && visible && data::isWithin(data::Meaning::Duration, timeStep))
        m_model->advanceAnimationTime(m_playSpeed * timeStep, visible);
}

void OvGroup::updateWorldBoundingBox() {
    // The box is a single point at the origin and does not follow the model's extents.
    if (getSceneNode())
        m_worldBoundingBox.setExtents(Ogre::Vector3::ZERO, Ogre::Vector3::ZERO);
}

// A name entered again refers to the later node. Entering a node also hands it over: takeDownNode
// destroys the entered nodes it finds below the group.
void OvGroup::addChildNode(Ogre::SceneNode* node, const String& name) {
    m_tagNodes[name] = node;
}

Ogre::SceneNode* OvGroup::findChildNode(const String& name) const {
    const auto found = m_tagNodes.find(name);
    return found == m_tagNodes.end() ? nullptr : found->second;
}

// Searches all entries, since the map is keyed by name; an empty result means that the node was
// not entered.
String OvGroup::findChildNode(Ogre::SceneNode* node) const {
    for (const auto& [name, entered] : m_tagNodes)
        if (entered == node)
            return name;
    return String();
}

Ogre::Bone* OvGroup::findBoneNode(const String& name) const {
    const auto found = m_boneTagNodes.find(name);
    return found == m_boneTagNodes.end() ? nullptr : found->second;
}

// The index follows the map's own order, not the order of entry, so adding a name can shift it.
// getChildNodeName uses the same order, so one index gives a matching node and name.
Ogre::SceneNode* OvGroup::getChildNode(unsigned int index) const {
    if (index >= m_tagNodes.size())
        return nullptr;
    return std::next(m_tagNodes.begin(), index)->second;
}

String OvGroup::getChildNodeName(unsigned int index) const {
    if (index >= m_tagNodes.size())
        return String();
    return std::next(m_tagNodes.begin(), index)->first;
}

// The dummy name is recorded but leaves the present model in place. With any other name the old
// model is released first, so without a mesh manager the group ends up with no model.
void OvGroup::setFileName(const String& fileName) {
    m_fileName = fileName;
    if (fileName == kDummyModelFile)
        return;
    m_model.reset();
    CMeshMgr* meshes = CMeshMgr::Instance();
    if (!meshes)
        return;
    m_model.reset(meshes->CreateRkAvatar(fileName, /*owner=*/nullptr, /*load=*/true));
    if (Ogre::SceneNode* node = getSceneNode())
        m_model->setParentNode(node);
}

void OvGroup::transferAnimation(const String& skeletonFile, bool loop, float time) {
    if (!m_model)
        return;
    Ogre::SkeletonPtr skeleton = CMeshMgr::Instance()->FindSkeletonPtr(skeletonFile, /*load=*/true,
                                                                       /*logMissing=*/false);
    // The animation is named after the skeleton file without its extension: "walk.skeleton" plays
    // "walk". If the skeleton is not found, the current animation goes on.
    String baseName;
    String extension;
    Ogre::StringUtil::splitBaseFilename(skeletonFile, baseName, extension);
    if (skeleton)
        resetAnimation(skeleton, baseName, loop, time);
}

void OvGroup::resetAnimation(Ogre::SkeletonPtr skeleton, const String& animationName, bool loop, float time) {
    if (!m_model || !skeleton)
        return;
    m_model->GetAnimation()->SetSkeleton(skeleton, /*reset=*/false);
    m_model->transferAnimation(animationName, /*blend=*/true, loop, time);
    setHasAnimation(true);
}

void OvGroup::resetVertexAnimation(bool loop, float time) {
    if (!m_animationStateSet)
        return;
    // Every state in the set gets the same time and loop setting; which of them are enabled is not
    // changed.
    for (const auto& state : m_animationStateSet->getAnimationStates()) {
        state.second->setTimePosition(time);
        state.second->setLoop(loop);
    }
}

void OvGroup::SetCullOut(bool culled) {
    if (m_model)
        m_model->SetCullOut(culled);
}

// A running effect is stopped as it joins the group. The scene keeps ownership, so the effect must
// be taken off this list through _forgetEffectEx before it is deleted.
void OvGroup::addEffectEx(OvSceneEffectExObj* effect) {
    if (!effect)
        return;
    if (OrvelEffect::IEffect* live = effect->GetEffectObj())
        live->Stop(false);
    effect->_setGroup(this);
    m_effects.push_back(effect);
}

void OvGroup::_forgetEffectEx(OvSceneEffectExObj* effect) {
    // Removes every occurrence of the pointer and does nothing if it is not listed. The effect's
    // own link to the group is left alone.
    m_effects.erase(std::remove(m_effects.begin(), m_effects.end(), effect), m_effects.end());
}

void OvGroup::setEffectsVisibleEx(bool visible) {
    for (OvSceneEffectExObj* effect : m_effects)
        if (OrvelEffect::IEffect* live = effect->GetEffectObj())
            live->GetEffectNode()->SetVisible(visible);
}

void OvGroup::setVisible(bool visible) {
    m_visible = visible;
    setEffectsVisibleEx(visible);
    if (Ogre::SceneNode* node = getSceneNode())
        node->setVisible(visible, /*cascade=*/true);
}

void OvGroup::SetPlaySpeed(float speed) {
    if (data::isWithin(data::Meaning::Factor, speed))
        m_playSpeed = speed;
}

// The alpha is handed straight to the model and not stored, so a value set while there is no model
// is lost.
void OvGroup::setDiffuseAlpha(float alpha) {
    if (m_model && data::isWithin(data::Meaning::Share, alpha))
        m_model->setAlpha(alpha);
}

// Only resets the level; updateFadeIn must then be called repeatedly to bring the group back to
// full alpha.
void OvGroup::startToFadeIn() {
    m_fadeInLevel = 0.0f;
    setDiffuseAlpha(0.0f);
}

void OvGroup::updateFadeIn(float timeStep) {
    if (m_fadeInLevel >= 1.0f || !data::isWithin(data::Meaning::Duration, timeStep))
        return;
    // The level is applied before it is advanced, so the first call after the start still shows 0.
    // From 0.9 with a step worth 0.2, it applies 0.9, reaches 1.1, and is then held at 1 and
    // applied again.
    setDiffuseAlpha(m_fadeInLevel);
    m_fadeInLevel += kFadeInRate * timeStep;
    if (m_fadeInLevel >= 1.0f) {
        m_fadeInLevel = 1.0f;
        setDiffuseAlpha(1.0f);
    }
}

void OvGroup::setFadeSpeed(float speed, float duration, float startAlpha) {
    // The speed is alpha a second, either way.
    if (!data::isWithin(data::Meaning::Factor, speed) || !data::isWithin(data::Meaning::Duration, duration) ||
        !data::isWithin(data::Meaning::Share, startAlpha))
        return;
    // Repeating the current speed changes nothing, so a caller that sends it on every frame does
    // not restart the running fade.
    if (Ogre::Math::RealEqual(speed, m_fadeSpeed, std::numeric_limits<float>::epsilon()))
        return;
    m_fadeSpeed = speed;
    m_fadeTimeLeft = duration;
    m_fadeAlpha = startAlpha;
}

void OvGroup::updateFadeState(float timeStep) {
    if (m_fadeTimeLeft <= 0.0f || !data::isWithin(data::Meaning::Duration, timeStep))
        return;
    // The last step is cut to the time left, so the total change does not depend on the frame
    // rate. From alpha 1 at speed -0.5 for 1 second, steps of 0.4 give 0.8 and 0.6; the third is
    // cut to 0.2 and ends at 0.5.
    const float step = std::min(timeStep, m_fadeTimeLeft);
    m_fadeAlpha = Ogre::Math::saturate(m_fadeAlpha + m_fadeSpeed * step);
    setDiffuseAlpha(m_fadeAlpha);
    m_fadeTimeLeft -= step;
}

// Copies the live nodes' transforms into the resource, so that the resource describes the group as
// it now stands.
void OvGroup::refreshResource() {
    if (m_resource && getSceneNode())
        updateNodeResource(m_resource->rootNode, getSceneNode());
}

void OvGroup::updateNodeResource(OvSceneNodeResource& resource, Ogre::SceneNode* node) {
    resource.position = node->getPosition();
    resource.scale = node->getScale();
    resource.orientation = node->getOrientation();
    // Children are matched by name among the tag nodes. One without an entry keeps its stored
    // transform, and so does everything below it.
    for (const auto& child : resource.childNodes)
        if (Ogre::SceneNode* childNode = findChildNode(child->name))
            updateNodeResource(*child, childNode);
}

void OvGroup::updateByResource() {
    if (m_resource && getSceneNode())
        walkNodeResource(m_resource->rootNode, getSceneNode());
}

void OvGroup::walkNodeResource(const OvSceneNodeResource& resource, Ogre::SceneNode*) {
    for (const auto& child : resource.childNodes)
        if (Ogre::SceneNode* childNode = findChildNode(child->name))
            walkNodeResource(*child, childNode);
}

void OvGroup::_onFlagUpdated(unsigned long changedBits) {
    if (!(changedBits & SceneObjFlag::ShowBoundingBox) || !getSceneNode())
        return;
    // The visitor has no captures and gets the flag by address through userData. The flag is a
    // local, so the pointer must not be kept after the visit.
    bool show = getShowBoundingBox();
    _visitNodeTree(
        getSceneNode(),
        [](Ogre::Node* node, void* userData) {
            static_cast<Ogre::SceneNode*>(node)->showBoundingBox(*static_cast<bool*>(userData));
            return true;
        },
        &show);
}

// The bodies from here on are empty: calling them changes neither the group's model, its effects
// nor its nodes.
void OvGroup::setMipmapBias(float) {}
void OvGroup::setQueryFlag(unsigned int) {}
void OvGroup::setRenderingDistance(float) {}
void OvGroup::setShadowReceiver(bool) {}
void OvGroup::setVisibiltyFlags(unsigned int) {}
void OvGroup::setFrenselFactor(float, float) {}
void OvGroup::applyLightmap(String) {}
void OvGroup::setBoneTagList() {}
void OvGroup::validateMesh() {}
void OvGroup::resetSelfIllumination() {}
void OvGroup::resetDiffuseColor() {}
void OvGroup::setDiffuseColor(const Ogre::ColourValue&) {}
void OvGroup::setSelfIllumination(const Ogre::ColourValue&) {}
void OvGroup::refresh() {}

} // namespace OrvelEngine
