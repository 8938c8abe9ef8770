/*
 * Builds a model from skins and decorations, each held under a channel number, and hangs it on a
 * scene node. The requests are kept in m_skinFiles and m_decorationSpecs, so they can arrive
 * before the node does: setParentNode then realises them, and later ones are realised at once. An
 * anchor entity without surfaces holds the skeleton instance; skins share it and decorations can
 * hang on its bones. The avatar owns its entities, the anchor and the world-space node, and
 * reapplies looks and visibility after realising entities.
 */
#include <rk/render/RkAvatar.h>

#include <rk/render/CMeshMgr.h>
#include <rk/render/RkAnimation.h>
#include <rk/render/RkEntity.h>
#include <rk/render/RkRender.h>

#include "RenderLog.h"

#include <OgreBone.h>
#include <OgreEntity.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSkeleton.h>
#include <OgreSkeletonInstance.h>
#include <OgreTagPoint.h>

#include <atomic>

namespace {

std::atomic<int> g_nextId{0};
// Room around the bones of the bind pose, so that a moving model stays inside its bounds.
constexpr float kAnchorBoundsPadding = 1.0f;

// A mesh without surfaces that names the skeleton: its entity holds the skeleton instance
// that every skin of a model shares, so skins can come and go under a running animation.
Ogre::MeshPtr anchorMesh(const Ogre::SkeletonPtr& skeleton) {
    const Ogre::String name = "rk/anchor/" + skeleton->getName();
    Ogre::MeshManager& meshes = Ogre::MeshManager::getSingleton();
    Ogre::MeshPtr mesh = meshes.getByName(name, skeleton->getGroup());
    // A mesh kept under this name counts only if it is linked to this very skeleton object,
    // because Ogre refuses to share a skeleton instance between entities of different skeletons.
    if (mesh && mesh->getSkeleton() == skeleton)
        return mesh;
    // One of a skeleton of that name that a mesh manager before this one built, and removed with itself.
    if (mesh)
        meshes.remove(mesh);
    mesh = meshes.createManual(name, skeleton->getGroup());
    mesh->setSkeletonName(skeleton->getName());
    Ogre::AxisAlignedBox bounds(Ogre::Vector3::ZERO, Ogre::Vector3::ZERO);
    // Back to the bind pose, manually controlled bones included, since the bounds come from bone
    // positions. The box starts at the origin: bones reaching from 0 to 2 in height, padded by 1,
    // give a height range of -1 to 3.
    skeleton->reset(true);
    for (unsigned short i = 0; i < skeleton->getNumBones(); ++i)
        bounds.merge(skeleton->getBone(i)->_getDerivedPosition());
    const Ogre::Vector3 padding(kAnchorBoundsPadding);
    bounds.setExtents(bounds.getMinimum() - padding, bounds.getMaximum() + padding);
    mesh->_setBounds(bounds);
    mesh->_setBoundingSphereRadius(bounds.getHalfSize().length());
    mesh->load();
    return mesh;
}

} // namespace

RkAvatar::RkAvatar(Ogre::SkeletonPtr& skeleton, const Ogre::String& name, IRkAvatarOwner* owner)
    : m_id(g_nextId++), m_name(name), m_owner(owner), m_skeleton(skeleton) {
    if (RkRender* render = RkRender::Instance())
        render->_addAvatar(this);
}

RkAvatar::~RkAvatar() {
    if (RkRender* render = RkRender::Instance())
        render->_removeAvatar(this);
    // Decorations may hang on the anchor's bones and skins use its skeleton instance, so both go
    // before the anchor. The world-space node goes last, once its decorations are gone.
    for (auto& [channel, entity] : m_decorations)
        delete entity;
    for (auto& [channel, entity] : m_skins)
        delete entity;
    if (m_anchor)
        m_anchor->_getManager()->destroyEntity(m_anchor);
    if (m_worldNode)
        m_worldNode->getCreator()->destroySceneNode(m_worldNode);
}

