#pragma once
// The cut-scene's one-shot effects: skill effects of the effect system started on their frames.

#include "OrvelEngine/scenario/KeyTrack.h"

#include <vector>

namespace OrvelEngine {

class OvScene;

/// Starts a skill effect of an effect description at a placement when the play time passes its frame. What it
/// starts is not placed afterwards: it plays out by itself, or is removed by reset and by this generator's
/// destruction. Owned by its scenario; the scene is borrowed. Not copyable: it answers for the effects it started.
/// Host thread only.
class OV_EXPORT EfxGenerator {
public:
    struct EfxAction {
        unsigned int frame = 0;
        /// An effect description of the effect system.
        unsigned int efxId = 0;
        Ogre::Vector3 position;
        Ogre::Quaternion orientation;
        float scale = 1.0f;
    };

    explicit EfxGenerator(OvScene* scene) : m_scene(scene) {}
    /// Removes the effects it started that still play.
    ~EfxGenerator();
    EfxGenerator(const EfxGenerator&) = delete;
    EfxGenerator& operator=(const EfxGenerator&) = delete;

    void setScene(OvScene* scene) { m_scene = scene; }
    /// Forgets the actions and removes the effects it started that still play.
    void reset();
    /// Appends an action; several at one frame all play. Nothing for a position beyond the world, a rotation of no
    /// length or a scale outside 1e-4 to 1e4 but 0.
    void addEfxAction(unsigned int frame, unsigned int efxId, const Ogre::Vector3& position,
                      const Ogre::Quaternion& orientation, float scale);
    /// Plays the play time (seconds); the others are not read.
    void updateTimePosition(float delta, float time, bool clamp);
    /// Removes every effect it started that the effect system still holds, and forgets them all.
    void deleteAllCharEffect();
    /// Fires the actions whose frames the play time passed since the last call (both ends included).
    void updateActionTrack(float time);
    /// The ids of the skill effects it started, in order.
    const std::vector<unsigned int>& getCreatedEffectIds() const { return m_created; }

protected:
    void generateEfx(unsigned int efxId, const Ogre::Vector3& position, const Ogre::Quaternion& orientation,
                     float scale);

private:
    OvScene* m_scene;
    KeyTrack<EfxAction> m_actions;
    SweepMark m_mark;
    std::vector<unsigned int> m_created;
};

} // namespace OrvelEngine
