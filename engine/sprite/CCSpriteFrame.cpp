/*
 * Builds sprite frames and manages the one counted reference each holds to its texture: both
 * factories end in initWithTexture, which takes the reference through setTexture, and the
 * destructor gives it back.
 */
#include "sprite/CCSpriteFrame.h"

#include "render/CCTexture2D.h"

NS_CC_BEGIN

CCSpriteFrame::~CCSpriteFrame()
{
    CC_SAFE_RELEASE(m_pTexture);
}

CCSpriteFrame* CCSpriteFrame::createWithTexture(CCTexture2D* texture, const CCRect& rect)
{
    return createWithTexture(texture, rect, false, CCPointZero, rect.size);
}

CCSpriteFrame* CCSpriteFrame::createWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated,
                                                const CCPoint& offset, const CCSize& originalSize)
{
    CCSpriteFrame* frame = new CCSpriteFrame();
    frame->initWithTexture(texture, rect, rotated, offset, originalSize);
    frame->autorelease();
    return frame;
}

bool CCSpriteFrame::initWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated,
                                    const CCPoint& offset, const CCSize& originalSize)
{
    setTexture(texture);
    m_obRect = rect;
    m_bRotated = rotated;
    m_obOffset = offset;
    m_obOriginalSize = originalSize;
    return true;
}

void CCSpriteFrame::setTexture(CCTexture2D* texture)
{
    // Retaining comes first because the new texture may be the one already held: if this frame
    // were its last owner, releasing first would destroy it before it is stored again.
    CC_SAFE_RETAIN(texture);
    CC_SAFE_RELEASE(m_pTexture);
    m_pTexture = texture;
}

NS_CC_END
