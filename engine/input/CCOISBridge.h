#pragma once
#include <set>
#include <string>
#include <OIS.h>
#include "base/CCPlatformMacros.h"

NS_CC_BEGIN

// Hands the OIS 1.3 key and gamepad events of the window to one key listener and one gamepad
// listener (neither owned; both must outlive the bridge's use).
//
// Keyboard: OIS's X11 keyboard only delivers presses reliably with its keyboard grab on (its
// autorepeat filter drops presses otherwise), so the bridge holds the OIS keyboard, and with it
// the grab, only while the window has the input focus: it is created on focus gain and dropped
// on focus loss, which releases the grab at once. Other windows get their keys as soon as they
// take the focus. Keys still held when the focus goes are reported released.
//
// Without OIS (no display, no window, OIS errors) the window system's key events are mapped to
// OIS key codes and delivered to the same listener, autorepeat dropped. While OIS works those
// events are ignored, so no key arrives twice.
//
// The keyboard grab hides keys from the window, so the view's shortcuts (Shift+F1, Shift+F2)
// are passed on to it from OIS while OIS works.
//
// Gamepad: evdev order is turned into the order the listener expects: axes 0 and 1 swapped,
// buttons passed through, and the first hat's directions as presses and releases of buttons
// 12 (up), 13 (right), 14 (down) and 15 (left).
class CCOISBridge {
public:
    static CCOISBridge* sharedBridge();
    // Drops every OIS object and forgets the listeners (tests, exit).
    static void purgeSharedBridge();

    void setListeners(OIS::KeyListener* keys, OIS::JoyStickListener* pad);

    // Creates the OIS objects for the mapped X11 window `window` (the keyboard at once when it
    // has the focus). False, logged, when OIS cannot work: the fallback is used.
    bool start(unsigned long window);
    // Polls the devices; listener callbacks run inside. Main thread, once per frame.
    void capture();
    void windowFocusChanged(bool focused);
    // A key of the window system (USB HID usage id, as SDL scancodes); used only while OIS
    // is not working.
    void windowKey(int scancode, bool down, bool repeat);
    void shutdown();

    bool usesOIS() const { return m_oisWorks; }
    bool hasKeyboard() const { return m_keyboard != nullptr; }
    bool hasJoystick() const { return m_joystick != nullptr; }
    // The name of a key for log lines ("Return"), "" when unknown.
    std::string keyName(OIS::KeyCode key) const;

    // The gamepad remapping stage, fed by the OIS joystick; tests feed it directly.
    OIS::JoyStickListener* gamepadInput();
    // The key stage the OIS keyboard feeds (held-key tracking); tests feed it directly.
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

    KeyStage* m_keyStage;
    PadStage* m_padStage;
    OIS::ParamList m_params;
    OIS::InputManager* m_keySystem = nullptr;
    OIS::InputManager* m_padSystem = nullptr;
    OIS::Keyboard* m_keyboard = nullptr;
    OIS::JoyStick* m_joystick = nullptr;
    bool m_oisWorks = false;
    bool m_started = false;
};

// OIS key code of a USB HID usage id (SDL scancode numbering); KC_UNASSIGNED when none.
OIS::KeyCode ccOISKeyCodeForScancode(int scancode);

NS_CC_END
