#pragma once
// PNG textures, read with libpng: Ogre's own image codec spins without end on some damaged PNG files.

#include <OgrePrerequisites.h>

#include <vector>

namespace rkrender {

/// Textures wider or taller than this are taken as damaged files.
constexpr unsigned kMaxTextureEdge = 8192;

/// Whether the bytes begin as a PNG file does.
bool isPng(const std::vector<unsigned char>& bytes);

/// Decodes a PNG file into `image` as 8-bit RGBA. False, with the reason in `error`, when the file is damaged (a bad
/// checksum or compressed stream, a cut) or an edge is 0 or above kMaxTextureEdge. Any thread.
bool readPngImage(const std::vector<unsigned char>& bytes, Ogre::Image& image, Ogre::String& error);

} // namespace rkrender
