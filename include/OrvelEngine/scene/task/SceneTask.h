#pragma once
// Small per-frame jobs that tie the player's character, the cameras, the listener and the scene together.

#include "OrvelEngine/OvPrerequisites.h"

#include <OgreVector.h>

#include <array>
#include <list>
#include <memory>
#include <utility>
#include <vector>

class SceneInst;

namespace OrvelEngine {

class OvArcCamera;
class OvAudioDevice;
class OvCharacter;
class OvGroup;
class OvScene;

/// What the host gives its tasks; any answer may be null, and each task says what it needs. Implemented by the host.
class OV_EXPORT SceneTaskInterface {
public:
    virtual ~SceneTaskInterface() = default;
    /// No task asks it.
    virtual void onSceneTaskNotice() = 0;
    virtual Ogre::Camera* getCamera() = 0;
    virtual OvScene* getScene() = 0;
    virtual OvArcCamera* getArcCamera() = 0;
    virtual OvCharacter* getControlledCharacter() = 0;
    virtual OvAudioDevice* getAudioDevice() = 0;
};

/// The base of the tasks. The host makes the tasks it wants, keeps and orders them, and calls updateTask on each once
/// a frame with the time since the last frame in seconds; nothing in the engine runs them. A task whose needs the
/// interface does not meet skips the step that needs them. Host thread only; copyable.
class OV_EXPORT SceneTask {
public:
    virtual ~SceneTask() = default;
    virtual void updateTask(SceneTaskInterface* scene, float seconds);
    virtual void resetTask();
    /// The kind's class name; empty for the base.
    virtual String getTaskName();

    /// For the host's scheduler; no task reads it. True until set.
    void activeTask(bool active) { m_active = active; }
    bool isTaskActive() const { return m_active; }

private:
    bool m_active = true;
};

/// Blends the scene's local environment at the controlled character.
class OV_EXPORT LocalEnvironmentCtrl : public SceneTask {
public:
    void updateTask(SceneTaskInterface* scene, float seconds) override;
    String getTaskName() override { return "LocalEnvironmentCtrl"; }
};

/// Points the orbit camera at the character's head (its avatar, raised by its descriptor's offsets).
class OV_EXPORT CameraLookAtCtrl : public SceneTask {
public:
    void updateTask(SceneTaskInterface* scene, float seconds) override;
    String getTaskName() override { return "CameraLookAtCtrl"; }
};

/// Places the audio listener at the character (at the camera during a cut-scene, or without a character), facing as
/// the camera does, and moves the audio on; without a camera it only moves the audio on.
class OV_EXPORT AudioUpdateTask : public SceneTask {
public:
    void updateTask(SceneTaskInterface* scene, float seconds) override;
    String getTaskName() override { return "AudioUpdateTask"; }

private:
    Ogre::Vector3 m_lastCameraPosition{-1.0f, -1.0f, -1.0f};
};

/// Runs the timed fades of listed groups: those not hidden in game whose resource lets their models turn
/// transparent. A listed group that has been destroyed is dropped, not touched.
class OV_EXPORT UpdateFadeObject : public SceneTask {
public:
    void updateTask(SceneTaskInterface* scene, float seconds) override;
    String getTaskName() override { return "UpdateFadeObject"; }

    /// Lists every qualifying group of the scene, in name order.
    void refreshGroupFadeList(SceneTaskInterface* scene);
    /// Lists a qualifying group once.
    void addGroupToFadeList(OvGroup* group);
    void removeGroupFromFadeList(OvGroup* group);
    /// The listed groups' timed fades move on by `seconds`; destroyed groups leave the list.
    void updateFadeState(float seconds);

private:
    /// A listed group and what tells whether it still lives.
    struct Listed {
        OvGroup* group;
        std::weak_ptr<const bool> alive;
    };
    bool isListed(const OvGroup* group) const;

    std::list<Listed> m_groups;
};

/// Fades the scene objects between the orbit camera and the character down to a quarter, and back once they no longer
/// stand in the way. Looks for them five times a second.
class OV_EXPORT ObjectTransparentCtrl : public SceneTask {
public:
    static constexpr float kMinAlpha = 0.25f;
    /// Alpha per second.
    static constexpr float kFadeSpeed = 2.0f;
    static constexpr float kTestInterval = 0.2f;

