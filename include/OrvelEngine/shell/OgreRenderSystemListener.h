#pragma once
// The render device's listener on the render system's events.

#include "OrvelEngine/OvPrerequisites.h"

#include <OgreRenderSystem.h>

namespace OrvelEngine {

class OvRenderDevice;

/// Registered by the render device on the active render system and owned by it.
class OV_EXPORT OgreRenderSystemListener : public Ogre::RenderSystem::Listener {
public:
    explicit OgreRenderSystemListener(OvRenderDevice* device) : m_device(device) {}

    OvRenderDevice* getDevice() const { return m_device; }

    // The engine reacts to no render-system event.
    void eventOccurred(const String& eventName, const Ogre::NameValuePairList* parameters) override;

private:
    OvRenderDevice* m_device;
};

} // namespace OrvelEngine
