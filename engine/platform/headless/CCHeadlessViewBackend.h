#pragma once
#include <functional>
#include <string>
#include <vector>
#include "platform/CCViewBackend.h"

NS_CC_BEGIN

// A window that exists only in memory: window operations change state, and tests inject the
// events a real window would report.
class CCHeadlessViewBackend : public CCViewBackend {
public:
    CCHeadlessViewBackend(int width, int height);

    bool isOpenGLReady() const override { return true; }
    void setClientSize(int width, int height) override;
    CCSize getClientSize() const override { return m_clientSize; }
    void show() override { m_shown = true; }
    // Null is taken as an empty title, since assigning a null pointer to std::string is undefined.
    void setTitle(const char* utf8) override { m_title = utf8 ? utf8 : ""; }
    bool setIcon(const char* path) override;
    void setBordered(bool bordered) override { m_bordered = bordered; }
    void setResizable(bool resizable) override { m_resizable = resizable; }
    void setPosition(int x, int y) override { m_position = CCPoint(static_cast<float>(x), static_cast<float>(y)); }
    CCPoint getPosition() const override { return m_position; }
    void setMinimumSize(int width, int height) override;
    void maximize() override;
    void minimize() override;
    void restore() override;
    bool isMinimized() const override { return m_minimized; }
    void setFullscreenDesktop(bool on) override;
    CCRect getMonitorRect() const override { return m_monitor; }
    // There is no X window behind this backend, so the id is 0.
    unsigned long getX11WindowId() const override { return 0; }
    // Nothing is presented; counting the calls lets a test see how many frames were finished.
    void swapBuffers() override { ++m_swaps; }
    // There are no pixels to read; the output arguments are left untouched.
    bool captureFrame(std::vector<unsigned char>&, int&, int&) override { return false; }
    void pumpEvents(CCEGLView& view) override;
    // Returns at once whatever the timeout, so a loop on this backend does not sleep here.
    void waitEvents(int) override {}
    void postMessage(long wParam, long lParam) override;
    void postClose() override;
    // Only sets the flag; queued events stay and can still be pumped.
    void close() override { m_closed = true; }

    // Injection: each is delivered at the next pump, through the same handlers as a window's.
    void injectMouseDown(float px, float py);
    void injectMouseMove(float px, float py);
    void injectMouseUp(float px, float py);
    void injectMouseLost();
    void injectKey(const CCKeyEvent& key);
    void injectWindowMessage(int type, long wParam = 0, long lParam = 0);
    // The user resizes the window: new client size, then ResizeFinished and SizeChanged.
    void injectResize(int width, int height);
    // Shares minimize() with the view's own calls, so injecting it into an already minimised
    // window queues nothing.
    void injectMinimize() { minimize(); }
    void injectRestore() { restore(); }
    // Takes effect on the next setFullscreenDesktop(true); a window already covering the monitor
    // is not resized.
    void setMonitorRect(const CCRect& rect) { m_monitor = rect; }
    size_t pendingEvents() const { return m_events.size(); }

    // State, for checks.
    const std::string& title() const { return m_title; }
    const std::string& iconPath() const { return m_icon; }
    bool isShown() const { return m_shown; }
    bool isBordered() const { return m_bordered; }
    bool isResizable() const { return m_resizable; }
    bool isMaximized() const { return m_maximized; }
    bool isFullscreen() const { return m_fullscreen; }
    bool isClosed() const { return m_closed; }
    CCSize minimumSize() const { return m_minimum; }
    unsigned int swapCount() const { return m_swaps; }

private:
    // The closure runs later, so it must hold its data by value, not by reference to the caller's
    // locals.
    void queue(std::function<void(CCEGLView&)> event) { m_events.push_back(std::move(event)); }
    void queueMessage(int type, long wParam = 0, long lParam = 0);

    std::vector<std::function<void(CCEGLView&)>> m_events;
    CCSize m_clientSize;
    CCSize m_minimum;
    CCPoint m_position;
    CCRect m_monitor{0, 0, 1920, 1080};
    std::string m_title;
    std::string m_icon;
    bool m_shown = false;
    bool m_bordered = true;
    bool m_resizable = true;
    bool m_maximized = false;
    bool m_minimized = false;
    bool m_fullscreen = false;
    bool m_closed = false;
    unsigned int m_swaps = 0;
};

NS_CC_END