void RkAvatar::setParentNode(Ogre::SceneNode* node) {
    if (node == m_parentNode)
        return;
    if (m_parentNode) {
        rkrender::logLine("Model '" + m_name + "' already hangs on a node");
        return;
    }
    m_parentNode = node;
    // Skins come first: a model made without a skeleton may take one from a skin, and decorations
    // need it to find their bones.
    for (const auto& [channel, file] : m_skinFiles)
        realiseSkin(channel, file);
    for (const auto& [channel, decoration] : m_decorationSpecs)
        realiseDecoration(channel, decoration);
    applyLooks();
    updateDrawn();
}

// Does nothing until both a skeleton and a node are there, hence the calls from both realise
// methods. Once made, the anchor stays until the avatar is destroyed.
void RkAvatar::makeAnchor() {
    if (m_anchor || !m_skeleton || !m_parentNode)
        return;
    m_anchorMesh = anchorMesh(m_skeleton);
    m_anchor = m_parentNode->getCreator()->createEntity(m_anchorMesh);
    m_parentNode->attachObject(m_anchor);
}

void RkAvatar::_addSkin(int channel, const Ogre::String& file) {
    const auto known = m_skinFiles.find(channel);
    // A file whose mesh could not be had left no entity, so asking for it again tries once more.
    if (known != m_skinFiles.end() && known->second == file && m_skins.count(channel))
        return;
    m_skinFiles[channel] = file;
    if (m_parentNode) {
        realiseSkin(channel, file);
        applyLooks();
        updateDrawn();
    }
}

void RkAvatar::realiseSkin(int channel, const Ogre::String& file) {
    const auto old = m_skins.find(channel);
    if (old != m_skins.end()) {
        if (old->second && old->second->getFileName() == file)
            return;
        // The old skin goes before the new mesh is looked up, so a failed lookup leaves the
        // channel empty.
        delete old->second;
        m_skins.erase(old);
    }
    CMeshMgr& meshes = *CMeshMgr::Instance();
    // A model given no skeleton adopts that of the first skin that has one; later skins are then
    // fetched for that same skeleton.
    if (!m_skeleton) {
        const Ogre::MeshPtr own = meshes._getMesh(file);
        if (own && own->hasSkeleton())
            m_skeleton = own->getSkeleton();
    }
    const Ogre::MeshPtr mesh = meshes._getMeshFor(file, m_skeleton);
    if (!mesh)
        return;
    makeAnchor();
    auto entity = std::make_unique<RkEntity>(m_parentNode->getCreator(), mesh, file);
    Ogre::Entity* ogre = entity->getOgreEntity();
    if (ogre->hasSkeleton() && m_anchor)
        ogre->shareSkeletonInstanceWith(m_anchor);
    m_parentNode->attachObject(ogre);
    ogre->setCastShadows(m_castShadow);
    if (m_useLod)
        applyLodLevel(*entity);
    m_skins[channel] = entity.release();
}

void RkAvatar::_addDecoration(int channel, const Ogre::String& file, const Ogre::String& link, bool worldSpace,
                              bool inheritRotate, bool inheritScale) {
    const Decoration decoration{file, link, worldSpace, inheritRotate, inheritScale};
    const auto known = m_decorationSpecs.find(channel);
    const bool same = known != m_decorationSpecs.end() && known->second.file == file && known->second.link == link &&
                      known->second.worldSpace == worldSpace && known->second.inheritRotate == inheritRotate &&
                      known->second.inheritScale == inheritScale;
    if (same && m_decorations.count(channel))
        return;
    m_decorationSpecs[channel] = decoration;
    if (m_parentNode) {
        realiseDecoration(channel, decoration);
        applyLooks();
        updateDrawn();
    }
}

void RkAvatar::realiseDecoration(int channel, const Decoration& decoration) {
    const auto old = m_decorations.find(channel);
    if (old != m_decorations.end()) {
        // With the same file the entity is kept and only its attachment is renewed.
        if (old->second && old->second->getFileName() == decoration.file) {
            detachEntity(*old->second);
            attachDecoration(*old->second, decoration);
            return;
        }
        delete old->second;
        m_decorations.erase(old);
    }
    const Ogre::MeshPtr mesh = CMeshMgr::Instance()->_getMesh(decoration.file);
    if (!mesh)
        return;
    makeAnchor();
    auto entity = std::make_unique<RkEntity>(m_parentNode->getCreator(), mesh, decoration.file);
    attachDecoration(*entity, decoration);
    m_decorations[channel] = entity.release();
}

