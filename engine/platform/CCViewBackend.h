#pragma once
#include <string>
#include <vector>
#include "base/CCGeometry.h"
#include "platform/CCWindowMessage.h"

NS_CC_BEGIN

class CCEGLView;

// What a window system provides to the view. The view keeps the design-resolution state and
// calls the backend for everything that touches a real window. Sizes are client pixels.
class CCViewBackend {
public:
    virtual ~CCViewBackend() = default;

    // False when there is no window or no GL context; the view then reports not ready.
    virtual bool isOpenGLReady() const = 0;
    // Sets the client size without moving the window.
    virtual void setClientSize(int width, int height) = 0;
    virtual CCSize getClientSize() const = 0;
    virtual void show() = 0;
    virtual void setTitle(const char* utf8) = 0;
    // Reads "icon.ico"-style files; false, logged, on failure.
    virtual bool setIcon(const char* path) = 0;
    virtual void setBordered(bool bordered) = 0;
    virtual void setResizable(bool resizable) = 0;
    // Client-area position on the desktop.
    virtual void setPosition(int x, int y) = 0;
    virtual CCPoint getPosition() const = 0;
    virtual void setMinimumSize(int width, int height) = 0;
    virtual void maximize() = 0;
    virtual void minimize() = 0;
    virtual void restore() = 0;
    virtual bool isMinimized() const = 0;
    // A borderless window covering its monitor, or back to a normal window.
    virtual void setFullscreenDesktop(bool on) = 0;
    // The full bounds of the window's display (left, top, width, height).
    virtual CCRect getMonitorRect() const = 0;
    virtual unsigned long getX11WindowId() const = 0;
    virtual void swapBuffers() = 0;
    // The back buffer as RGBA rows, top row first. False without a context.
    virtual bool captureFrame(std::vector<unsigned char>& rgba, int& width, int& height) = 0;

    // Delivers every pending event to the view's handlers (CCEGLView::handle...). Events
    // posted while pumping arrive at the next pump.
    virtual void pumpEvents(CCEGLView& view) = 0;
    // Sleeps until an event arrives or `timeoutMs` passes.
    virtual void waitEvents(int timeoutMs) = 0;
    // Queued for the next pump, on the main thread.
    virtual void postMessage(long wParam, long lParam) = 0;
    virtual void postClose() = 0;
    virtual void close() = 0;
    // The window system's name of a key, "" when it has none.
    virtual std::string keyName(OIS::KeyCode) const { return std::string(); }
};

// Creates the platform window backend (hidden, with a GL context), or null when there is no
// display. Owned by the caller.
CCViewBackend* ccCreatePlatformViewBackend();

NS_CC_END
