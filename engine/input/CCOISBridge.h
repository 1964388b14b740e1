#pragma once
#include <functional>
#include <set>
#include <string>
#include <OIS.h>
#include "base/CCPlatformMacros.h"
#include "input/CCKeypadDispatcher.h"
#include "platform/CCWindowMessage.h"

NS_CC_BEGIN

class CCEGLView;

// What whoever starts the bridge hands it. Nothing is owned; each must outlive the bridge's use
// (until `shutdown`, `purgeSharedBridge` or the next start).
struct CCInputListeners {
    // Every key press and release, in OIS key codes, paired: autorepeat dropped, a release only
    // for a held key.
    OIS::KeyListener* keys = nullptr;
    // The gamepad, renumbered (below).
    OIS::JoyStickListener* pad = nullptr;
    // The keypad shortcut: Shift+F1 gives kTypeBackClicked, Shift+F2 kTypeMenuClicked, once
    // per press (usually the director's keypad dispatcher). No other key makes a keypad code.
    std::function<void(ccKeypadMSGType)> keypad;
};

// The one route of the window's keys and gamepad: the OIS keyboard, or the view's key events
// when OIS has no keyboard, go through one key stage (held-key tracking and the Shift+F1/F2
// rule) to the key listener and the keypad shortcut.
//
// Keyboard: OIS's X11 keyboard only delivers presses reliably with its keyboard grab on (its
// autorepeat filter drops presses otherwise), so the bridge holds the OIS keyboard, and with it
// the grab, only while the window has the input focus: it is created on focus gain and dropped
// on focus loss, which releases the grab at once. Other windows get their keys as soon as they
// take the focus. Keys still held when the focus goes are reported released. While the OIS
// keyboard holds the grab the window sees no keys; the view's key events count only while OIS
// has no keyboard, so no key arrives twice.
//
// Gamepad: evdev order is turned into the order the listener expects: axes 0 and 1 swapped,
// buttons passed through, and the first hat's directions as presses and releases of buttons
// 12 (up), 13 (right), 14 (down) and 15 (left).
class CCOISBridge : public CCKeyHook {
public:
    static CCOISBridge* sharedBridge();
    // Drops every OIS object and forgets the view, the listeners and the keypad shortcut
    // (tests, exit). A view that still has the bridge as its hook stays harmless.
    static void purgeSharedBridge();

    // The process entry's start: takes the listeners and the keypad shortcut, becomes the
    // view's key hook (keys, focus, closing) and opens OIS on the view's window. False, logged,
    // when OIS cannot work: the view's key events are used instead. Devices are polled by
    // `capture`, once per frame, by whoever started the bridge.
    bool start(CCEGLView* view, const CCInputListeners& listeners);

    // The parts of that start, for tests and tools.
    void setListeners(OIS::KeyListener* keys, OIS::JoyStickListener* pad);
    void setKeypadShortcut(std::function<void(ccKeypadMSGType)> keypad);
    // Creates the OIS objects for the mapped X11 window `window` (the keyboard at once when it
    // has the focus). False, logged, when OIS cannot work.
    bool start(unsigned long window);

    // Polls the devices; listener callbacks run inside. Main thread, once per frame.
    void capture();
    void shutdown();

    // The view's key hook.
    void windowKey(const CCKeyEvent& key) override;
    void windowFocusChanged(bool focused) override;
    void windowClosing() override;

    bool usesOIS() const { return m_oisWorks; }
    bool hasKeyboard() const { return m_keyboard != nullptr; }
    bool hasJoystick() const { return m_joystick != nullptr; }
    // The name of a key for log lines ("Return"): OIS's while it has a keyboard, else the
    // window system's; "" when unknown.
    std::string keyName(OIS::KeyCode key) const;

    // The gamepad remapping stage, fed by the OIS joystick; tests feed it directly.
    OIS::JoyStickListener* gamepadInput();
    // The key stage both key sources feed; tests feed it directly.
    OIS::KeyListener* keyInput();

    ~CCOISBridge();

private:
    class KeyStage;
    class PadStage;
    CCOISBridge();
    bool openKeyboard();
    void closeKeyboard();
    void closePad();
    void fallBack(const char* why);
    void detachView();

    KeyStage* m_keyStage;
    PadStage* m_padStage;
    CCEGLView* m_view = nullptr;
    OIS::ParamList m_params;
    OIS::InputManager* m_keySystem = nullptr;
    OIS::InputManager* m_padSystem = nullptr;
    OIS::Keyboard* m_keyboard = nullptr;
    OIS::JoyStick* m_joystick = nullptr;
    bool m_oisWorks = false;
    bool m_started = false;
};

NS_CC_END
