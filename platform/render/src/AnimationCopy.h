#pragma once

#include <OgrePrerequisites.h>

namespace rkrender {

/// Gives `target` the animation `source` under the name `name`, track by track for the bones
/// that both skeletons have by name: animations are exported one to a file, against a
/// skeleton whose bone handles need not match. Host thread only.
void copyAnimation(Ogre::Skeleton& target, Ogre::Skeleton& sourceSkeleton, const Ogre::Animation& source,
                   const Ogre::String& name);

/// Makes sure `target` has the animation `name`: from `preferred` when it has one of that name,
/// else from the skeleton file `file` (its animation of that name, or its first). False when
/// neither gives one; the reason is logged.
bool provideAnimation(const Ogre::SkeletonPtr& target, const Ogre::String& name, const Ogre::SkeletonPtr& preferred,
                      const Ogre::String& file);

} // namespace rkrender
