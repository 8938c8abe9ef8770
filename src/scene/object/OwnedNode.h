#pragma once
// The scene node that a scene object was given for itself alone.

namespace OrvelEngine {

class OvSceneObj;

/// Destroys the object's scene node through the scene manager that made it, with everything still attached to
/// it. Nothing when the object has no node.
void destroyOwnedNode(OvSceneObj& object);

} // namespace OrvelEngine
