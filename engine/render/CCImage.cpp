/*
 * Turns PNG bytes or ready pixels into one tightly packed RGBA8888 buffer with its size and alpha
 * flags. A file is read whole and then takes the in-memory path, which checks the signature and
 * picks a decoder: untagged 16-bit data goes through libpng's row interface, the rest through its
 * simplified reader. Both fill local buffers, so premultiplying and the final hand-over to the
 * members are shared, and a failed call leaves the previous image as it was.
 */
#include "render/CCImage.h"

#include <png.h>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include "base/CCFileUtils.h"
#include "base/DebugLog.h"

NS_CC_BEGIN

namespace {

// Bounds the allocation as well as the sides: 16384 x 16384 x 4 bytes is 2^30, which still fits a
// 32-bit size_t.
const png_uint_32 kMaxSide = 16384;

// PNG integers are big-endian: 00 00 00 0D gives 13. The top byte is widened first, because
// shifting a promoted int by 24 would overflow from 0x80 up.
uint32_t be32(const unsigned char* p)
{
    return (static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

// A 16-bit PNG that names no colour space (no gAMA, sRGB or iCCP chunk), as `convert -strip`,
// `pngcrush -rem gAMA` and ffmpeg write them. libpng's simplified reader takes such samples as
// linear light and re-encodes them for sRGB output, brightening mid tones by up to 73 levels;
// 8-bit files without those chunks are read as sRGB, and so are these.
bool isUntagged16Bit(const unsigned char* data, size_t size)
{
    // The signature, then IHDR: length, type, width, height, bit depth.
    if (size < 33 || std::memcmp(data + 12, "IHDR", 4) != 0 || data[24] != 16) {
        return false;
    }
    // Chunks start after the 8-byte signature. Each takes 12 bytes (length, type, CRC) plus its
    // data, so IHDR with 13 bytes of data moves the position from 8 to 33.
    size_t at = 8;
    while (size - at >= 12) {
        const uint32_t length = be32(data + at);
        const unsigned char* type = data + at + 4;
        // Colour space chunks must come before the image data, so the search can end here.
        if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0) {
            return true;
        }
        if (std::memcmp(type, "gAMA", 4) == 0 || std::memcmp(type, "sRGB", 4) == 0 ||
            std::memcmp(type, "iCCP", 4) == 0) {
            return false;
        }
        // Compared by subtraction, so that a huge length cannot wrap the sum. It also keeps `at`
        // no greater than `size`, which the loop condition relies on.
        if (length > size - at - 12) {
            return true; // truncated: the decoder reports it
        }
        at += 12 + static_cast<size_t>(length);
    }
    return true;
}

struct PngInput {
    const unsigned char* data;
    size_t size;
    size_t at;
    char message[128];
};

// Feeds libpng from memory. `at` never passes `size`, so the subtraction cannot wrap; a short read
// ends in onPngError and does not return.
void readInput(png_structp png, png_bytep out, png_size_t count)
{
    auto* input = static_cast<PngInput*>(png_get_io_ptr(png));
    if (count > input->size - input->at) {
        png_error(png, "unexpected end of data");
    }
    std::memcpy(out, input->data + input->at, count);
    input->at += count;
}

// libpng requires that an error handler does not return. The text is kept in the PngInput, cut to
// fit, and the jump lands at the setjmp in decodeScaled16.
void onPngError(png_structp png, png_const_charp message)
{
    auto* input = static_cast<PngInput*>(png_get_error_ptr(png));
    std::snprintf(input->message, sizeof input->message, "%s", message ? message : "error");
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

// Decodes to straight RGBA8888, 16-bit samples scaled (rounded) to 8 bits with no change of
// transfer curve. `pixels` and `rows` belong to the caller so that nothing here is left
// half-built by a libpng error's long jump.
bool decodeScaled16(PngInput& input, std::vector<unsigned char>& pixels, std::vector<png_bytep>& rows,
                    png_uint_32& width, png_uint_32& height, bool& hasAlpha)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &input, onPngError, onPngWarning);
    if (!png) {
        std::snprintf(input.message, sizeof input.message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // Later libpng errors come back here as a second return from setjmp. `png` and `info` are
    // assigned before it and not changed before an error can occur, so their values are still
    // defined for the clean-up.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return false;
    }
    png_set_read_fn(png, &input, readInput);
    png_read_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    // Checked before any pixel memory is requested, as the header alone decides how much that is.
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
        png_error(png, "image size out of range");
    }
    const int colorType = png_get_color_type(png, info);
    // Must be read before the transformations take effect: afterwards every row has an alpha
    // channel, even for an opaque file. A tRNS chunk counts as alpha too.
    hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    // Palette and low-depth grey samples become full bytes and tRNS becomes alpha. With the steps
    // below, every colour type ends as four bytes per pixel.
    png_set_expand(png);
    png_set_scale_16(png);
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0) {
        png_set_gray_to_rgb(png);
    }
    // Fills in 255 only where the pixels have no alpha of their own.
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // The row pointers below assume exactly width * 4 bytes per row; a wider layout would write
    // past the buffer.
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) {
        png_error(png, "unexpected row layout");
    }
    pixels.resize(static_cast<size_t>(width) * height * 4);
    rows.resize(height);
    // The pointers are taken after the resize, which may move the storage.
    for (png_uint_32 y = 0; y < height; ++y) {
        rows[y] = pixels.data() + static_cast<size_t>(y) * width * 4;
    }
    png_read_image(png, rows.data());
    // Reads on to IEND, so a file that breaks off after its pixels still fails.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

} // namespace

