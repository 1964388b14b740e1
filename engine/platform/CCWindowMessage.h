#pragma once
#include <functional>
#include "base/CCPlatformMacros.h"

NS_CC_BEGIN

// Window events as the loop delivers them: first to the engine, then to the installed hook.
struct QXWindowMessage {
    enum Type {
        User,           // posted with postMessage(wParam, lParam)
        SizeRestored,   // restored from minimised or maximised
        SizeMaximized,
        SizeMinimized,
        ResizeFinished, // the user or window manager resized the window
        SizeChanged,    // the client size changed for any reason
        FocusGained,
        FocusLost,
        Close,          // close box or postClose
    };
    Type type = User;
    long wParam = 0;
    long lParam = 0;
};

// `handled` is kept for the shape of a window procedure; the engine ignores it.
using QXWindowHook = std::function<void(const QXWindowMessage&, bool* handled)>;

// Keys from the window system, as USB HID usage ids (the numbering of SDL_Scancode).
struct CCKeyEvent {
    int scancode = 0;
    bool down = false;
    bool repeat = false;
    bool shift = false;
};
using CCKeyHook = std::function<void(const CCKeyEvent&)>;

constexpr int kCCScancodeF1 = 58;
constexpr int kCCScancodeF2 = 59;

NS_CC_END
