#pragma once
// What the host tells the engine about its current scene.

#include "OrvelEngine/OvPrerequisites.h"

namespace OrvelEngine {

/// The host's description of its current scene, returned by its OvScene subclass's getCurSceneDesc. The engine
/// reads the footstep sounds: a motion event's "$$Step" sound plays the one for the ground the main character
/// stands on ("$$StepL": the "L" one).
class OV_EXPORT OvSceneDesc {
public:
    String StepSoundL;
    String StepSound;
    String WaterStepSoundL;
    String WaterStepSound;
};

} // namespace OrvelEngine
