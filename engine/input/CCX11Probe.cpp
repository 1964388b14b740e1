/*
 * Asks the X server for a window's map state and input focus over a short-lived connection.
 * XSetErrorHandler acts on the whole process, so the probe's handler is installed just for the
 * queries and reports back through g_probeFailed, which turns a stale id into Unknown.
 */
#include "input/CCX11Probe.h"

#include <X11/Xlib.h>

NS_CC_BEGIN

namespace {

// A bad window id is reported through the error handler, whose default ends the process.
bool g_probeFailed = false;
int probeErrorHandler(Display*, XErrorEvent*)
{
    g_probeFailed = true;
    return 0;
}

} // namespace

CCX11WindowState ccProbeX11Window(unsigned long window, bool* focused)
{
    if (focused) {
        *focused = false;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return CCX11WindowState::NoDisplay;
    }
    g_probeFailed = false;
    XErrorHandler previous = XSetErrorHandler(probeErrorHandler);
    XWindowAttributes attributes{};
    const Status status = XGetWindowAttributes(display, window, &attributes);
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    // Brings in outstanding errors while probeErrorHandler is still installed; one arriving later
    // would reach the previous handler.
    XSync(display, False);
    XSetErrorHandler(previous);
    if (focused) {
        *focused = focus == window;
    }
    XCloseDisplay(display);
    if (!status || g_probeFailed) {
        return CCX11WindowState::Unknown;
    }
    return attributes.map_state == IsViewable ? CCX11WindowState::Mapped : CCX11WindowState::Unmapped;
}

NS_CC_END