// Picks the place: the named bone when the anchor has it, else the world-space node when asked
// for, else the model's node. An unknown bone is logged, but the decoration is still attached.
void RkAvatar::attachDecoration(RkEntity& entity, const Decoration& decoration) {
    Ogre::Entity* ogre = entity.getOgreEntity();
    ogre->setCastShadows(m_castShadow);
    if (!decoration.link.empty() && m_anchor && m_skeleton->hasBone(decoration.link)) {
        Ogre::TagPoint* tag = m_anchor->attachObjectToBone(decoration.link, ogre);
        tag->setInheritParentEntityOrientation(decoration.inheritRotate);
        tag->setInheritParentEntityScale(decoration.inheritScale);
        return;
    }
    if (!decoration.link.empty())
        rkrender::logLine("Model '" + m_name + "' has no bone '" + decoration.link + "' for '" + decoration.file + "'");
    if (decoration.worldSpace) {
        if (!m_worldNode)
            m_worldNode = m_parentNode->getCreator()->getRootSceneNode()->createChildSceneNode();
        m_worldNode->attachObject(ogre);
        followWorldSpaceDecorations();
        return;
    }
    m_parentNode->attachObject(ogre);
}

void RkAvatar::detachEntity(RkEntity& entity) {
    Ogre::Entity* ogre = entity.getOgreEntity();
    if (!ogre->isAttached())
        return;
    // An object on a bone has a TagPoint for a parent, and the entity that owns the bone must
    // release it.
    if (ogre->isParentTagPoint())
        m_anchor->detachObjectFromBone(ogre);
    else
        ogre->detachFromParent();
}

// Copies the position only, so these decorations ignore the node's rotation and scale. It has to
// run again after the node moves, which advanceAnimationTime sees to.
void RkAvatar::followWorldSpaceDecorations() {
    if (m_worldNode && m_parentNode)
        m_worldNode->setPosition(m_parentNode->_getDerivedPosition());
}

void RkAvatar::setDecoVisible(int channel, bool visible) {
    const auto found = m_decorations.find(channel);
    if (found != m_decorations.end() && found->second)
        found->second->setVisible(visible);
}

void RkAvatar::addLinkBone(const Ogre::String& bone, bool keepWhenLod) {
    m_linkBones.insert(bone);
    if (keepWhenLod)
        m_keptLinkBones.insert(bone);
}

bool RkAvatar::hasLinkBone(const Ogre::String& bone) const {
    return m_skeleton && m_skeleton->hasBone(bone);
}

bool RkAvatar::getLinkBoneTransform(const Ogre::String& boneName, Ogre::Vector3& position,
                                    Ogre::Quaternion& orientation, Ogre::Vector3& scale, bool world) const {
    if (!m_anchor || !m_anchor->getSkeleton()->hasBone(boneName))
        return false;
    const Ogre::Bone* bone = m_anchor->getSkeleton()->getBone(boneName);
    position = bone->_getDerivedPosition();
    orientation = bone->_getDerivedOrientation();
    scale = bone->_getDerivedScale();
    // Bones give their transform relative to the model. With the node at (10, 0, 0), unrotated and
    // scaled by 2, a bone at (0, 1, 0) comes out at (10, 2, 0).
    if (world && m_parentNode) {
        position = m_parentNode->_getFullTransform() * position;
        orientation = m_parentNode->_getDerivedOrientation() * orientation;
        scale = m_parentNode->_getDerivedScale() * scale;
    }
    return true;
}

bool RkAvatar::GetBoundingSphere(Ogre::Vector3& centre, float& radius) const {
    // The box begins null and stays so when no skin has an entity, which gives false. Decorations
    // do not count. A box from (-1, 0, -1) to (1, 2, 1) gives the centre (0, 1, 0) and a radius of
    // about 1.73.
    Ogre::AxisAlignedBox bounds;
    for (const auto& [channel, entity] : m_skins) {
        if (entity)
            bounds.merge(entity->getOgreEntity()->getBoundingBox());
    }
    if (bounds.isNull() || bounds.isInfinite())
        return false;
    centre = bounds.getCenter();
    radius = bounds.getHalfSize().length();
    return true;
}
