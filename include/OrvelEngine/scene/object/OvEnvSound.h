#pragma once
// A looping sound placed in the world at a node.

#include "OrvelEngine/scene/OvSceneObj.h"

namespace OrvelEngine {

class OvAudioDevice;

/// Plays one sound file, looping and placed in the world, from its construction to its destruction. Kind
/// SceneObjType::EnvSound. Created by OvScene::createEnvSound (only on a scene with an audio device) on a child node
/// of its own, which the destructor destroys. The audio device is borrowed and must outlive the sound. Host thread
/// only.
///
/// A file the device cannot load plays nothing: getSoundId is then 0 and the position, distance and pause
/// operations do nothing.
class OV_EXPORT OvEnvSound : public OvSceneObj {
public:
    /// Loads the file as a placed sound and starts it looping. `device` may be null: then nothing plays.
    OvEnvSound(OvAudioDevice* device, OvScene* scene, Ogre::SceneNode* node, const String& name,
               const String& soundFile);
    /// Stops the sound (the loaded file stays loaded), then destroys the scene node.
    ~OvEnvSound() override;

    int getObjType() const override { return SceneObjType::EnvSound; }
    /// Moves the sound to the node's world position; it fades out over ten times the node's world x scale.
    void updateWorldBoundingBox() override;

    const String& getSoundFile() const { return m_soundFile; }
    /// The play handle; 0 or below when nothing plays.
    int getSoundId() const { return m_playHandle; }
    /// The pause range between repetitions, in seconds (OvAudioDevice::getSoundInterim); unchanged when nothing
    /// plays.
    void GetInterimInfo(float& minSeconds, float& maxSeconds);
    void SetInterimInfo(float minSeconds, float maxSeconds);

    /// World units over which the sound fades out, per unit of the node's world x scale.
    static constexpr float kFadeDistancePerScale = 10.0f;

protected:
    void _onFlagUpdated(unsigned long changedBits) override;

private:
    bool isPlaying() const { return m_audioDevice && m_playHandle > 0; }

    OvAudioDevice* m_audioDevice;
    String m_soundFile;
    int m_soundId = -1;
    int m_playHandle = 0;
};

} // namespace OrvelEngine
