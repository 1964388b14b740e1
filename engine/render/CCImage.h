#pragma once
#include <vector>
#include "base/CCObject.h"

NS_CC_BEGIN

// A decoded image: RGBA8888 rows, top row first.
class CCImage : public CCObject {
public:
    // PNG files. False, with a log line, when the file is missing or cannot be decoded.
    bool initWithImageFile(const char* path, bool premultiply = true);
    bool initWithImageData(const unsigned char* data, size_t size, const char* origin, bool premultiply = true);
    // Adopts w*h RGBA pixels as they are.
    bool initWithRawData(const unsigned char* rgba, int width, int height, bool premultiplied);

    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    const unsigned char* getData() const { return m_pixels.empty() ? nullptr : m_pixels.data(); }
    bool isPremultipliedAlpha() const { return m_premultiplied; }
    bool hasAlpha() const { return m_hasAlpha; }

private:
    std::vector<unsigned char> m_pixels;
    int m_width = 0;
    int m_height = 0;
    bool m_premultiplied = false;
    bool m_hasAlpha = true;
};

NS_CC_END
