/*
 * Stores a touch's points as given, with y down, and flips y against the window height on reading:
 * at height 320, view y 100 becomes 220.
 */
#include "input/CCTouch.h"

#include "base/CCEngineServices.h"

NS_CC_BEGIN

namespace {
CCPoint toDesign(const CCPoint& view)
{
    return CCPoint(view.x, ccEngineServices()->getWinSize().height - view.y);
}
}

CCPoint CCTouch::getLocation() const { return toDesign(m_point); }
CCPoint CCTouch::getPreviousLocation() const { return toDesign(m_prevPoint); }
CCPoint CCTouch::getStartLocation() const { return toDesign(m_startPoint); }
CCPoint CCTouch::getDelta() const { return getLocation() - getPreviousLocation(); }

void CCTouch::setTouchInfo(int id, float x, float y)
{
    m_nId = id;
    m_prevPoint = m_point;
    m_point = CCPoint(x, y);
    // On the first call the previous point equals the current one, so the delta starts at zero.
    if (!m_startPointCaptured) {
        m_startPoint = m_point;
        m_prevPoint = m_point;
        m_startPointCaptured = true;
    }
}

NS_CC_END
