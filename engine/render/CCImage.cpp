#include "render/CCImage.h"

#include <png.h>
#include <cstring>
#include "base/CCFileUtils.h"
#include "base/DebugLog.h"

NS_CC_BEGIN

bool CCImage::initWithImageFile(const char* path, bool premultiply)
{
    unsigned long size = 0;
    unsigned char* data = CCFileUtils::sharedFileUtils()->getFileData(path, "rb", &size);
    if (!data) {
        debugLog("[CCImage] cannot read image file %s", path ? path : "");
        return false;
    }
    bool ok = initWithImageData(data, size, path, premultiply);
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
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        debugLog("[CCImage] cannot decode %s: %s", name, image.message);
        return false;
    }
    const bool hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_RGBA;
    if (image.width == 0 || image.height == 0 || image.width > 16384 || image.height > 16384) {
        debugLog("[CCImage] image size out of range in %s", name);
        png_image_free(&image);
        return false;
    }
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        debugLog("[CCImage] cannot decode %s: %s", name, image.message);
        png_image_free(&image);
        return false;
    }
    if (premultiply && hasAlpha) {
        for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
            const unsigned a = pixels[i + 3];
            pixels[i] = static_cast<unsigned char>((pixels[i] * a + 127) / 255);
            pixels[i + 1] = static_cast<unsigned char>((pixels[i + 1] * a + 127) / 255);
            pixels[i + 2] = static_cast<unsigned char>((pixels[i + 2] * a + 127) / 255);
        }
    }
    m_pixels.swap(pixels);
    m_width = static_cast<int>(image.width);
    m_height = static_cast<int>(image.height);
    m_hasAlpha = hasAlpha;
    m_premultiplied = premultiply && hasAlpha;
    return true;
}

bool CCImage::initWithRawData(const unsigned char* rgba, int width, int height, bool premultiplied)
{
    if (!rgba || width <= 0 || height <= 0) {
        return false;
    }
    m_pixels.assign(rgba, rgba + static_cast<size_t>(width) * height * 4);
    m_width = width;
    m_height = height;
    m_premultiplied = premultiplied;
    m_hasAlpha = true;
    return true;
}

NS_CC_END
