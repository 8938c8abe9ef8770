/*
 * Decodes a grey PNG from an Ogre stream into one 16-bit value per pixel, row by row. readGreyPng
 * checks the signature and owns the libpng structures and the row buffers, while decode does the
 * reading. libpng pulls its bytes through readFromStream, and a failure on the way jumps back to
 * the setjmp in decode, which then returns a text instead of null. Colour and palette images are
 * refused, and an alpha channel is dropped.
 */
#include "GreyImage.h"

#include <png.h>

#include <csetjmp>

namespace Ogre {
namespace {

struct ReadState {
    DataStream* stream;
    const char* error;
};

void readFromStream(png_structp png, png_bytep data, png_size_t length) {
    auto* state = static_cast<ReadState*>(png_get_io_ptr(png));
    if (state->stream->read(data, length) != length) {
        state->error = "the file ends early";
        png_longjmp(png, 1);
    }
}

void onPngError(png_structp png, png_const_charp message) {
    auto* state = static_cast<ReadState*>(png_get_error_ptr(png));
    if (state->error == nullptr)
        state->error = message;
    // libpng does not allow an error handler to return, so control has to leave by the jump.
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

// Kept apart from readGreyPng so that no object with a destructor lives in the frame that longjmp returns to.
const char* decode(png_structp png, png_infop info, ReadState& state, GreyImage& image, std::vector<png_byte>& rows,
                   std::vector<png_bytep>& rowPointers) {
    if (setjmp(png_jmpbuf(png)))
        return state.error != nullptr ? state.error : "the file is not a valid PNG";
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int colourType = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    if ((colourType & PNG_COLOR_MASK_COLOR) != 0 || (colourType & PNG_COLOR_MASK_PALETTE) != 0)
        return "the image is not grey";
    // Checked before the buffers are sized, so a header cannot ask for more than the edge limit
    // allows.
    if (width == 0 || height == 0 || width > kMaxGreyImageEdge || height > kMaxGreyImageEdge)
        return "the image size is out of range";
    // Widening also scales to the full range: a 1-bit 1 becomes 255 and a 4-bit 5 becomes 85.
    if (depth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if ((colourType & PNG_COLOR_MASK_ALPHA) != 0)
        png_set_strip_alpha(png);
    png_set_interlace_handling(png);
    // Must follow the transformations above, so that the row size counts their result: 100 pixels
    // take 100 bytes at 8 bits and 200 at 16.
    png_read_update_info(png, info);

    const std::size_t rowBytes = png_get_rowbytes(png, info);
    rows.resize(rowBytes * height);
    rowPointers.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rowPointers[y] = rows.data() + y * rowBytes;
    png_read_image(png, rowPointers.data());

    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.bitDepth = depth == 16 ? 16 : 8;
    image.values.resize(static_cast<std::size_t>(width) * height);
    // The rows lie end to end without padding, so one index runs through the whole image. Bytes
    // 0x12 and 0x34 give 0x1234, or 4660. An 8-bit sample is not scaled up, so readers need
    // bitDepth to know the range.
    for (std::size_t i = 0; i < image.values.size(); ++i) {
        // PNG stores 16-bit samples big-endian.
        image.values[i] = image.bitDepth == 16 ? static_cast<std::uint16_t>((rows[2 * i] << 8) | rows[2 * i + 1])
                                               : static_cast<std::uint16_t>(rows[i]);
    }
    return nullptr;
}

} // namespace

bool readGreyPng(DataStream& stream, GreyImage& image, String& error) {
    png_byte signature[8] = {};
    if (stream.read(signature, sizeof signature) != sizeof signature || png_sig_cmp(signature, 0, 8) != 0) {
        error = "the file is not a PNG";
        return false;
    }
    ReadState state{&stream, nullptr};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, onPngError, onPngWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // Covers both failures, as info is also null when png is.
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "out of memory";
        return false;
    }
    png_set_read_fn(png, &state, readFromStream);
    // The signature has already been taken from the stream, so libpng must not expect it again.
    png_set_sig_bytes(png, 8);
    std::vector<png_byte> rows;
    std::vector<png_bytep> rowPointers;
    const char* failure = decode(png, info, state, image, rows, rowPointers);
    if (failure != nullptr)
        error = failure;
    png_destroy_read_struct(&png, &info, nullptr);
    if (failure != nullptr) {
        // After a failed decode the caller gets an empty image, whatever it held before.
        image = GreyImage();
        return false;
    }
    return true;
}

} // namespace Ogre
