/*
 * Simulates a window without opening one. Window operations update the stored state at once, while
 * the messages they cause are queued as closures; injected input goes into the same queue.
 * pumpEvents then runs the closures in the order they were queued, calling the view's handlers.
 * State can therefore be ahead of the view: after minimize(), isMinimized() is true although the
 * view hears of it only at the next pump.
 */
#include "platform/headless/CCHeadlessViewBackend.h"

#include <vector>
#include "platform/CCEGLView.h"
#include "platform/CCIcoReader.h"

NS_CC_BEGIN

CCHeadlessViewBackend::CCHeadlessViewBackend(int width, int height)
    : m_clientSize(static_cast<float>(width), static_cast<float>(height))
{
}

void CCHeadlessViewBackend::setClientSize(int width, int height)
{
    // A zero or negative size is ignored: no state changes and no message is queued.
    if (width <= 0 || height <= 0) {
        return;
    }
    // Each axis is raised to the minimum on its own: with a minimum of 640 by 480, a request for
    // 800 by 300 gives 800 by 480.
    if (width < m_minimum.width) {
        width = static_cast<int>(m_minimum.width);
    }
    if (height < m_minimum.height) {
        height = static_cast<int>(m_minimum.height);
    }
    m_clientSize = CCSize(static_cast<float>(width), static_cast<float>(height));
    queueMessage(QXWindowMessage::SizeChanged);
}

// Decoded as the window would, so a bad icon fails here too.
bool CCHeadlessViewBackend::setIcon(const char* path)
{
    std::vector<unsigned char> rgba;
    int width = 0, height = 0;
    if (!ccLoadIcoFile(path, 32, rgba, width, height)) {
        return false;
    }
    // Stored only after a successful decode, so a failed call keeps the previous icon path.
    m_icon = path;
    return true;
}

// Checked by later setClientSize calls; the present size is not adjusted here.
void CCHeadlessViewBackend::setMinimumSize(int width, int height)
{
    m_minimum = CCSize(static_cast<float>(width), static_cast<float>(height));
}

void CCHeadlessViewBackend::maximize()
{
    m_minimized = false;
    m_maximized = true;
    queueMessage(QXWindowMessage::SizeMaximized);
}

void CCHeadlessViewBackend::minimize()
{
    // A repeated call queues nothing, so one minimise gives one message.
    if (m_minimized) {
        return;
    }
    m_minimized = true;
    queueMessage(QXWindowMessage::SizeMinimized);
}

void CCHeadlessViewBackend::restore()
{
    // Both flags are cleared in one go: a window maximised and then minimised goes straight back
    // to normal size with a single SizeRestored.
    if (!m_minimized && !m_maximized) {
        return;
    }
    m_minimized = false;
    m_maximized = false;
    queueMessage(QXWindowMessage::SizeRestored);
}

void CCHeadlessViewBackend::setFullscreenDesktop(bool on)
{
    m_fullscreen = on;
    if (on) {
        m_bordered = false;
        m_position = m_monitor.origin;
        // Going through setClientSize applies the minimum and queues SizeChanged.
        setClientSize(static_cast<int>(m_monitor.size.width), static_cast<int>(m_monitor.size.height));
    }
}

void CCHeadlessViewBackend::pumpEvents(CCEGLView& view)
{
    std::vector<std::function<void(CCEGLView&)>> events;
    // The batch is taken out before any handler runs. Handlers may queue more events, which would
    // invalidate the loop's iterators if they went into the same vector; they wait for the next
    // pump instead.
    events.swap(m_events);
    for (auto& e : events) {
        e(view);
    }
}

void CCHeadlessViewBackend::queueMessage(int type, long wParam, long lParam)
{
    QXWindowMessage m;
    m.type = static_cast<QXWindowMessage::Type>(type);
    m.wParam = wParam;
    m.lParam = lParam;
    queue([m](CCEGLView& v) { v.handleWindowMessage(m); });
}

void CCHeadlessViewBackend::postMessage(long wParam, long lParam)
{
    queueMessage(QXWindowMessage::User, wParam, lParam);
}

void CCHeadlessViewBackend::postClose()
{
    queue([](CCEGLView& v) { v.handleQuit(); });
}

void CCHeadlessViewBackend::injectMouseDown(float px, float py)
{
    queue([px, py](CCEGLView& v) { v.handleMouseDown(px, py); });
}

void CCHeadlessViewBackend::injectMouseMove(float px, float py)
{
    queue([px, py](CCEGLView& v) { v.handleMouseMove(px, py); });
}

void CCHeadlessViewBackend::injectMouseUp(float px, float py)
{
    queue([px, py](CCEGLView& v) { v.handleMouseUp(px, py); });
}

void CCHeadlessViewBackend::injectMouseLost()
{
    queue([](CCEGLView& v) { v.handleMouseLost(); });
}

void CCHeadlessViewBackend::injectKey(const CCKeyEvent& key)
{
    queue([key](CCEGLView& v) { v.handleKey(key); });
}

void CCHeadlessViewBackend::injectWindowMessage(int type, long wParam, long lParam)
{
    queueMessage(type, wParam, lParam);
}

void CCHeadlessViewBackend::injectResize(int width, int height)
{
    if (width <= 0 || height <= 0) {
        return;
    }
    // The size is set directly, without the minimum, and is visible before either message is
    // delivered.
    m_clientSize = CCSize(static_cast<float>(width), static_cast<float>(height));
    queueMessage(QXWindowMessage::ResizeFinished);
    queueMessage(QXWindowMessage::SizeChanged);
}

NS_CC_END
