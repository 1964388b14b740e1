/*
 * Sizes and places the window for its two modes and keeps the view's frame and design resolution
 * in step with it. Messages enter through `handleMessage`: a mode request goes to
 * `setFullscreenMode` and a finished resize to `refit`. Both set the frame first and the design
 * resolution after it, so the picture is fitted to the new size.
 */
#include "app/QXPWindowMode.h"

#include "base/DebugLog.h"
#include "host/store/QXPSettingsController.h"
#include "platform/CCEGLView.h"

USING_NS_CC;

QXPWindowMode::QXPWindowMode(CCEGLView* view, const CCSize& designSize) : m_view(view), m_designSize(designSize)
{
    const CCSize minimum = minimumClientSize(designSize);
    m_view->setMinimumSize(static_cast<int>(minimum.width), static_cast<int>(minimum.height));
}

CCSize QXPWindowMode::minimumClientSize(const CCSize& designSize)
{
    // The casts drop the fraction: 1136 x 640 gives a minimum of 113 x 64.
    return CCSize(static_cast<float>(static_cast<int>(designSize.width / 10.0f)),
                  static_cast<float>(static_cast<int>(designSize.height / 10.0f)));
}

void QXPWindowMode::setFullscreenMode(bool fullscreen, bool force)
{
    if (!force && fullscreen == m_fullscreen) {
        return;
    }
    m_fullscreen = fullscreen;
    // The monitor's origin need not be zero on a desktop with several monitors, so it is added to
    // both positions.
    const CCRect monitor = m_view->getMonitorRect();
    const int left = static_cast<int>(monitor.origin.x);
    const int top = static_cast<int>(monitor.origin.y);
    const int W = static_cast<int>(monitor.size.width);
    const int H = static_cast<int>(monitor.size.height);
    int w = W;
    int h = H;
    int x = left;
    int y = top;
    if (fullscreen) {
        m_view->setFullscreenDesktop(true);
    } else {
        // On a 1920 x 1080 monitor at the origin this gives 1152 x 648 at (384, 216); with the
        // monitor's left edge at 1920, x becomes 2304.
        w = static_cast<int>(W * 0.6);
        h = static_cast<int>(H * 0.6);
        x = left + W / 2 - w / 2;
        y = top + H / 2 - h / 2;
        m_view->setFullscreenDesktop(false);
        m_view->setBordered(true);
        m_view->setResizable(true);
    }
    m_view->setFrameSize(static_cast<float>(w), static_cast<float>(h));
    m_view->setPosition(x, y);
    m_view->setFrameZoomFactor(1.0f);
    m_view->show();
    if (!force) {
        applyDesignResolution();
    }
    debugLog("[QXPWindowMode] %s %dx%d at (%d, %d)", fullscreen ? "fullscreen" : "windowed", w, h, x, y);
}

void QXPWindowMode::applyDesignResolution()
{
    const ResolutionPolicy policy = m_view->resolutionPolicy();
    // Until a policy has been chosen there is nothing to apply again.
    if (policy != kResolutionUnKnown) {
        m_view->setDesignResolutionSize(m_designSize.width, m_designSize.height, policy);
    }
}

void QXPWindowMode::refit()
{
    const CCSize client = m_view->getClientSize();
    // Written as a negated test so that a NaN side is refused along with zero and negative ones.
    if (!(client.width > 0.0f) || !(client.height > 0.0f)) {
        return;
    }
    // A message reporting the size the frame already has causes no new fit.
    if (client.width == m_view->getFrameSize().width && client.height == m_view->getFrameSize().height) {
        return;
    }
    m_view->setFrameSize(client.width, client.height);
    m_view->setFrameZoomFactor(1.0f);
    applyDesignResolution();
}

void QXPWindowMode::handleMessage(const QXWindowMessage& message, bool* handled)
{
    switch (message.type) {
    case QXWindowMessage::User:
        QXPSettingsController::sharedInstance()->save();
        setFullscreenMode(message.wParam != 0, false);
        break;
    case QXWindowMessage::ResizeFinished:
    case QXWindowMessage::SizeMaximized:
    case QXWindowMessage::SizeRestored:
        refit();
        // The caller may pass null. The flag is set even when `refit` changed nothing, and a mode
        // request leaves it as it was.
        if (handled) {
            *handled = true;
        }
        break;
    default:
        break;
    }
}
