#pragma once
// Checks of model and skeleton bytes before Ogre's serializers see them: those trust every
// count and offset in the file, and a truncated or damaged file would make them read or
// write out of bounds.

#include <OgrePrerequisites.h>

#include <vector>

namespace rkrender {

struct MeshCheck {
    bool valid = false;
    Ogre::String error;
    Ogre::String skeletonName;     ///< as the file names it inside, empty when it names none
    size_t skeletonLinkOffset = 0; ///< where that link chunk starts, so it can be cut out
    size_t skeletonLinkSize = 0;   ///< 0 when there is no link
    size_t meshChunkOffset = 0;    ///< start of the chunk that holds the link
    int maxBoneIndex = -1;         ///< highest bone index a vertex is bound to
};

MeshCheck checkMesh(const std::vector<unsigned char>& bytes);

/// Empty when the skeleton bytes are sound, else what is wrong.
Ogre::String checkSkeleton(const std::vector<unsigned char>& bytes);

/// The bytes with the skeleton link cut out, so that the mesh can be linked to the skeleton
/// this layer chose whatever the file calls it.
std::vector<unsigned char> withoutSkeletonLink(const std::vector<unsigned char>& bytes, const MeshCheck& check);

} // namespace rkrender
