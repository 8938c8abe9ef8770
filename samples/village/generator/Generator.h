#pragma once
// The subjects of the village's generated content; each writes its files into the output folder.

#include <filesystem>

namespace village {

/// The terrain: its config "village.cfg", height, grid and zone images, textures and "village_terrain.material".
void writeTerrain(const std::filesystem::path& folder);

/// The sounds, in "sounds/": footsteps, sword swing, hit, chest, rain and wind loops, the village theme.
void writeSounds(const std::filesystem::path& folder);

/// The groups placed in the village: houses "house_a", "house_b" and "house_c", a tree "tree" and a swaying tree
/// "tree_sway" (its skeleton "tree_sway.skl" holds the looping animation "tree_sway"); each a model ".mdl" and a
/// group file ".grp", with their materials in "village_groups.material".
void writeGroups(const std::filesystem::path& folder);

/// The villagers: the skeleton "villager.skl" (animations "idle", "walk" and "talk"), the skins "villager_body",
/// "villager_coat", "villager_legs", "villager_head", "villager_head_long" and "villager_head_old" (".mdl"), the
/// staff "villager_staff.mdl", their cloth textures and "village_villagers.material".
void writeVillagers(const std::filesystem::path& folder);

/// What the launcher hands out when the pedlar is met: the pedlar's coat "pedlar_coat.mdl" (on the villagers'
/// skeleton), its striped cloth "pedlar_stripes.png" and "pedlar.material". None of it is installed with the game.
void writePedlarPackage(const std::filesystem::path& folder);

} // namespace village
