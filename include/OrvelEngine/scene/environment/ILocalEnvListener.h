#pragma once
// What the host does with the blended environment values.

#include "OrvelEngine/OvPrerequisites.h"

#include <OgreColourValue.h>

namespace OrvelEngine {

/// Implemented by the host; the local environment's update calls it with the current values. Colours are 0 to 1.
class OV_EXPORT ILocalEnvListener {
public:
    /// Never called by the engine.
    virtual void onEnvironmentNotice() = 0;
    /// On every update.
    virtual void onLayerFog(Ogre::ColourValue& colour, float& value1, float& value2) = 0;
    /// On every update of a terrain scene.
    virtual void onGlobalFog(Ogre::ColourValue& colour, float& value1, float& value2, float& value3, float& value4) = 0;
    /// The six light colours, only on an update that changed them.
    virtual void onAmbientLight(Ogre::ColourValue& colour) = 0;
    virtual void onLightColour2(Ogre::ColourValue& colour) = 0;
    virtual void onLightColour3(Ogre::ColourValue& colour) = 0;
    virtual void onLightColour4(Ogre::ColourValue& colour) = 0;
    virtual void onLightColour5(Ogre::ColourValue& colour) = 0;
    virtual void onLightColour6(Ogre::ColourValue& colour) = 0;

protected:
    ~ILocalEnvListener() = default;
};

} // namespace OrvelEngine
