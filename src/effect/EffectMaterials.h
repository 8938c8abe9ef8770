#pragma once
// Materials and textures shared with the effect library: decal shadows and route marks draw with its script
// materials, and textures loaded for effects are handed to it.

#include "OrvelEngine/OvPrerequisites.h"

#include <rk/render/CManualObject.h>

class CTexture;

namespace OrvelEngine {

/// The material that the effect library's scripts define under that name, with its effect texture; without the
/// library, or for a name no script defines, the name alone with no texture.
SMaterial effectScriptMaterial(const String& name);

/// Hands the effect library a texture made for effects, under that name; nothing without the library.
void addEffectTexture(const String& name, CTexture* texture);

} // namespace OrvelEngine
