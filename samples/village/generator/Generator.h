#pragma once
// The subjects of the village's generated content; each writes its files into the output folder.

#include <filesystem>

namespace village {

/// The terrain: its config "village.cfg", height, grid and zone images, textures and "village_terrain.material".
void writeTerrain(const std::filesystem::path& folder);

/// The sounds, in "sounds/": footsteps, sword swing, hit, chest, rain and wind loops, the village theme.
void writeSounds(const std::filesystem::path& folder);

} // namespace village
