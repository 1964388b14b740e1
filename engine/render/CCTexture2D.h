#pragma once
#include "base/CCObject.h"
#include "render/CCRenderer.h"

NS_CC_BEGIN

class CCImage;

// Stock numbering: 7 is a 16-bit format, so solid colours use RGBA8888 by name.
enum CCTexture2DPixelFormat {
    kCCTexture2DPixelFormat_RGBA8888 = 0,
    kCCTexture2DPixelFormat_RGB888 = 1,
    kCCTexture2DPixelFormat_RGB565 = 2,
    kCCTexture2DPixelFormat_A8 = 3,
    kCCTexture2DPixelFormat_I8 = 4,
    kCCTexture2DPixelFormat_AI88 = 5,
    kCCTexture2DPixelFormat_RGBA4444 = 6,
    kCCTexture2DPixelFormat_RGB5A1 = 7,
    kCCTexture2DPixelFormat_Default = kCCTexture2DPixelFormat_RGBA8888,
};

// An image on the device. Filtering is linear and wrapping CLAMP_TO_EDGE by default, so a
// 1x1 texture stretched over a larger rect shows one colour. Headless, the name is 0 and the
// sizes are still those of the image.
class CCTexture2D : public CCObject {
public:
    CCTexture2D() = default;
    ~CCTexture2D() override;

    // Accepts RGBA8888 (r, g, b, a; not premultiplied), RGB888 and A8 pixels of w x h.
    bool initWithData(const void* data, CCTexture2DPixelFormat format, unsigned int pixelsWide,
                      unsigned int pixelsHigh, const CCSize& contentSize);
    bool initWithImage(CCImage* image);

    GLuint getName() const { return m_name; }
    unsigned int getPixelsWide() const { return m_pixelsWide; }
    unsigned int getPixelsHigh() const { return m_pixelsHigh; }
    CCSize getContentSize() const { return m_contentSize; }
    CCSize getContentSizeInPixels() const { return m_contentSize; }
    float getMaxS() const { return m_maxS; }
    float getMaxT() const { return m_maxT; }
    bool hasPremultipliedAlpha() const { return m_premultiplied; }
    CCTexture2DPixelFormat getPixelFormat() const { return m_format; }
    const ccTexParams& getTexParams() const { return m_params; }

    void setTexParameters(const ccTexParams& params);
    void setAntiAliasTexParameters();
    void setAliasTexParameters();

private:
    GLuint m_name = 0;
    bool m_created = false;
    unsigned int m_pixelsWide = 0;
    unsigned int m_pixelsHigh = 0;
    CCSize m_contentSize;
    float m_maxS = 1.0f;
    float m_maxT = 1.0f;
    bool m_premultiplied = false;
    CCTexture2DPixelFormat m_format = kCCTexture2DPixelFormat_RGBA8888;
    ccTexParams m_params = {GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE};
};

NS_CC_END
