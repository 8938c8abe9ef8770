/*
 * Writes pixel buffers as PNG files through libpng's simplified interface. The three public
 * functions differ in the pixel format they pass to write(), which fills in the image header and
 * throws with libpng's message on failure.
 */
#include "PngWriter.h"

#include <png.h>

#include <stdexcept>

namespace village {
namespace {

void write(const std::filesystem::path& file, int width, int height, png_uint_32 format, const void* pixels) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = format;
    // A row stride of 0 means rows without padding, so the buffer must hold width * height whole
    // pixels: a 4 by 2 RGB image takes 24 bytes.
    if (!png_image_write_to_file(&image, file.c_str(), /*convert_to_8bit=*/0, pixels, /*row_stride=*/0, nullptr))
        throw std::runtime_error("cannot write " + file.string() + ": " + image.message);
}

} // namespace

void writeRgbPng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgb) {
    write(file, width, height, PNG_FORMAT_RGB, rgb.data());
}

void writeGreyPng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& grey) {
    write(file, width, height, PNG_FORMAT_GRAY, grey.data());
}

void writeGrey16Png(const std::filesystem::path& file, int width, int height, const std::vector<std::uint16_t>& grey) {
    // libpng's linear 16-bit format is stored as it is, with a gamma of 1.
    write(file, width, height, PNG_FORMAT_LINEAR_Y, grey.data());
}

} // namespace village
