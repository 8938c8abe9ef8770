/*
 * Takes the render system's events and ignores them, whatever their name.
 */
#include "OrvelEngine/shell/OgreRenderSystemListener.h"

namespace OrvelEngine {

void OgreRenderSystemListener::eventOccurred(const String&, const Ogre::NameValuePairList*) {}

} // namespace OrvelEngine
