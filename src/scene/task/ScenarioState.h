#pragma once
// Whether a cut-scene has the cameras and the characters.

namespace OrvelEngine {

class OvScene;

namespace task {

/// True while a cut-scene plays on the scene. The cut-scene player is not part of the engine yet, so no scene plays
/// one.
inline bool scenarioInPlay(OvScene* /*scene*/) {
    return false;
}

} // namespace task
} // namespace OrvelEngine
