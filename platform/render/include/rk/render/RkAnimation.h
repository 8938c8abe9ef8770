#pragma once

#include <rk/os/Export.h>

#include <OgrePrerequisites.h>
#include <OgreSharedPtr.h>

/// The animation player of one RkAvatar: its clock, the cross-fade and where animations
/// missing from the model's skeleton come from. Owned by its avatar; host thread only.
class RK_EXPORT RkAnimation {
public:
    explicit RkAnimation(class RkAvatar& avatar) : m_avatar(avatar) {}

    /// Animations not in the model's skeleton are looked for in `source` first. With `reset`
    /// the playing animation stops.
    void SetSkeleton(const Ogre::SkeletonPtr& source, bool reset);
    const Ogre::SkeletonPtr& GetSkeleton() const { return m_source; }

    // Used by RkAvatar.
    bool _play(const Ogre::String& name, bool blend, bool loop, float startTime);
    void _advance(float dt);
    void _apply(Ogre::Entity& entity) const;
    void _stop();

    Ogre::String m_name;
    float m_preTime = 0;
    float m_currTime = 0;
    float m_length = 0;
    bool m_loop = true;
    Ogre::String m_fadingName; ///< the animation fading out, empty when none
    float m_fadingTime = 0;
    float m_fadeLeft = 0;

private:
    bool ensureAnimation(const Ogre::String& name);

    RkAvatar& m_avatar;
    Ogre::SkeletonPtr m_source;
};
