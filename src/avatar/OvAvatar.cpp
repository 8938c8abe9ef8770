// The avatar's life, its appearance and its colours.
#include "OrvelEngine/avatar/OvAvatar.h"

#include "AvatarOwner.h"
#include "OrvelEngine/avatar/OvAvatarLoader.h"
#include "OrvelEngine/avatar/OvAvatarManager.h"
#include "OrvelEngine/scene/OvScene.h"

#include <rk/render/CBasaltEngine.h>
#include <rk/render/CMeshMgr.h>
#include <rk/render/CRenderMgr.h>
#include <rk/render/RkAvatar.h>

#include <OgreSceneManager.h>

namespace OrvelEngine {
namespace {

/// The skeleton file up to its first ".".
String modelNameOf(const String& skeletonFile) {
    // "hero.skeleton" gives "hero" and "a.b.skeleton" gives "a". Without a point find returns
    // npos, and substr then keeps the whole name.
    return skeletonFile.substr(0, skeletonFile.find('.'));
}

} // namespace

// The scene is used in the initializer list, so it must not be null. The renderer half receives
// the address of m_node, which therefore has to outlive it.
OvAvatar::OvAvatar(OvScene* scene, Ogre::SkeletonPtr skeleton, String& skeletonFile,
                   const OvAvatarAppearance& appearance, const String& name, int miniId)
    : OvSceneObj(scene, nullptr, name), m_node(scene->getSceneMgr(), name),
      m_ogreAvatar(std::make_unique<OgreAvatar>(scene, &m_node, skeleton, miniId, name)),
      m_modelName(modelNameOf(skeletonFile)) {
    m_ogreAvatar->setOwnerAvatar(this);
    m_ogreAvatar->addAppearance(appearance);
    m_ogreAvatar->setDefaultAppearance(appearance);
    // m_countId is read right after addAvatar and is the key the destructor gives to eraseAvatar,
    // so nothing may be registered between the two calls.
    if (OvAvatarManager* avatars = OvAvatarManager::getSingletonPtr()) {
        avatars->addAvatar(this);
        m_countId = OvAvatarManager::getAvaterCountNum();
    }
}

// The renderer half goes first, while the node it was given still exists. The render data and the
// manager's entry follow, and the node leaves its parent last.
OvAvatar::~OvAvatar() {
    m_ogreAvatar.reset();
    DeleteBasaltEngineDat();
    if (OvAvatarManager* avatars = OvAvatarManager::getSingletonPtr())
        avatars->eraseAvatar(m_countId);
    if (Ogre::Node* parent = m_node.getParent())
        parent->removeChild(&m_node);
}

// An id of -1 means there is no render data, which makes repeated calls harmless. The id is
// cleared even when the engine is already gone.
void OvAvatar::DeleteBasaltEngineDat() {
    if (m_renderId == -1)
        return;
    if (CBasaltEngine* engine = CBasaltEngine::Instance())
        engine->DetachRenderData(m_renderId);
    m_renderId = -1;
}

// Takes one of two paths. If the loader reports the resources ready, or there is no loader, the
// appearance is applied at once; otherwise m_loaded stays false until onAvatarLoaded applies it.
void OvAvatar::updateAppearance() {
    m_loaded = false;
    // An avatar that outlives its renderer keeps the model it has: there is nothing left to build one with.
    CMeshMgr* meshes = CMeshMgr::Instance();
    if (!meshes)
        return;
    // Without a loader the model reads the files it lacks itself, on this thread.
    OvAvatarLoader* loader = OvAvatarLoader::getSingletonPtr();
    if (loader && !loader->loadAvatarResources(getAppearance(), getName(), getScene(), this))
        return;
    applyAppearance();
    // Reached only on the immediate path, once the new appearance is in place; onAvatarLoaded does
    // not flush.
    meshes->_FlushDestroyEntity();
}

// The deferred half of updateAppearance. It applies the appearance as it is now, including changes
// made since loading began.
void OvAvatar::onAvatarLoaded() {
    applyAppearance();
}

// Flags are sent again after the update because decoration groups keep the shadow setting
// themselves. m_loaded is set last, and isAnimationEnded relies on it.
void OvAvatar::applyAppearance() {
    m_ogreAvatar->updateAppearance(avatarowner::charType(m_owner));
    _onFlagUpdated(kAllFlags);
    m_loaded = true;
}

// Passing apply as false lets a caller make several changes and pay for one update with the last
// of them. After a deferred load m_loaded is still false, so the flags wait for applyAppearance.
void OvAvatar::afterAppearanceChange(bool apply) {
    if (!apply)
        return;
    updateAppearance();
    if (m_loaded)
        _onFlagUpdated(kAllFlags);
}

void OvAvatar::addAppearance(const OvAvatarAppearance& appearance, bool apply) {
    m_ogreAvatar->addAppearance(appearance);
    afterAppearanceChange(apply);
}

void OvAvatar::removeAppearance(const OvAvatarAppearance& appearance, bool apply) {
    m_ogreAvatar->removeAppearance(appearance);
    afterAppearanceChange(apply);
}

void OvAvatar::resetAppearance(bool apply) {
    m_ogreAvatar->resetAppearance();
    afterAppearanceChange(apply);
}

// changedBits says which flags to send on, while their values come from checkFlag. Passing
// kAllFlags therefore sends the current state of both again.
void OvAvatar::_onFlagUpdated(unsigned long changedBits) {
    if (changedBits & SceneObjFlag::CastShadow)
        m_ogreAvatar->setCastShadows(checkFlag(SceneObjFlag::CastShadow));
    if (changedBits & SceneObjFlag::ShowBoundingBox)
        m_node.showBoundingBox(checkFlag(SceneObjFlag::ShowBoundingBox));
}

// The two factors are kept apart, so either can change without losing the other. They multiply per
// component, alpha included: a red of 0.8 with a modifier of 0.5 gives 0.4.
void OvAvatar::setDiffuseColor(const Ogre::ColourValue& colour) {
    m_diffuse = colour;
    m_ogreAvatar->setDiffuseColor(m_diffuse * m_diffuseModifier);
}

void OvAvatar::setDiffuseColor1(const Ogre::ColourValue& modifier) {
    m_diffuseModifier = modifier;
    m_ogreAvatar->setDiffuseColor(m_diffuse * m_diffuseModifier);
}

// Works like the diffuse pair, but the parts add up: 0.2 and an addition of 0.3 give 0.5. The sum
// is not clamped here.
void OvAvatar::setSelfIllumination(const Ogre::ColourValue& colour) {
    m_selfIllumination = colour;
    m_ogreAvatar->setSelfIllumination(m_selfIllumination + m_selfIlluminationAddition);
}

void OvAvatar::setSelfIllumination1(const Ogre::ColourValue& addition) {
    m_selfIlluminationAddition = addition;
    m_ogreAvatar->setSelfIllumination(m_selfIllumination + m_selfIlluminationAddition);
}

// Copies both parts of each colour as well as the renderer half's state, so a later change of one
// part combines with the right other part. The calls after the copy send the combined colours to
// this avatar's own model.
void OvAvatar::copyColorStateFrom(OvAvatar* other) {
    if (!other)
        return;
    m_diffuse = other->m_diffuse;
    m_diffuseModifier = other->m_diffuseModifier;
    m_selfIllumination = other->m_selfIllumination;
    m_selfIlluminationAddition = other->m_selfIlluminationAddition;
    m_ogreAvatar->copyColorStateFrom(other->m_ogreAvatar.get());
    setDiffuseColor(m_diffuse);
    setDiffuseColor1(m_diffuseModifier);
    setSelfIllumination(m_selfIllumination);
    m_ogreAvatar->setSelfIllumination(m_selfIllumination + m_selfIlluminationAddition);
}

void OvAvatar::setDiffuseAlpha(float alpha) {
    m_ogreAvatar->setDiffuseAlpha(alpha);
}

void OvAvatar::enableTrendColor(bool enable, const Ogre::ColourValue& colour, float time) {
    m_ogreAvatar->enableTrendColor(enable, colour, time);
}

void OvAvatar::getTrendColor(bool& enable, Ogre::ColourValue& colour, float& time) const {
    m_ogreAvatar->getTrendColor(enable, colour, time);
}

// Goes directly to the render data and stores nothing, so a call made before the avatar has a
// render id is lost.
void OvAvatar::setSkinCustomColor(const Ogre::ColourValue& colour) {
    if (m_renderId == -1 || !CRenderMgr::Instance())
        return;
    if (RkCharData* data = CRenderMgr::Instance()->GetCharData(m_renderId))
        data->SetCustomColor(colour.r, colour.g, colour.b, colour.a);
}

void OvAvatar::setVisible(bool visible) {
    m_ogreAvatar->setVisible(visible);
    m_visible = visible;
}

// Ignored while the avatar is hidden, so that showing one piece cannot reveal it on an invisible
// avatar. The request is not remembered for later.
void OvAvatar::setEquipVisible(int equipType, int channel, bool visible) {
    if (m_visible)
        m_ogreAvatar->setEquipVisible(equipType, channel, visible);
}

void OvAvatar::resetAllEquipsToVisible() {
    if (m_visible)
        m_ogreAvatar->_updateNonBoneAttachedDecorationsVisible();
}

void OvAvatar::_setNonBoneAttachedDecorationsVisible(bool visible) {
    m_ogreAvatar->_setNonBoneAttachedDecorationsVisible(visible);
}

bool OvAvatar::_getNonBoneAttachedDecorationsVisible() const {
    return m_ogreAvatar->_getNonBoneAttachedDecorationsVisible();
}

// Both values feed the flags that OgreAvatar::_addEffectEx passes on creation, so they affect only
// effects created after this call.
void OvAvatar::setVehichleOwner(void* owner, bool isVehicle) {
    m_vehicleOwner = owner;
    m_vehicle = isVehicle;
}

} // namespace OrvelEngine
