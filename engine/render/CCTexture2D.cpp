/*
 * Converts pixels to RGBA8888, uploads them through the current renderer and owns the resulting
 * device name until destruction or the next successful init. Images take the same path as raw data
 * and then add their alpha flag. Filter and wrap settings live in the object, so they can be set
 * before or after the upload.
 */
#include "render/CCTexture2D.h"

#include <vector>
#include "base/DebugLog.h"
#include "render/CCImage.h"

NS_CC_BEGIN

CCTexture2D::~CCTexture2D()
{
    // Tests the flag and not the name, because a texture made without a device has name 0.
    if (m_created) {
        ccRenderer()->deleteTexture(m_name);
    }
}

// Every check comes before the old texture is deleted, so a failed call keeps the previous
// contents.
bool CCTexture2D::initWithData(const void* data, CCTexture2DPixelFormat format, unsigned int w,
                               unsigned int h, const CCSize& contentSize)
{
    if (!data || w == 0 || h == 0 || w > 16384 || h > 16384) {
        debugLog("[CCTexture2D] invalid texture data (%ux%u)", w, h);
        return false;
    }
    const size_t count = static_cast<size_t>(w) * h;
    const unsigned char* src = static_cast<const unsigned char*>(data);
    std::vector<unsigned char> converted;
    switch (format) {
    case kCCTexture2DPixelFormat_RGBA8888:
        break;
    case kCCTexture2DPixelFormat_RGB888:
        converted.resize(count * 4);
        for (size_t i = 0; i < count; ++i) {
            converted[i * 4] = src[i * 3];
            converted[i * 4 + 1] = src[i * 3 + 1];
            converted[i * 4 + 2] = src[i * 3 + 2];
            converted[i * 4 + 3] = 255;
        }
        src = converted.data();
        break;
    case kCCTexture2DPixelFormat_A8:
        converted.resize(count * 4);
        for (size_t i = 0; i < count; ++i) {
            // White with the mask as alpha, so that a vertex colour can tint it. The colour is not
            // multiplied by the alpha.
            converted[i * 4] = converted[i * 4 + 1] = converted[i * 4 + 2] = 255;
            converted[i * 4 + 3] = src[i];
        }
        src = converted.data();
        break;
    default:
        debugLog("[CCTexture2D] unsupported pixel format %d", static_cast<int>(format));
        return false;
    }
    CCRenderer* renderer = ccRenderer();
    // The limit belongs to the device and can be lower than the fixed 16384 above.
    if (w > static_cast<unsigned int>(renderer->maxTextureSize()) ||
        h > static_cast<unsigned int>(renderer->maxTextureSize())) {
        debugLog("[CCTexture2D] texture of %ux%u exceeds the device maximum", w, h);
        return false;
    }
    if (m_created) {
        renderer->deleteTexture(m_name);
    }
    m_name = renderer->createTexture(static_cast<int>(w), static_cast<int>(h), src, m_params);
    m_created = true;
    m_pixelsWide = w;
    m_pixelsHigh = h;
    m_contentSize = contentSize;
    // The share of the texture that holds content: 100 wide inside 128 gives 0.78125, the right
    // edge for texture coordinates.
    m_maxS = w ? contentSize.width / static_cast<float>(w) : 1.0f;
    m_maxT = h ? contentSize.height / static_cast<float>(h) : 1.0f;
    m_format = format;
    m_premultiplied = false;
    return true;
}

bool CCTexture2D::initWithImage(CCImage* image)
{
    if (!image || !image->getData()) {
        return false;
    }
    const CCSize size(static_cast<float>(image->getWidth()), static_cast<float>(image->getHeight()));
    if (!initWithData(image->getData(), kCCTexture2DPixelFormat_RGBA8888, image->getWidth(),
                      image->getHeight(), size)) {
        return false;
    }
    // Must follow initWithData, which resets the flag to false.
    m_premultiplied = image->isPremultipliedAlpha();
    return true;
}

void CCTexture2D::setTexParameters(const ccTexParams& params)
{
    // Stored even before there is a texture; initWithData passes them to createTexture.
    m_params = params;
    if (m_created) {
        ccRenderer()->setTexParameters(m_name, m_params);
    }
}

// Changes only the two filters; the wrap modes stay as set.
void CCTexture2D::setAntiAliasTexParameters()
{
    ccTexParams p = m_params;
    p.minFilter = GL_LINEAR;
    p.magFilter = GL_LINEAR;
    setTexParameters(p);
}

void CCTexture2D::setAliasTexParameters()
{
    ccTexParams p = m_params;
    p.minFilter = GL_NEAREST;
    p.magFilter = GL_NEAREST;
    setTexParameters(p);
}

NS_CC_END
