#pragma once
// Writes small test models, skeletons and textures in Ogre's own formats under the engine's
// extensions, made in code so every test states the content it relies on.

#include <OgreColourValue.h>
#include <OgrePrerequisites.h>
#include <OgreVector.h>

#include <filesystem>
#include <string>
#include <vector>

namespace rktest {

/// Bones of the test rig: a root, a spine above it and a hand at the end of an arm.
inline constexpr unsigned short kRootBone = 0;
inline constexpr unsigned short kSpineBone = 1;
inline constexpr unsigned short kHandBone = 2;

struct BoxSpec {
    Ogre::Vector3 centre;
    Ogre::Vector3 halfSize;
    int bone = -1; ///< every vertex bound to this bone; -1 for none
};

/// Writes `file` (a skeleton) holding the rig and, when `animation` is not empty, one
/// animation of that name in which the spine turns and the hand rises over `length` seconds.
void writeRig(const std::filesystem::path& file, const std::string& animation, float length, float handRise = 1.0f);

/// Writes `file` (a model) of the boxes, each its own sub-mesh with `material`, naming the
/// skeleton `innerSkeleton` inside (empty: none). The skeleton of that name is made for the
/// export only.
void writeModel(const std::filesystem::path& file, const std::vector<BoxSpec>& boxes, const std::string& material,
                const std::string& innerSkeleton);

/// Writes a 4 × 4 image of one colour (".png").
void writeTexture(const std::filesystem::path& file, const Ogre::ColourValue& colour);

/// Creates a material with lighting off (drawing its texture, or `colour` when `texture` is empty).
void makeMaterial(const std::string& name, const Ogre::ColourValue& colour, const std::string& texture = "");

std::vector<unsigned char> readBytes(const std::filesystem::path& file);
void writeBytes(const std::filesystem::path& file, const std::vector<unsigned char>& bytes);

} // namespace rktest
