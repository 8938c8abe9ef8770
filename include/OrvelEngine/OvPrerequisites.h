#pragma once
// What every engine header needs: the export marker, the engine string and the namespace.

#include <OgrePrerequisites.h>

#include <cstdint>

/// Marks a class or function as part of libRK_Engine.so's interface; classes are exported whole.
#define OV_EXPORT __attribute__((visibility("default")))

namespace OrvelEngine {

/// The engine's string: Ogre's, so strings pass the Ogre interface unchanged. Text is GBK bytes.
using String = Ogre::String;

/// A native window: an X11 window id on this system, 0 for none.
using WindowHandle = std::uintptr_t;

} // namespace OrvelEngine