bool CCImage::initWithImageFile(const char* path, bool premultiply)
{
    unsigned long size = 0;
    unsigned char* data = CCFileUtils::sharedFileUtils()->getFileData(path, "rb", &size);
    if (!data) {
        debugLog("[CCImage] cannot read image file %s", path ? path : "");
        return false;
    }
    bool ok = initWithImageData(data, size, path, premultiply);
    // The decoder has copied what it needs into m_pixels, so the file buffer goes on success and
    // failure alike.
    delete[] data;
    return ok;
}

bool CCImage::initWithImageData(const unsigned char* data, size_t size, const char* origin, bool premultiply)
{
    const char* name = origin ? origin : "(memory)";
    if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) {
        debugLog("[CCImage] not a PNG image: %s", name);
        return false;
    }
    std::vector<unsigned char> pixels;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    bool hasAlpha = false;
    if (isUntagged16Bit(data, size)) {
        PngInput input{data, size, 0, ""};
        std::vector<png_bytep> rows;
        if (!decodeScaled16(input, pixels, rows, width, height, hasAlpha)) {
            debugLog("[CCImage] cannot decode %s: %s", name, input.message);
            return false;
        }
    } else {
        png_image image;
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&image, data, size)) {
            debugLog("[CCImage] cannot decode %s: %s", name, image.message);
            return false;
        }
        // Must precede the next line, which replaces the file's own format with the one wanted for
        // output.
        hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
        image.format = PNG_FORMAT_RGBA;
        if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
            debugLog("[CCImage] image size out of range in %s", name);
            png_image_free(&image);
            return false;
        }
        pixels.resize(PNG_IMAGE_SIZE(image));
        // A row stride of 0 means tightly packed rows, top row first.
        if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
            debugLog("[CCImage] cannot decode %s: %s", name, image.message);
            png_image_free(&image);
            return false;
        }
        width = image.width;
        height = image.height;
    }
    // Opaque images skip this, since multiplying by 255 / 255 changes nothing. They are then
    // reported as not premultiplied.
    if (premultiply && hasAlpha) {
        for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
            const unsigned a = pixels[i + 3];
            // Adding 127 rounds to the nearest value: colour 200 at alpha 128 gives (25600 + 127)
            // / 255 = 100. Alpha 255 leaves the colour unchanged.
            pixels[i] = static_cast<unsigned char>((pixels[i] * a + 127) / 255);
            pixels[i + 1] = static_cast<unsigned char>((pixels[i + 1] * a + 127) / 255);
            pixels[i + 2] = static_cast<unsigned char>((pixels[i + 2] * a + 127) / 255);
        }
    }
    m_pixels.swap(pixels);
    m_width = static_cast<int>(width);
    m_height = static_cast<int>(height);
    m_hasAlpha = hasAlpha;
    m_premultiplied = premultiply && hasAlpha;
    return true;
}

bool CCImage::initWithRawData(const unsigned char* rgba, int width, int height, bool premultiplied)
{
    if (!rgba || width <= 0 || height <= 0) {
        return false;
    }
    // Copies the pixels, so the caller keeps its buffer. Widening before the product avoids int
    // overflow.
    m_pixels.assign(rgba, rgba + static_cast<size_t>(width) * height * 4);
    m_width = width;
    m_height = height;
    m_premultiplied = premultiplied;
    // Set without looking at the pixels, so an opaque buffer counts as having alpha too.
    m_hasAlpha = true;
    return true;
}

NS_CC_END
