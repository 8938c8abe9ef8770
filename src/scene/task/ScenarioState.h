#pragma once
// Whether a cut-scene has the cameras and the characters.

#include "OrvelEngine/scenario/OvScenarioController.h"
#include "OrvelEngine/scene/OvScene.h"

namespace OrvelEngine::task {

/// True while a cut-scene plays on the scene.
inline bool scenarioInPlay(OvScene* scene) {
    OvScenarioController* controller = scene ? scene->getScenarioController() : nullptr;
    return controller && controller->isScenarioMode();
}

} // namespace OrvelEngine::task
