// The scene's avatar and group passes, its decal drawing and the animation a new group starts with.
#include "OrvelEngine/scene/OvScene.h"

#include "OrvelEngine/avatar/OvAvatar.h"
#include "OrvelEngine/scene/group/OvGroup.h"
#include "OrvelEngine/scene/group/OvGroupResource.h"
#include "OrvelEngine/scene/object/OvDecalFan.h"
#include "OrvelEngine/scene/object/OvDecalPlane.h"
#include "OrvelEngine/scene/object/OvDecalShadow.h"
#include "OrvelEngine/shell/OvUtil.h"
#include "avatar/AvatarOwner.h"
#include "scene/SceneViewport.h"

#include <rk/render/CCameraMgr.h>
#include <rk/render/CMeshMgr.h>
#include <rk/render/RkAvatar.h>

#include <OgreAnimation.h>
#include <OgreCamera.h>
#include <OgreSceneNode.h>
#include <OgreSkeleton.h>

#include <cstdlib>
#include <limits>

namespace OrvelEngine {

namespace {

/// A group of this user string is always advanced as visible once it is near enough.
const char* const kDecorUserString = "Decor";
/// The sphere a model without bounds is tested with: raised this far above its node, of this radius.
constexpr float kDefaultSphereLift = 1.0f;
constexpr float kDefaultSphereRadius = 1.0f;
/// Frames a second of a group's animation, for its random start.
constexpr float kAnimationFrameRate = 30.0f;
/// Where a start time beyond the animation's length is put, as a share of it.
constexpr float kLastMoment = 0.99999f;

/// The sphere a model is tested with: its bounds around its node, or a default one above the node.
void modelSphere(const RkAvatar& model, Ogre::SceneNode& node, Ogre::Vector3& centre, float& radius) {
    if (model.GetBoundingSphere(centre, radius)) {
        centre += node._getDerivedPosition();
        radius *= node._getDerivedScale().y;
    } else {
        centre = node._getDerivedPosition() + Ogre::Vector3(0.0f, kDefaultSphereLift, 0.0f);
        radius = kDefaultSphereRadius;
    }
}

/// Whether the renderer's camera finds the sphere wholly outside the view. Nothing is culled without the renderer.
bool sphereOut(const Ogre::Vector3& centre, float radius) {
    const CCameraMgr* cameras = CCameraMgr::Instance();
    return cameras && cameras->IsCullingOut(centre, radius);
}

bool culledOut(const RkAvatar& model, Ogre::SceneNode& node) {
    Ogre::Vector3 centre;
    float radius = 0.0f;
    modelSphere(model, node, centre, radius);
    return sphereOut(centre, radius);
}

/// Where a new group's animation starts: at random on a frame of its play speed, or at the start time.
float startTime(const OvGroupResource& resource, float length, float requested) {
    if (resource.randomStart && requested == 0.0f) {
        const int frames =
            static_cast<int>(length * static_cast<float>(static_cast<int>(resource.playSpeed * kAnimationFrameRate)));
        return frames > 0 ? length * static_cast<float>(std::rand() % frames) / static_cast<float>(frames) : 0.0f;
    }
    return requested > length ? length * kLastMoment : requested;
}

} // namespace

void OvScene::advanceAnimationTime(float timeStep) {
    if (!sceneview::camera())
        return;
    // One walk of the table: the avatars of characters are advanced as they come, the others are listed and
    // advanced after them, so that a large crowd is not walked twice.
    m_otherAvatars.clear();
    for (OvAvatar* avatar : m_avatarOrder) {
        if (avatar->getOwner())
            advanceAvatar(*avatar, timeStep);
        else
            m_otherAvatars.push_back(avatar);
    }
    for (OvAvatar* avatar : m_otherAvatars)
        advanceAvatar(*avatar, timeStep);
}

void OvScene::advanceAvatarAnimationTime(float timeStep, bool ownedPass) {
    if (!sceneview::camera())
        return;
    for (OvAvatar* avatar : m_avatarOrder) {
        if ((avatar->getOwner() != nullptr) == ownedPass)
            advanceAvatar(*avatar, timeStep);
    }
}

void OvScene::advanceAvatar(OvAvatar& avatar, float timeStep) {
    // An avatar's step only poses its model: it neither makes nor destroys scene objects. Hidden or not, each is
    // advanced once a frame.
    if (!avatar.getVisible())
        avatar.advanceAnimationTime(timeStep, false);
    else
        avatar.advanceAnimationTime(timeStep, !avatarCulled(avatar));
}

bool OvScene::avatarCulled(OvAvatar& avatar) {
    Ogre::SceneNode& node = *avatar.getSceneNode();
    RkAvatar* model = avatar.getOgreAvatar()->getRkAvatar();
    Ogre::Vector3 centre;
    float radius = 0.0f;
    // A character without descriptor is tested like an avatar of its own.
    if (!avatar.getOwner() || !avatarowner::boundsSphere(*avatar.getOwner(), avatar, centre, radius)) {
        if (!model)
            return false;
        modelSphere(*model, node, centre, radius);
    }
    const bool culled = sphereOut(centre, radius);
    if (model)
        model->SetCullOut(culled);
    return culled;
}

void OvScene::advanceGroupAnimationTime(float timeStep) {
    const Ogre::Camera* camera = sceneview::camera();
    if (!camera)
        return;
    // A far clip distance of 0 is Ogre's infinite one.
    const float farDistance = camera->getFarClipDistance();
    const float farSquared = farDistance > 0.0f ? farDistance * farDistance : std::numeric_limits<float>::infinity();
    // By index: a group's animation may not touch the list, but the list is the scene's to change.
    for (size_t i = 0; i < m_groups.size(); ++i) {
        auto* group = static_cast<OvGroup*>(m_groups[i]);
        Ogre::SceneNode* node = group ? group->getSceneNode() : nullptr;
        if (node && node->isInSceneGraph())
            advanceGroup(*group, *node, timeStep, farSquared);
    }
}

void OvScene::advanceGroup(OvGroup& group, Ogre::SceneNode& node, float timeStep, float farSquared) {
    if (group.getFadeInLevel() < 1.0f)
        group.updateFadeIn(timeStep);
    RkAvatar* model = group.getRkAvatar();
    if (!group.hasAnimation() || group.getPauseAnimation() || !model)
        return;
    if (m_mainRolePos.x < 0.0f) {
        group.advanceAnimationTime(timeStep, true);
        return;
    }
    if (node._getDerivedPosition().squaredDistance(m_mainRolePos) >= farSquared && !inScenarioMode())
        return;
    if (group.getUserString() == kDecorUserString) {
        group.advanceAnimationTime(timeStep, true);
        return;
    }
    const bool culled = culledOut(*model, node);
    group.SetCullOut(culled);
    group.advanceAnimationTime(timeStep, group.isVisible() && !culled);
}

void OvScene::Render_Decals(Ogre::Camera& camera) {
    for (const auto& [name, shadow] : m_objects[SceneObjType::DecalShadow])
        static_cast<OvDecalShadow*>(shadow)->Render(camera);
    for (const auto& [name, plane] : m_objects[SceneObjType::DecalPlane])
        static_cast<OvDecalPlane*>(plane)->CullRender(camera);
    for (const auto& [name, fan] : m_objects[SceneObjType::DecalFan])
        static_cast<OvDecalFan*>(fan)->CullRender(camera);
}

void OvScene::_resetGroupAnimation(const Ogre::SharedPtr<OvGroupResource>& resource, OvGroup* group,
                                   float requestedStart) {
    if (!group || !group->getRkAvatar())
        return;
    group->setHasAnimation(false);
    if (!resource || resource->name.empty())
        return;
    const char* extension = resource->animationType == OvGroupResource::kSkeletalAnimation ? kSklExtension.c_str()
                            : resource->animationType == OvGroupResource::kFileAnimation   ? ".anim"
                                                                                           : nullptr;
    CMeshMgr* meshes = CMeshMgr::Instance();
    if (!extension || !meshes)
        return;
    const String baseName = resource->name.substr(0, resource->name.find('.'));
    const Ogre::SkeletonPtr skeleton = meshes->FindSkeletonPtr(baseName + extension, true, false);
    if (!skeleton || skeleton->getNumAnimations() == 0)
        return;
    const float length = skeleton->getAnimation(0)->getLength();
    group->resetAnimation(skeleton, baseName, resource->animationLoop, startTime(*resource, length, requestedStart));
}

} // namespace OrvelEngine
