// The character as a whole: construction, the avatar it owns, the frame update and appearance ids.
#include "OrvelEngine/character/OvCharacter.h"

#include "OrvelEngine/avatar/OgreAvatar.h"
#include "OrvelEngine/avatar/OvAvatar.h"
#include "OrvelEngine/avatar/OvAvatarAppearanceManager.h"
#include "OrvelEngine/avatar/OvAvatarManager.h"
#include "OrvelEngine/character/OvCharacterManager.h"
#include "OrvelEngine/effect/OvStripEffect.h"
#include "OrvelEngine/scene/OvScene.h"
#include "data/ValueBounds.h"

#include <rk/render/RkAvatar.h>

#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <algorithm>

namespace OrvelEngine {
namespace {

const OvCharacterDesc* lookUpDesc(unsigned int descId) {
    auto* manager = OvCharacterManager::getSingletonPtr();
    return manager ? manager->getCharacterDesc(descId) : nullptr;
}

} // namespace

OvCharacter::OvCharacter(unsigned int id, int descId, OvAvatar* avatar)
    : m_descId(static_cast<unsigned int>(descId)), m_objId(id), m_descIdBuffer(static_cast<unsigned int>(descId)) {
    m_desc = lookUpDesc(m_descId);
    m_scaleEnd = m_desc ? m_desc->Scale : 1.0f;
    if (avatar) {
        m_animationName = avatar->getName() + "_Animation";
        adoptAvatar(avatar);
    }
}

OvCharacter::~OvCharacter() {
    if (auto* manager = OvCharacterManager::getSingletonPtr())
        manager->_onCharDestroyed(this);
    if (m_moveNode)
        m_moveNode->removeAllChildren();
    deleteAvatar();
    destroyAllSlashes();
}

void OvCharacter::release() {
    delete this;
}

OvAvatar* OvCharacter::liveAvatar() const {
    if (!m_avatar)
        return nullptr;
    // An avatar made without the registry is alive while its node hangs on the control node: the node leaves it
    // when the avatar goes.
    return registeredAlive() || carriesAvatarNode() ? m_avatar : nullptr;
}

RkAvatar* OvCharacter::liveModel() const {
    return liveAvatar() ? m_model : nullptr;
}

bool OvCharacter::registeredAlive() const {
    // The registry answers from a small table, without touching the avatar or the nodes.
    auto* registry = OvAvatarManager::getSingletonPtr();
    return m_avatar && registry && registry->avatarIsAlive(m_avatarCountId);
}

bool OvCharacter::carriesAvatarNode() const {
    if (!m_avatarNode || !m_moveNode)
        return false;
    // A live avatar's node tells where it hangs; that of one gone is looked for among the control node's children.
    if (registeredAlive())
        return m_avatarNode->getParent() == m_moveNode.get();
    const Ogre::Node::ChildNodeMap& carried = m_moveNode->getChildren();
    return std::find(carried.begin(), carried.end(), m_avatarNode) != carried.end();
}

void OvCharacter::adoptAvatar(OvAvatar* avatar) {
    m_avatar = avatar;
    m_avatarNode = nullptr;
    OgreAvatar* wrapper = avatar->getOgreAvatar();
    m_model = wrapper ? wrapper->getRkAvatar() : nullptr;
    m_avatarScene = avatar->getScene();
    m_avatarCountId = avatar->getAvatarCountID();
    avatar->setOwner(this);
    Ogre::SceneNode* avatarNode = avatar->getSceneNode();
    OvScene* scene = avatar->getScene();
    if (!avatarNode || !scene)
        return;
    Ogre::SceneManager* sceneManager = scene->getSceneMgr();
    if (!m_moveNode || m_moveNode->getCreator() != sceneManager) {
        // A node belongs to one scene manager: an avatar of another scene gets nodes of that scene. The trails
        // hung in the old one are dropped with their anchor.
        destroyAllSlashes();
        m_moveNode = std::make_unique<Ogre::SceneNode>(sceneManager);
        m_trailAnchorNode = std::make_unique<Ogre::SceneNode>(sceneManager);
    }
    if (Ogre::SceneNode* root = scene->getRootNode(); m_moveNode->getParent() != root) {
        if (Ogre::Node* oldParent = m_moveNode->getParent())
            oldParent->removeChild(m_moveNode.get());
        root->addChild(m_moveNode.get());
    }
    // The control node takes over where the avatar stood, so the avatar shows where it was. Its scale stays the
    // character's: the avatar's node keeps its own under it.
    m_moveNode->setPosition(avatarNode->getPosition());
    m_moveNode->setOrientation(avatarNode->getOrientation());
    m_moveNode->setScale(m_scale, m_scale, m_scale);
    Ogre::Node* formerParent = avatarNode->getParent();
    if (formerParent)
        formerParent->removeChild(avatarNode);
    if (Ogre::Node* anchorParent = m_trailAnchorNode->getParent())
        anchorParent->removeChild(m_trailAnchorNode.get());
    (formerParent ? formerParent : scene->getRootNode())->addChild(m_trailAnchorNode.get());
    avatarNode->setPosition(Ogre::Vector3::ZERO);
    avatarNode->setOrientation(Ogre::Quaternion::IDENTITY);
    m_moveNode->addChild(avatarNode);
    m_avatarNode = avatarNode;
    m_moveNode->_update(/*updateChildren=*/true, /*parentHasChanged=*/true);
}

void OvCharacter::deleteAvatar() {
    OvAvatar* avatar = liveAvatar();
    m_avatar = nullptr;
    m_avatarNode = nullptr;
    m_model = nullptr;
    if (!avatar)
        return;
    if (Ogre::SceneNode* node = avatar->getSceneNode(); node && node->getParent() == m_moveNode.get())
        m_moveNode->removeChild(node);
    avatar->setOwner(nullptr);
    if (OvScene* scene = avatar->getScene())
        scene->deleteObj(avatar);
}

void OvCharacter::destroyAvatar() {
    deleteAvatar();
    destroyAllSlashes();
    m_equips.clear();
}

void OvCharacter::changeAvatar(int descId, OvAvatar* avatar) {
    m_descId = static_cast<unsigned int>(descId);
    reloadDesc();
    if (avatar) {
        adoptAvatar(avatar);
        setCharType(m_charType);
    } else {
        // The avatar it had is the caller's, as it is when another one takes its place.
        m_avatar = nullptr;
        m_avatarNode = nullptr;
        m_model = nullptr;
    }
    addDefaultEquip();
}

void OvCharacter::reloadDesc() {
    m_desc = lookUpDesc(m_descId);
}

void OvCharacter::setCharType(eCharType type) {
    m_charType = type;
    if (RkAvatar* model = liveModel())
        model->SetIsPlayer(isPlayerType(type));
}

void OvCharacter::updateFrame(float dt) {
    // A frame time that is not a duration moves nothing on.
    if (!data::isWithin(data::Meaning::Duration, dt))
        return;
    updateSlipAnimateState(dt);
    if (m_descId != 0) {
        _updateFadeState(dt);
        _updateFlashlightState(dt);
        _updateKeyVisible(dt);
        _updateDiffuseColor(dt);
        _updateRiseState(dt);
        updateSlashes(dt);
        updateFaceDirection(dt);
    }
    updateMovement(dt);
    // However often the step moved and turned the character, its nodes are brought up to date once, while the
    // pass has them at hand.
    bringCarriedUpToDate();
}

void OvCharacter::resetAppearance() {
    if (OvAvatar* avatar = liveAvatar())
        avatar->getOgreAvatar()->resetAppearance();
}

void OvCharacter::updateAppearance() {
    if (OvAvatar* avatar = liveAvatar())
        avatar->updateAppearance();
}

void OvCharacter::getFinalAppearance(OvAvatarAppearance& out, OvCharacterDesc*&, Ogre::ColourValue&) {
    if (OvAvatar* avatar = liveAvatar())
        out = avatar->getOgreAvatar()->getAppearance();
}

void OvCharacter::addAppearanceId(int appearanceId, bool apply) {
    OvAvatar* avatar = liveAvatar();
    if (!m_desc || !avatar)
        return;
    OvAvatarAppearance look;
    if (OvAvatarAppearanceManager::getSingleton().queryAppearance(m_desc->AvatarName, appearanceId, look))
        avatar->addAppearance(look, apply);
}

void OvCharacter::removeAppearanceId(int appearanceId, bool apply) {
    OvAvatar* avatar = liveAvatar();
    if (!m_desc || !avatar)
        return;
    OvAvatarAppearance look;
    if (!OvAvatarAppearanceManager::getSingleton().queryAppearance(m_desc->AvatarName, appearanceId, look))
        return;
    avatar->removeAppearance(look, apply);
}

void OvCharacter::setVisible(bool visible) {
    if (OvAvatar* avatar = liveAvatar())
        avatar->setVisible(visible);
}

bool OvCharacter::getVisible() {
    OvAvatar* avatar = liveAvatar();
    return avatar && avatar->getVisible();
}

float OvCharacter::getHeadOffset() {
    return m_desc ? (m_desc->BoundsRadius.y + m_desc->BoundsOffset.y) * m_scale : 0.0f;
}

void OvCharacter::SetIsAttacked(bool attacked) {
    m_isAttacked = attacked;
}

bool OvCharacter::GetIsAttacked() {
    return m_isAttacked;
}

void OvCharacter::SetIdEffectByAttacked(unsigned long effectId) {
    m_effectIdByAttacked = effectId;
}

unsigned long OvCharacter::GetIdEffectByAttacked() {
    return m_effectIdByAttacked;
}

bool OvCharacter::IsOvCharType() {
    return true;
}

bool OvCharacter::hasMotionEvent(int) {
    return false;
}

bool OvCharacter::isInWater() {
    return false;
}

// Hooks for a host subclass: the base does nothing.
void OvCharacter::updateAutoPlayer() {}
void OvCharacter::triggerMotionEvent(int) {}
void OvCharacter::onHit() {}
void OvCharacter::onTeleportPos() {}
void OvCharacter::onCastOut(float) {}
void OvCharacter::_bindNamepadBone(eCharType) {}
void OvCharacter::_onStartSlip() {}
void OvCharacter::_onStopSlip() {}
void OvCharacter::_fixPathPotint(Ogre::Vector3&) {}
void OvCharacter::_getFixedSlipPathPoints(Ogre::Vector3, Ogre::Vector3, std::vector<Ogre::Vector3>&) {}
void OvCharacter::_onKeyVisibleFinish() {}
void OvCharacter::setSmearOption(Ogre::ColourValue, float, float, Ogre::SceneBlendType, const Ogre::Vector3&) {}

} // namespace OrvelEngine
