// The renderer half's decoration motions, and the operations that change nothing here.
#include "OrvelEngine/avatar/OgreAvatar.h"

#include "OrvelEngine/scene/group/OvGroup.h"
#include "OrvelEngine/shell/OvUtil.h"

#include <rk/render/CMeshMgr.h>

#include <OgreSkeleton.h>

namespace OrvelEngine {
namespace {

// A channel without an entry does not wait. Using find keeps the lookup from adding one.
bool waitsForEnd(const OgreAvatar::DecorationMotionMap& motions, unsigned int channel) {
    const auto found = motions.find(channel);
    return found != motions.end() && found->second.WaitMotionEnd;
}

/// The group plays the skeleton's animation from its start, unless it plays that skeleton already.
void playOnGroup(OvGroup& group, const Ogre::SkeletonPtr& skeleton, const String& animation, bool loop) {
    // Skeletons are compared by pointer, and the name and loop flag play no part: a request that
    // differs only in those leaves the group as it is. This lets refreshes repeat without
    // restarting the motion.
    if (skeleton == group.getSkeleton())
        return;
    group.resetAnimation(skeleton, animation, loop, 0.0f);
    group.setHasAnimation(true);
}

} // namespace

// The outgoing map must be saved before it is overwritten, because the refresh asks it which
// channels were still waiting for their motion to end. In the other order the new motions would be
// holding back themselves.
void OgreAvatar::_setCurrDecorationMotionMap(const DecorationMotionMap& motions, bool loadSkeleton) {
    m_lastMotions = m_currMotions;
    m_currMotions = motions;
    _refreshCurrDecorationMotion(loadSkeleton);
}

// Plays the current motions on the groups that exist, except on channels held by a waiting motion.
// Motions for channels without a group stay in the map, so a later refresh can pick them up.
void OgreAvatar::_refreshCurrDecorationMotion(bool loadSkeleton) {
    for (const auto& [channel, motion] : m_currMotions) {
        // Say channel 2 had a waiting motion and a new map brings a plain one: the new motion is
        // stored but not played. At the next map change the plain motion has become the last one,
        // so the channel is free unless m_waitMotions still holds it.
        if (waitsForEnd(m_waitMotions, channel) || waitsForEnd(m_lastMotions, channel))
            continue;
        const auto record = m_decorationGroups.find(static_cast<int>(channel));
        if (record != m_decorationGroups.end() && record->second.group)
            applyMotionToGroup(record->second, motion, loadSkeleton);
    }
}

// Applies one channel's current motion without regard to waiting motions, unlike the refresh of
// all channels. It uses only a skeleton that can be found without loading.
void OgreAvatar::_forceRefreshCurrDecorationMotion(int channel) {
    const auto current = m_currMotions.find(static_cast<unsigned int>(channel));
    if (current == m_currMotions.end())
        return;
    // A current motion that does not wait itself also ends the hold on the channel, so later
    // refreshes are no longer blocked by m_waitMotions.
    if (!current->second.WaitMotionEnd)
        m_waitMotions.erase(current->first);
    const auto record = m_decorationGroups.find(channel);
    if (record != m_decorationGroups.end() && record->second.group)
        applyMotionToGroup(record->second, current->second, /*loadSkeleton=*/false);
}

// The caller must have checked that the record has a group.
void OgreAvatar::applyMotionToGroup(OvDecorationGroup& record, const MotionDesc& motion, bool loadSkeleton) {
    // Both flags are cleared before the lookup, so if the skeleton is not found the targeting of
    // the previous motion does not linger, though the group goes on playing what it had.
    record.lockFaceTarget = false;
    record.fitTargetDistance = false;
    const Ogre::SkeletonPtr skeleton =
        CMeshMgr::Instance()->FindSkeletonPtr(motion.AniName + kSklExtension, loadSkeleton, false);
    if (!skeleton)
        return;
    // Set before playOnGroup, which may return early: a motion sharing the group's skeleton still
    // brings its own targeting flags.
    record.lockFaceTarget = motion.LockFaceTarget;
    record.fitTargetDistance = motion.FitTargetDist;
    playOnGroup(*record.group, skeleton, motion.AniName, /*loop=*/true);
}

// Plays directly on one channel's group. The motion is not entered in m_currMotions and the
// targeting flags stay as they were, so a later refresh of that channel can replace it.
void OgreAvatar::_setDecorationMotion(int channel, const String& animation, bool loop, bool loadSkeleton) {
    const auto record = m_decorationGroups.find(channel);
    if (record == m_decorationGroups.end() || !record->second.group)
        return;
    const Ogre::SkeletonPtr skeleton = CMeshMgr::Instance()->FindSkeletonPtr(animation, loadSkeleton, false);
    if (skeleton)
        playOnGroup(*record->second.group, skeleton, animation, loop);
}

// Operations that change nothing in this engine.
void OgreAvatar::getBoneTransformation(const String&, Ogre::Vector3&, Ogre::Quaternion&, Ogre::Vector3&) {}
void OgreAvatar::_captureSmear() {}
void OgreAvatar::drawSkeleton() {}
void OgreAvatar::resetAllEquipsToVisible() {}
// The animation state is brought up to date through advanceAnimationTime instead.
void OgreAvatar::updateAnimationState() {}
void OgreAvatar::_createSkinSource() {}
void OgreAvatar::_destroySkinSource() {}
void OgreAvatar::_createClonedSkinSource() {}
void OgreAvatar::_destroyClonedSkinSource() {}
void OgreAvatar::_createDecorationSmear() {}
void OgreAvatar::_destroyDecorationSmear() {}
void OgreAvatar::_destroyUnusedDecorationSmear() {}
// Entities that destroyUnworn handed to CMeshMgr are still waiting after this call; the destructor
// flushes through the manager itself.
void OgreAvatar::_flushDestroyEntities() {}
void OgreAvatar::_removeBlendedTextures() {}
void OgreAvatar::_restoreSkinTexture() {}
void OgreAvatar::_shareSkeletonInstance() {}
void OgreAvatar::_stopShareSkeletonInstance() {}
void OgreAvatar::_updateAnimationStateThread() {}
void OgreAvatar::_updateSkinTextureBlending() {}
void OgreAvatar::_destroyUnusedLoadedEntities(bool) {}
void OgreAvatar::_refreshSkinEntityAnimationState() {}
// The overrides on the model are left alone here and in the two removals below; updateAppearance
// works from the record lists and calls none of them.
void OgreAvatar::_removeMaterialOverride() {}
void OgreAvatar::_removeDecorationMaterialOverride() {}
void OgreAvatar::_removeSkinTexture() {}
// Entries in m_waitMotions are not released by the passing of time here.
void OgreAvatar::_checkAndTriggerOnDecorationMotionOver(float) {}
void OgreAvatar::addLoadedEntities(const std::vector<String>&) {}
// The flags are dropped, not stored, so there is nothing to read back or apply at a rebuild.
void OgreAvatar::setQueryFlags(unsigned int) {}
void OgreAvatar::setShadowCasterVS(bool) {}
void OgreAvatar::setSmearOption(Ogre::ColourValue, float, float, Ogre::SceneBlendType, const Ogre::Vector3&) {}

} // namespace OrvelEngine
