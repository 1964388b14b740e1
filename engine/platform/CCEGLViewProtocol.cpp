/*
 * Maps the frame onto a design resolution, giving the scales and the centred viewport that
 * pixelToView inverts for input. Until a design resolution is accepted, the design follows each
 * frame size at scale 1. After that a new frame size is only stored: scales and viewport stay as
 * they were until setDesignResolutionSize is called again.
 */
#include "platform/CCEGLViewProtocol.h"

#include <algorithm>
#include <cmath>
#include <cstring>

NS_CC_BEGIN

void CCEGLViewProtocol::setFrameSize(float width, float height)
{
    if (!(width > 0.0f) || !(height > 0.0f)) {
        return;
    }
    m_frameSize = CCSize(width, height);
    if (m_policy == kResolutionUnKnown) {
        // Until a design resolution exists the design is the frame.
        m_designResolutionSize = m_frameSize;
        m_viewPortRect = CCRect(0, 0, width, height);
        m_scaleX = m_scaleY = 1.0f;
        onDesignChanged();
    }
}

void CCEGLViewProtocol::setDesignResolutionSize(float width, float height, ResolutionPolicy policy)
{
    if (!(width > 0.0f) || !(height > 0.0f) || policy == kResolutionUnKnown) {
        return;
    }
    if (!(m_frameSize.width > 0.0f) || !(m_frameSize.height > 0.0f)) {
        return;
    }
    m_requestedDesignSize = CCSize(width, height);
    m_policy = policy;
    float sx = m_frameSize.width / width;
    float sy = m_frameSize.height / height;
    CCSize design(width, height);
    switch (policy) {
    case kResolutionNoBorder:
        // The larger scale fills the frame and lets the design overhang. A 480 x 320 design in an
        // 800 x 600 frame takes max(1.667, 1.875), so the viewport is 900 x 600 and starts at x =
        // -50.
        sx = sy = std::max(sx, sy);
        break;
    case kResolutionShowAll:
        sx = sy = std::min(sx, sy);
        break;
    case kResolutionFixedHeight:
        sx = sy;
        // Rounding up keeps the frame covered: 800 / 1.875 = 426.67 becomes 427, so the viewport
        // is 800.625 wide and overhangs slightly.
        design.width = std::ceil(m_frameSize.width / sx);
        break;
    case kResolutionFixedWidth:
        sy = sx;
        design.height = std::ceil(m_frameSize.height / sy);
        break;
    case kResolutionExactFit:
    default:
        break;
    }
    const float vpW = design.width * sx;
    const float vpH = design.height * sy;
    m_viewPortRect = CCRect((m_frameSize.width - vpW) / 2.0f, (m_frameSize.height - vpH) / 2.0f, vpW, vpH);
    m_scaleX = sx;
    m_scaleY = sy;
    m_designResolutionSize = design;
    onDesignChanged();
}

CCSize CCEGLViewProtocol::getVisibleSize() const
{
    // Only here can much of the design lie outside the frame: 800 / 1.875 shows 426.67 of 480
    // units, and getVisibleOrigin then gives x = 26.67.
    if (m_policy == kResolutionNoBorder) {
        return CCSize(m_frameSize.width / m_scaleX, m_frameSize.height / m_scaleY);
    }
    return m_designResolutionSize;
}

CCPoint CCEGLViewProtocol::getVisibleOrigin() const
{
    if (m_policy == kResolutionNoBorder) {
        const CCSize visible = getVisibleSize();
        return CCPoint((m_designResolutionSize.width - visible.width) / 2.0f,
                       (m_designResolutionSize.height - visible.height) / 2.0f);
    }
    return CCPointZero;
}

void CCEGLViewProtocol::setViewName(const char* utf8)
{
    // A null name counts as empty. strncpy writes no terminator when the name fills its limit, so
    // the next line sets one.
    std::strncpy(m_viewName, utf8 ? utf8 : "", sizeof m_viewName - 1);
    m_viewName[sizeof m_viewName - 1] = '\0';
    onViewNameChanged();
}

CCPoint CCEGLViewProtocol::pixelToView(const CCPoint& pixel) const
{
    // The viewport is measured from the bottom but pixels count down from the top, so the margin
    // above it is worked out first.
    const float top = m_frameSize.height - (m_viewPortRect.origin.y + m_viewPortRect.size.height);
    return CCPoint((pixel.x - m_viewPortRect.origin.x) / m_scaleX, (pixel.y - top) / m_scaleY);
}

bool CCEGLViewProtocol::pixelInViewport(const CCPoint& pixel) const
{
    const float top = m_frameSize.height - (m_viewPortRect.origin.y + m_viewPortRect.size.height);
    return pixel.x >= m_viewPortRect.origin.x && pixel.x <= m_viewPortRect.getMaxX() && pixel.y >= top &&
           pixel.y <= top + m_viewPortRect.size.height;
}

NS_CC_END
