#pragma once
#include "base/CCGeometry.h"
#include "base/ccTypes.h"

NS_CC_BEGIN

// Frame size, design resolution and the policy that maps one onto the other.
// With sx = frameW/designW and sy = frameH/designH: NoBorder scales by max, ShowAll by min,
// ExactFit by (sx, sy), FixedHeight by sy with designW = ceil(frameW/sy), FixedWidth by sx with
// designH = ceil(frameH/sx). The viewport is design x scale, centred in the frame.
class CCEGLViewProtocol {
public:
    virtual ~CCEGLViewProtocol() = default;

    virtual const CCSize& getFrameSize() const { return m_frameSize; }
    // Non-positive sizes are ignored.
    virtual void setFrameSize(float width, float height);
    // Recomputes everything from the current frame. A frame with a zero side keeps the last
    // state.
    virtual void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The design size after the policy's adjustment.
    const CCSize& getDesignResolutionSize() const { return m_designResolutionSize; }
    ResolutionPolicy resolutionPolicy() const { return m_policy; }
    CCSize getVisibleSize() const;
    CCPoint getVisibleOrigin() const;
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    // In frame pixels, origin bottom-left.
    const CCRect& getViewPortRect() const { return m_viewPortRect; }
    void setFrameZoomFactor(float zoom) { m_zoomFactor = zoom; }
    float getFrameZoomFactor() const { return m_zoomFactor; }
    void setViewName(const char* utf8);
    const char* getViewName() const { return m_viewName; }

    // Frame pixel (y down) to design-scaled view coordinates (y down).
    CCPoint pixelToView(const CCPoint& pixel) const;
    // The pixel lies inside the viewport.
    bool pixelInViewport(const CCPoint& pixel) const;

protected:
    virtual void onViewNameChanged() {}
    // Called after the design state changed (the director refits its projection).
    virtual void onDesignChanged() {}

    CCSize m_frameSize;
    CCSize m_designResolutionSize;
    CCSize m_requestedDesignSize;
    CCRect m_viewPortRect;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    float m_zoomFactor = 1.0f;
    ResolutionPolicy m_policy = kResolutionUnKnown;
    char m_viewName[256] = {0};
};

NS_CC_END
