/*
 * Recognises PNG bytes and decodes them through libpng's simplified API in two steps: the header
 * first, then, once the size passes, the pixels into a buffer that the image takes over.
 */
#include "PngImage.h"

#include <OgreImage.h>

#include <png.h>

#include <algorithm>
#include <cstring>

namespace rkrender {

bool isPng(const std::vector<unsigned char>& bytes) {
    constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return bytes.size() >= sizeof kSignature && std::memcmp(bytes.data(), kSignature, sizeof kSignature) == 0;
}

bool readPngImage(const std::vector<unsigned char>& bytes, Ogre::Image& image, Ogre::String& error) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        error = png.message;
        return false;
    }
    // Only the header is read so far, so a huge declared size is refused before any pixel memory
    // is allocated. The largest accepted, 8192 x 8192 at 4 bytes a pixel, takes 268435456 bytes.
    if (png.width == 0 || png.height == 0 || png.width > kMaxTextureEdge || png.height > kMaxTextureEdge) {
        png_image_free(&png);
        error = "its size, " + std::to_string(png.width) + " x " + std::to_string(png.height) + ", is out of range";
        return false;
    }
    png.format = PNG_FORMAT_RGBA;
    // Ogre frees what the image holds with its own allocator.
    const std::size_t size = PNG_IMAGE_SIZE(png);
    auto* pixels = OGRE_ALLOC_T(Ogre::uchar, size, Ogre::MEMCATEGORY_GENERAL);
    if (!png_image_finish_read(&png, nullptr, pixels, 0, nullptr)) {
        error = png.message;
        png_image_free(&png);
        // The image has not taken the buffer yet, so this path must free it.
        OGRE_FREE(pixels, Ogre::MEMCATEGORY_GENERAL);
        return false;
    }
    image.loadDynamicImage(pixels, png.width, png.height, 1, Ogre::PF_BYTE_RGBA, /*autoDelete=*/true);
    return true;
}

} // namespace rkrender
