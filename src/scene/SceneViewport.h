#pragma once
// The view the scene's passes and settings look through: the render device's viewport.

#include <OgrePrerequisites.h>

namespace OrvelEngine::sceneview {

/// The render device's viewport; null before the device has one.
Ogre::Viewport* viewport();
/// The camera that viewport shows; null without one.
Ogre::Camera* camera();

} // namespace OrvelEngine::sceneview
