#pragma once
#include <functional>
#include <OISKeyboard.h>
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

// A key of the window system, already in OIS key codes (the backend maps its own numbering).
struct CCKeyEvent {
    OIS::KeyCode key = OIS::KC_UNASSIGNED;
    // The character the key types on its own (printable ASCII), or 0.
    unsigned int text = 0;
    bool down = false;
    bool repeat = false;
};

// Where the view hands the window's keys and focus changes: set by whoever starts the input
// bridge (CCOISBridge::start). Not owned by the view.
class CCKeyHook {
public:
    // Every key the window reports, repeats included.
    virtual void windowKey(const CCKeyEvent& key) = 0;
    virtual void windowFocusChanged(bool focused) = 0;
    // The window is about to close or the view to go: let go of the window and of the view.
    virtual void windowClosing() = 0;

protected:
    ~CCKeyHook() = default;
};

NS_CC_END
