/*
 * Copies animations between skeletons, pairing bones by name because the same bone may have
 * another handle in each. provideAnimation tries the target itself, then the preferred skeleton,
 * then the file, and leaves the keyframe work to copyAnimation.
 */
#include "AnimationCopy.h"

#include <rk/render/CMeshMgr.h>

#include "RenderLog.h"

#include <OgreAnimation.h>
#include <OgreBone.h>
#include <OgreKeyFrame.h>
#include <OgreSkeleton.h>

namespace rkrender {

void copyAnimation(Ogre::Skeleton& target, Ogre::Skeleton& sourceSkeleton, const Ogre::Animation& source,
                   const Ogre::String& name) {
    Ogre::Animation* copy = target.createAnimation(name, source.getLength());
    copy->setInterpolationMode(source.getInterpolationMode());
    for (const auto& [handle, track] : source._getNodeTrackList()) {
        // A track whose handle lies past the source's last bone has no bone name to match by, so
        // it is left out before getBone is asked for it.
        if (handle >= sourceSkeleton.getNumBones())
            continue;
        const Ogre::String& boneName = sourceSkeleton.getBone(handle)->getName();
        if (!target.hasBone(boneName))
            continue;
        Ogre::Bone* bone = target.getBone(boneName);
        // The new track takes the target's handle: a bone with handle 5 in the source and 9 in the
        // target gets track 9.
        Ogre::NodeAnimationTrack* out = copy->createNodeTrack(bone->getHandle(), bone);
        for (unsigned short k = 0; k < track->getNumKeyFrames(); ++k) {
            const Ogre::TransformKeyFrame* key = track->getNodeKeyFrame(k);
            Ogre::TransformKeyFrame* made = out->createNodeKeyFrame(key->getTime());
            made->setTranslate(key->getTranslate());
            made->setRotation(key->getRotation());
            made->setScale(key->getScale());
        }
    }
}

bool provideAnimation(const Ogre::SkeletonPtr& target, const Ogre::String& name, const Ogre::SkeletonPtr& preferred,
                      const Ogre::String& file) {
    if (!target)
        return false;
    if (target->hasAnimation(name))
        return true;
    if (preferred && preferred->hasAnimation(name)) {
        copyAnimation(*target, *preferred, *preferred->getAnimation(name), name);
        return true;
    }
    const Ogre::SkeletonPtr source = CMeshMgr::Instance()->FindSkeletonPtr(file, true, false);
    if (!source || source->getNumAnimations() == 0) {
        logLine("No animation '" + name + "' in '" + file + "'");
        return false;
    }
    // The copy is stored under the requested name even when the file's first animation has
    // another, so the next request ends at the hasAnimation test above.
    const Ogre::Animation* animation =
        source->hasAnimation(name) ? source->getAnimation(name) : source->getAnimation(static_cast<unsigned short>(0));
    copyAnimation(*target, *source, *animation, name);
    return true;
}

} // namespace rkrender
