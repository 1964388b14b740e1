#pragma once
#include "base/CCGeometry.h"
#include "base/CCObject.h"

NS_CC_BEGIN

class CCEvent : public CCObject {};

// One finger (the left mouse button is touch 0). View coordinates are design-scaled with y
// down; `getLocation` is in design coordinates with y up.
class CCTouch : public CCObject {
public:
    CCPoint getLocationInView() const { return m_point; }
    CCPoint getPreviousLocationInView() const { return m_prevPoint; }
    CCPoint getStartLocationInView() const { return m_startPoint; }
    CCPoint getLocation() const;
    CCPoint getPreviousLocation() const;
    CCPoint getStartLocation() const;
    CCPoint getDelta() const;
    int getID() const { return m_nId; }

    // The first call also sets the start point.
    void setTouchInfo(int id, float x, float y);

private:
    int m_nId = 0;
    bool m_startPointCaptured = false;
    CCPoint m_startPoint;
    CCPoint m_point;
    CCPoint m_prevPoint;
};

NS_CC_END
