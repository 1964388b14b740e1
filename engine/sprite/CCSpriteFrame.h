#pragma once
#include "base/CCGeometry.h"
#include "base/CCObject.h"

NS_CC_BEGIN

class CCTexture2D;

// A region of a texture: the rect in texture pixels, whether it is stored turned 90 degrees,
// the offset of the trimmed region from the centre of the original, and the untrimmed size.
class CCSpriteFrame : public CCObject {
public:
    ~CCSpriteFrame() override;
    static CCSpriteFrame* createWithTexture(CCTexture2D* texture, const CCRect& rect);
    static CCSpriteFrame* createWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated,
                                            const CCPoint& offset, const CCSize& originalSize);
    bool initWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated,
                         const CCPoint& offset, const CCSize& originalSize);

    CCTexture2D* getTexture() const { return m_pTexture; }
    void setTexture(CCTexture2D* texture);
    const CCRect& getRect() const { return m_obRect; }
    void setRect(const CCRect& rect) { m_obRect = rect; }
    const CCRect& getRectInPixels() const { return m_obRect; }
    bool isRotated() const { return m_bRotated; }
    void setRotated(bool rotated) { m_bRotated = rotated; }
    const CCPoint& getOffset() const { return m_obOffset; }
    void setOffset(const CCPoint& offset) { m_obOffset = offset; }
    const CCSize& getOriginalSize() const { return m_obOriginalSize; }
    void setOriginalSize(const CCSize& size) { m_obOriginalSize = size; }

private:
    CCTexture2D* m_pTexture = nullptr;
    CCRect m_obRect;
    bool m_bRotated = false;
    CCPoint m_obOffset;
    CCSize m_obOriginalSize;
};

NS_CC_END