    void updateTask(SceneTaskInterface* scene, float seconds) override;
    void resetTask() override { m_entries.clear(); }
    String getTaskName() override { return "ObjectTransparentCtrl"; }

protected:
    /// The objects the ray from the camera's target to the camera meets. The mask is not read.
    void _testIntersect(SceneTaskInterface* scene, unsigned long mask);
    /// Enters the hits, fades them out and the others in, and drops entries that are back to opaque.
    void _fillAndRemoveFadeObjectList(const std::vector<SceneInst*>& hits);
    void _updateFading(float seconds);

private:
    enum class Fade { Out = 0, In = 1 };
    struct Entry {
        float alpha = 1.0f;
        Fade state = Fade::Out;
        SceneInst* instance = nullptr;
    };
    /// Forgets entries whose object the renderer no longer draws.
    void dropGone();

    float m_timer = 0.0f;
    std::list<Entry> m_entries;
};

/// Keeps the orbit camera out of the terrain and the scene's objects: it comes closer, or rises where it cannot.
class OV_EXPORT CameraCollisionCtrl : public SceneTask {
public:
    /// Tries of the trial loop, and its steps in world units.
    static constexpr int kMaxPasses = 1000;
    static constexpr float kStep = 0.1f;
    static constexpr float kMinTrialDistance = 0.001f;

    void updateTask(SceneTaskInterface* scene, float seconds) override;
    String getTaskName() override { return "CameraCollisionCtrl"; }
    /// The distance the camera keeps when nothing is in the way; until set, the orbit camera's current distance.
    void setCameraDistance(float distance) { m_wantedDistance = distance; }

protected:
    /// Direction and length of the rays through the near-clip corners: bottom-left, bottom-right, top-left,
    /// top-right.
    using CornerRays = std::array<std::pair<Ogre::Vector3, float>, 4>;
    static void getNearClipFrustumCornerRay(const Ogre::Camera& camera, CornerRays& rays);
    /// Distance along the ray to the nearest terrain or object; terrain beyond the reference point is passed over
    /// in favour of a farther hit before it. -1 when nothing is hit.
    static float getNearestIntersection(const Ogre::Camera* camera, const Ogre::Vector3& origin,
                                        const Ogre::Vector3& direction, const Ogre::Vector3& reference);

private:
    float m_wantedDistance = -1.0f;
};

/// Tells the character manager's renderer notifier where the character light is: above the character by its bounds.
class OV_EXPORT UpdateCharLight : public SceneTask {
public:
    void updateTask(SceneTaskInterface* scene, float seconds) override;
    String getTaskName() override { return "UpdateCharLight"; }
};

/// Tells the terrain every two seconds where the camera is, so that it shows the ground around it.
class OV_EXPORT NotifyCameraPos : public SceneTask {
public:
    static constexpr float kInterval = 2.0f;

    void updateTask(SceneTaskInterface* scene, float seconds) override;
    String getTaskName() override { return "NotifyCameraPos"; }

private:
    float m_timer = 0.0f;
};

/// Counts a third of a second; effects are culled by the effect library itself.
class OV_EXPORT EffectObjectCulling : public SceneTask {
public:
    static constexpr float kInterval = 0.333f;

    void updateTask(SceneTaskInterface* scene, float seconds) override;
    String getTaskName() override { return "EffectObjectCulling"; }
    /// Seconds counted since the timer last came round.
    float getTimer() const { return m_timer; }

private:
    float m_timer = 0.0f;
};

// The terrain receives shadows and culls its tiles by itself: these two tasks have nothing to do.

class OV_EXPORT TerrainShadowReceiveCtrl : public SceneTask {
public:
    String getTaskName() override { return "TerrainShadowReceiveCtrl"; }
};

class OV_EXPORT TerrainCullingCtrl : public SceneTask {
public:
    String getTaskName() override { return "TerrainCullingCtrl"; }

private:
    [[maybe_unused]] float m_timer = 0.0f;
};

} // namespace OrvelEngine
