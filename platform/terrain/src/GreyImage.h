#pragma once
// Grey PNG images read exactly, 16-bit samples included; Ogre's own codecs may reduce them to 8 bits.

#include <OgreDataStream.h>

#include <cstdint>
#include <vector>

namespace Ogre {

/// One grey channel, row by row from the top; values up to maxValue().
struct GreyImage {
    int width = 0;
    int height = 0;
    int bitDepth = 8;
    std::vector<std::uint16_t> values;

    std::uint16_t maxValue() const { return static_cast<std::uint16_t>((1u << bitDepth) - 1u); }
    std::uint16_t at(int x, int y) const { return values[static_cast<std::size_t>(y) * width + x]; }
};

/// Largest edge accepted, in pixels: beyond it an image is refused rather than allocated.
constexpr int kMaxGreyImageEdge = 4097;

/// Reads an 8- or 16-bit grey PNG (an alpha channel is dropped). False with a reason in error for anything else.
bool readGreyPng(DataStream& stream, GreyImage& image, String& error);

} // namespace Ogre
