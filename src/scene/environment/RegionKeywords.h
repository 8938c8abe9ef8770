#pragma once
// The logic type names that make a logic object a region of the local environment.

#include "OrvelEngine/OvPrerequisites.h"

namespace OrvelEngine::environment {

enum class RegionKind { Fog, FogDistance, LayerFog, GlobalFog, Light, Weather, Sound, Ocean, None };

/// The kind a logic type name names; the whole name must equal a keyword.
RegionKind regionKindOf(const String& logicTypeName);

/// 0 to 255 as the region parameters write a colour channel, and back.
constexpr float kColourScale = 1.0f / 255.0f;
int channelByte(float channel);

} // namespace OrvelEngine::environment
