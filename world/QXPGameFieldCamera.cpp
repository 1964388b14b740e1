/*
 * Scrolls the level by moving the field node, and keeps the focus point inside a frame fixed on
 * the screen. setScreenModel turns the model's frame into pixels; each update then shifts the node
 * against the game direction, maps that frame into the node's own space and measures how far the
 * focus lies outside it. Blocking and deadly edges use up that overshoot through the current input
 * controller, and the node itself follows whatever is left.
 */
#include "world/QXPGameFieldCamera.h"

#include <algorithm>
#include <cmath>

#include "cocos2d.h"
#include "host/platform/QXAdController.h"
#include "model/flow/QXModelScreen.h"
#include "runtime/QXPGameplayValues.h"
#include "runtime/QXPInputController.h"

USING_NS_CC;

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
// Indices handed to objectFrameEdgeState, clockwise from the top.
enum Edge { kTop = 0, kRight = 1, kBottom = 2, kLeft = 3 };

} // namespace

QXPGameFieldCamera::QXPGameFieldCamera() : m_values(QXPGameplayValues::instance()) {}

QXPGameFieldCamera* QXPGameFieldCamera::create()
{
    auto* camera = new QXPGameFieldCamera();
    if (!camera->init()) {
        delete camera;
        return nullptr;
    }
    camera->autorelease();
    return camera;
}

void QXPGameFieldCamera::setScreenModel(QXModelScreenScene* model)
{
    m_screenModel = model;
    refreshBounds();
}

void QXPGameFieldCamera::refreshBounds()
{
    if (!m_screenModel) {
        return;
    }
    const CCSize win = CCDirector::sharedDirector()->getWinSize();
    const CCRect& frame = m_screenModel->objectFrameRect();
    // The model gives the frame as fractions of the window: x 0.25 in a window 960 wide becomes
    // 240.
    m_screenRect = CCRect(frame.origin.x * win.width, frame.origin.y * win.height, frame.size.width * win.width,
                          frame.size.height * win.height);
    m_frameDelta = CCPointZero;
    m_focus = CCPointZero;
}

void QXPGameFieldCamera::setFocusPoint(const CCPoint& point)
{
    if (point.x == 0.0f && point.y == 0.0f) {
        return;
    }
    m_focus = point;
}

CCPoint QXPGameFieldCamera::clampToRect(const CCPoint& point, const CCRect& rect)
{
    return CCPoint(std::min(std::max(point.x, rect.getMinX()), rect.getMaxX()),
                   std::min(std::max(point.y, rect.getMinY()), rect.getMaxY()));
}

void QXPGameFieldCamera::update(float dt)
{
    const CCPoint old = getPosition();
    const float a = m_values->gameplayAngleDirection() * kDegreesToRadians;
    const CCPoint d = CCPoint::forAngle(-a);
    // The node moves opposite to the game direction, so the level slides past. With dt 1/60 the
    // factors cancel, and a speed of 4 moves it 4 units per update.
    setPosition(old - d * (m_values->gameSpeed() * dt * 60.0f));

    QXAdController* ads = QXAdController::sharedInstance();
    // Without a banner the frame reaches 40 lower; its top edge stays, because the height grows by
    // the same 40.
    const float margin = (ads && ads->isBannerShown()) ? 0.0f : -40.0f;
    const CCPoint p = getPosition();
    const CCPoint o = CCDirector::sharedDirector()->contentOffset();
    const CCRect frame(m_screenRect.origin.x - p.x - o.x, m_screenRect.origin.y - p.y + margin - o.y,
                       m_screenRect.size.width, m_screenRect.size.height - margin);
    // Zero inside the frame. With the right edge at 500 and the focus at 530, m.x is 30.
    CCPoint m = m_focus - clampToRect(m_focus, frame);
    CCPoint push = CCPointZero;

    if (m_screenModel) {
        QXPInputController* controller = QXPInputController::currentInputController();
        // Each edge acts on what the edges before it left of the overshoot.
        auto handle = [&](int edge, bool vertical) {
            const int state = m_screenModel->objectFrameEdgeState(edge);
            if (state == kEdgeBlock) {
                if (vertical) {
                    push.y -= m.y;
                    m.y = 0.0f;
                } else {
                    push.x -= m.x;
                    m.x = 0.0f;
                }
            } else if (state == kEdgeDeadly) {
                if (controller) {
                    controller->killCharacters();
                }
                // Clearing the overshoot also skips the edges still to be tested and the follow
                // below; a push already gathered is still applied.
                m = CCPointZero;
            }
        };
        if (m.y < 0.0f) {
            handle(kBottom, true);
        }
        if (m.x > 0.0f) {
            handle(kRight, false);
        }
        if (m.y > 0.0f) {
            handle(kTop, true);
        }
        if (m.x < 0.0f) {
            handle(kLeft, false);
        }
        if (push.getLength() > 0.0f && controller) {
            controller->moveCharactersBy(push.x, push.y);
        }
    }
    // Factor 1 closes the remaining gap at once, 0.5 closes half of it per update.
    setPosition(getPosition() - m * m_followFactor);
    m_frameDelta = old - getPosition();
}
