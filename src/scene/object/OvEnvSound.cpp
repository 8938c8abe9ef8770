/*
 * Plays a looping positional sound at a scene node for as long as the object lives. The
 * constructor loads and starts it, updateWorldBoundingBox passes the node's placement to the audio
 * device, and the destructor stops it. The other methods check isPlaying() before they touch
 * m_audioDevice, which may be null.
 */
#include "OrvelEngine/scene/object/OvEnvSound.h"

#include "OwnedNode.h"

#include <rk/audio/OvAudioDevice.h>

#include <OgreSceneNode.h>

namespace OrvelEngine {
namespace {
constexpr int kEnvSoundPriority = 1;
} // namespace

OvEnvSound::OvEnvSound(OvAudioDevice* device, OvScene* scene, Ogre::SceneNode* node, const String& name,
                       const String& soundFile)
    : OvSceneObj(scene, node, name), m_audioDevice(device), m_soundFile(soundFile) {
    if (!m_audioDevice)
        return;
    // A negative id means that loading failed, and playback is then not started.
    m_soundId = m_audioDevice->loadSoundFromFile(m_soundFile, /*positional=*/true);
    if (m_soundId >= 0)
        m_playHandle = m_audioDevice->playSound(m_soundId, /*loop=*/true, /*relative=*/false, 0.0f, 0.0f, nullptr,
                                                nullptr, kEnvSoundPriority);
}

OvEnvSound::~OvEnvSound() {
    // The looping sound would not end by itself, so it is stopped before the object goes.
    if (isPlaying())
        m_audioDevice->stopSound(m_playHandle);
    destroyOwnedNode(*this);
}

void OvEnvSound::updateWorldBoundingBox() {
    Ogre::SceneNode* node = getSceneNode();
    if (!isPlaying() || !node)
        return;
    const Ogre::Vector3& position = node->_getDerivedPosition();
    m_audioDevice->setSoundPosition(m_playHandle, position.ptr());
    // The fade distance follows the node's x scale alone, so scaling y or z does not change how
    // far the sound carries.
    m_audioDevice->setSoundAtten(m_playHandle, /*attenuate=*/true, 0.0f,
                                 node->_getDerivedScale().x * kFadeDistancePerScale);
}

// Both outputs keep the caller's values when nothing is playing, so set them before the call.
void OvEnvSound::GetInterimInfo(float& minSeconds, float& maxSeconds) {
    if (isPlaying())
        m_audioDevice->getSoundInterim(m_playHandle, minSeconds, maxSeconds);
}

void OvEnvSound::SetInterimInfo(float minSeconds, float maxSeconds) {
    if (isPlaying())
        m_audioDevice->setSoundInterim(m_playHandle, minSeconds, maxSeconds);
}

void OvEnvSound::_onFlagUpdated(unsigned long /*changedBits*/) {
    showBoundingBoxByFlag();
}

} // namespace OrvelEngine
