#pragma once
// PNG files written by the generator.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace village {

/// 8-bit RGB, row by row from the top, three bytes a pixel.
void writeRgbPng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgb);
/// 8-bit grey, one byte a pixel.
void writeGreyPng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& grey);
/// 16-bit grey, exact values (no gamma is applied).
void writeGrey16Png(const std::filesystem::path& file, int width, int height, const std::vector<std::uint16_t>& grey);

} // namespace village
