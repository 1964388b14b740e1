#include "input/CCOISBridge.h"

#include <SDL_scancode.h>
#include <SDL_keyboard.h>
#include <string>
#include "base/DebugLog.h"
#include "director/CCEngineReset.h"
#include "input/CCX11Probe.h"
#include "platform/CCEGLView.h"

NS_CC_BEGIN

namespace {

// Hat direction bits and the buttons they become.
struct HatButton {
    int bit;
    int button;
};
const HatButton kHatButtons[] = {
    {OIS::Pov::North, 12}, {OIS::Pov::East, 13}, {OIS::Pov::South, 14}, {OIS::Pov::West, 15}};
const int kHatButtonCount = 16;

int swappedAxis(int axis)
{
    return axis == 0 ? 1 : axis == 1 ? 0 : axis;
}

const bool g_resetHook = [] {
    ccAddResetHook([] { CCOISBridge::purgeSharedBridge(); });
    return true;
}();

} // namespace

// Keeps presses and releases paired: a release is passed on only for a held key, and keys held
// when the keyboard goes away are released.
class CCOISBridge::KeyStage : public OIS::KeyListener {
public:
    OIS::KeyListener* out = nullptr;
    bool fromOIS = false;

    bool keyPressed(const OIS::KeyEvent& event) override
    {
        if (!m_held.insert(event.key).second) {
            return true;
        }
        if (fromOIS && (event.key == OIS::KC_F1 || event.key == OIS::KC_F2) &&
            (m_held.count(OIS::KC_LSHIFT) || m_held.count(OIS::KC_RSHIFT))) {
            CCKeyEvent shortcut;
            shortcut.scancode = event.key == OIS::KC_F1 ? kCCScancodeF1 : kCCScancodeF2;
            shortcut.down = true;
            shortcut.shift = true;
            CCEGLView::sharedOpenGLView()->handleKey(shortcut);
        }
        return out ? out->keyPressed(event) : true;
    }

    bool keyReleased(const OIS::KeyEvent& event) override
    {
        if (m_held.erase(event.key) == 0) {
            return true;
        }
        return out ? out->keyReleased(event) : true;
    }

    void releaseAll(OIS::Object* device)
    {
        std::set<OIS::KeyCode> keys;
        keys.swap(m_held);
        for (OIS::KeyCode key : keys) {
            if (out) {
                out->keyReleased(OIS::KeyEvent(device, key, 0));
            }
        }
    }

private:
    std::set<OIS::KeyCode> m_held;
};

class CCOISBridge::PadStage : public OIS::JoyStickListener {
public:
    OIS::JoyStickListener* out = nullptr;

    bool buttonPressed(const OIS::JoyStickEvent& event, int button) override
    {
        return forward(event, [button](OIS::JoyStickListener* to, const OIS::JoyStickEvent& e) {
            return to->buttonPressed(e, button);
        });
    }

    bool buttonReleased(const OIS::JoyStickEvent& event, int button) override
    {
        return forward(event, [button](OIS::JoyStickListener* to, const OIS::JoyStickEvent& e) {
            return to->buttonReleased(e, button);
        });
    }

    bool axisMoved(const OIS::JoyStickEvent& event, int axis) override
    {
        return forward(event, [axis](OIS::JoyStickListener* to, const OIS::JoyStickEvent& e) {
            return to->axisMoved(e, swappedAxis(axis));
        });
    }

    bool sliderMoved(const OIS::JoyStickEvent& event, int index) override
    {
        return forward(event, [index](OIS::JoyStickListener* to, const OIS::JoyStickEvent& e) {
            return to->sliderMoved(e, index);
        });
    }

    bool povMoved(const OIS::JoyStickEvent& event, int index) override
    {
        if (!out) {
            return true;
        }
        OIS::JoyStickState state = remapped(event.state);
        OIS::JoyStickEvent mappedEvent(device(event), state);
        if (index != 0) {
            return out->povMoved(mappedEvent, index);
        }
        const int now = event.state.mPOV[0].direction;
        const int before = m_hat;
        m_hat = now;
        // Releases first, so a turn from up to right never shows both held.
        for (const HatButton& hat : kHatButtons) {
            if ((before & hat.bit) && !(now & hat.bit)) {
                out->buttonReleased(mappedEvent, hat.button);
            }
        }
        for (const HatButton& hat : kHatButtons) {
            if (!(before & hat.bit) && (now & hat.bit)) {
                out->buttonPressed(mappedEvent, hat.button);
            }
        }
        return true;
    }

    bool vector3Moved(const OIS::JoyStickEvent& event, int index) override
    {
        return out ? out->vector3Moved(event, index) : true;
    }

    void reset() { m_hat = OIS::Pov::Centered; }

private:
    static OIS::Object* device(const OIS::JoyStickEvent& event)
    {
        return const_cast<OIS::Object*>(event.device);
    }

    // Passes the event on in the listener's numbering; without a listener it is dropped.
    template <class Call>
    bool forward(const OIS::JoyStickEvent& event, Call call)
    {
        if (!out) {
            return true;
        }
        const OIS::JoyStickState state = remapped(event.state);
        return call(out, OIS::JoyStickEvent(device(event), state));
    }

    // The state as the listener numbers it: axes 0 and 1 swapped, hat buttons filled in.
    static OIS::JoyStickState remapped(const OIS::JoyStickState& in)
    {
        OIS::JoyStickState state = in;
        if (state.mAxes.size() >= 2) {
            std::swap(state.mAxes[0], state.mAxes[1]);
        }
        if (state.mButtons.size() < static_cast<size_t>(kHatButtonCount)) {
            state.mButtons.resize(kHatButtonCount, false);
        }
        for (const HatButton& hat : kHatButtons) {
            state.mButtons[hat.button] = (in.mPOV[0].direction & hat.bit) != 0;
        }
        return state;
    }

    int m_hat = OIS::Pov::Centered;
};

CCOISBridge* CCOISBridge::sharedBridge()
{
    static CCOISBridge* bridge = new CCOISBridge();
    return bridge;
}

void CCOISBridge::purgeSharedBridge()
{
    CCOISBridge* bridge = sharedBridge();
    bridge->shutdown();
    bridge->setListeners(nullptr, nullptr);
}

CCOISBridge::CCOISBridge() : m_keyStage(new KeyStage()), m_padStage(new PadStage()) {}

CCOISBridge::~CCOISBridge()
{
    shutdown();
    delete m_keyStage;
    delete m_padStage;
}

void CCOISBridge::setListeners(OIS::KeyListener* keys, OIS::JoyStickListener* pad)
{
    m_keyStage->out = keys;
    m_padStage->out = pad;
}

OIS::JoyStickListener* CCOISBridge::gamepadInput()
{
    return m_padStage;
}

OIS::KeyListener* CCOISBridge::keyInput()
{
    return m_keyStage;
}

void CCOISBridge::fallBack(const char* why)
{
    debugLog("[OIS] input system unavailable (%s); using the window's key events", why);
    closeKeyboard();
    closePad();
    m_oisWorks = false;
    m_keyStage->fromOIS = false;
}

bool CCOISBridge::start(unsigned long window)
{
    bool focused = false;
    if (m_started) {
        return m_oisWorks;
    }
    m_started = true;
    m_oisWorks = false;
    if (window == 0) {
        fallBack("no window");
        return false;
    }
    switch (ccProbeX11Window(window, &focused)) {
    case CCX11WindowState::NoDisplay:
        fallBack("no X display");
        return false;
    case CCX11WindowState::Unknown:
        fallBack("no such window");
        return false;
    case CCX11WindowState::Unmapped:
        fallBack("window not mapped");
        return false;
    case CCX11WindowState::Mapped:
        break;
    }
    m_params.clear();
    m_params.insert(std::make_pair(std::string("WINDOW"), std::to_string(window)));
    // The grab lasts only while the keyboard object lives, which is while the window has the
    // focus; without it OIS loses key presses.
    m_params.insert(std::make_pair(std::string("x11_keyboard_grab"), std::string("true")));
    m_params.insert(std::make_pair(std::string("x11_mouse_grab"), std::string("false")));
    m_params.insert(std::make_pair(std::string("x11_mouse_hide"), std::string("false")));
    try {
        m_padSystem = OIS::InputManager::createInputSystem(m_params);
        if (m_padSystem->getNumberOfDevices(OIS::OISJoyStick) > 0) {
            m_joystick = static_cast<OIS::JoyStick*>(
                m_padSystem->createInputObject(OIS::OISJoyStick, true));
            m_joystick->setEventCallback(m_padStage);
        }
    } catch (const OIS::Exception& error) {
        fallBack(error.eText ? error.eText : "error");
        return false;
    }
    m_oisWorks = true;
    m_keyStage->fromOIS = true;
    if (focused) {
        openKeyboard();
    }
    return m_oisWorks;
}

bool CCOISBridge::openKeyboard()
{
    try {
        m_keySystem = OIS::InputManager::createInputSystem(m_params);
        m_keyboard = static_cast<OIS::Keyboard*>(
            m_keySystem->createInputObject(OIS::OISKeyboard, true));
        m_keyboard->setEventCallback(m_keyStage);
    } catch (const OIS::Exception& error) {
        fallBack(error.eText ? error.eText : "error");
        return false;
    }
    return true;
}

void CCOISBridge::closeKeyboard()
{
    if (m_keyboard) {
        m_keyStage->releaseAll(m_keyboard);
        m_keySystem->destroyInputObject(m_keyboard);
        m_keyboard = nullptr;
    }
    if (m_keySystem) {
        // OIS 1.3 does not hand out a keyboard twice per system, so each focus gets a new one.
        OIS::InputManager::destroyInputSystem(m_keySystem);
        m_keySystem = nullptr;
    }
}

void CCOISBridge::closePad()
{
    if (m_padSystem) {
        if (m_joystick) {
            m_padSystem->destroyInputObject(m_joystick);
            m_joystick = nullptr;
        }
        OIS::InputManager::destroyInputSystem(m_padSystem);
        m_padSystem = nullptr;
    }
}

void CCOISBridge::shutdown()
{
    closeKeyboard();
    closePad();
    m_keyStage->releaseAll(nullptr);
    m_padStage->reset();
    m_oisWorks = false;
    m_keyStage->fromOIS = false;
    m_started = false;
}

void CCOISBridge::capture()
{
    try {
        if (m_keyboard) {
            m_keyboard->capture();
        }
        if (m_joystick) {
            m_joystick->capture();
        }
    } catch (const OIS::Exception& error) {
        fallBack(error.eText ? error.eText : "error");
    }
}

void CCOISBridge::windowFocusChanged(bool focused)
{
    if (!m_oisWorks) {
        if (!focused) {
            m_keyStage->releaseAll(nullptr);
        }
        return;
    }
    if (focused && !m_keyboard) {
        openKeyboard();
    } else if (!focused && m_keyboard) {
        closeKeyboard();
    }
}

void CCOISBridge::windowKey(int scancode, bool down, bool repeat)
{
    if (m_oisWorks || repeat) {
        return;
    }
    const OIS::KeyCode key = ccOISKeyCodeForScancode(scancode);
    if (key == OIS::KC_UNASSIGNED) {
        return;
    }
    if (down) {
        const SDL_Keycode symbol = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode));
        const unsigned int text = (symbol >= 32 && symbol < 127) ? static_cast<unsigned int>(symbol) : 0;
        m_keyStage->keyPressed(OIS::KeyEvent(nullptr, key, text));
    } else {
        m_keyStage->keyReleased(OIS::KeyEvent(nullptr, key, 0));
    }
}

std::string CCOISBridge::keyName(OIS::KeyCode key) const
{
    if (m_keyboard) {
        return m_keyboard->getAsString(key);
    }
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
        if (ccOISKeyCodeForScancode(scancode) == key) {
            return SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
        }
    }
    return std::string();
}

OIS::KeyCode ccOISKeyCodeForScancode(int scancode)
{
    using namespace OIS;
    static const KeyCode letters[26] = {KC_A, KC_B, KC_C, KC_D, KC_E, KC_F, KC_G, KC_H, KC_I,
                                        KC_J, KC_K, KC_L, KC_M, KC_N, KC_O, KC_P, KC_Q, KC_R,
                                        KC_S, KC_T, KC_U, KC_V, KC_W, KC_X, KC_Y, KC_Z};
    static const KeyCode digits[10] = {KC_1, KC_2, KC_3, KC_4, KC_5, KC_6, KC_7, KC_8, KC_9, KC_0};
    static const KeyCode functions[12] = {KC_F1, KC_F2, KC_F3, KC_F4, KC_F5, KC_F6,
                                          KC_F7, KC_F8, KC_F9, KC_F10, KC_F11, KC_F12};
    static const KeyCode keypad[10] = {KC_NUMPAD1, KC_NUMPAD2, KC_NUMPAD3, KC_NUMPAD4, KC_NUMPAD5,
                                       KC_NUMPAD6, KC_NUMPAD7, KC_NUMPAD8, KC_NUMPAD9, KC_NUMPAD0};
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return letters[scancode - SDL_SCANCODE_A];
    }
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0) {
        return digits[scancode - SDL_SCANCODE_1];
    }
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
        return functions[scancode - SDL_SCANCODE_F1];
    }
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_0) {
        return keypad[scancode - SDL_SCANCODE_KP_1];
    }
    switch (scancode) {
    case SDL_SCANCODE_RETURN: return KC_RETURN;
    case SDL_SCANCODE_ESCAPE: return KC_ESCAPE;
    case SDL_SCANCODE_BACKSPACE: return KC_BACK;
    case SDL_SCANCODE_TAB: return KC_TAB;
    case SDL_SCANCODE_SPACE: return KC_SPACE;
    case SDL_SCANCODE_MINUS: return KC_MINUS;
    case SDL_SCANCODE_EQUALS: return KC_EQUALS;
    case SDL_SCANCODE_LEFTBRACKET: return KC_LBRACKET;
    case SDL_SCANCODE_RIGHTBRACKET: return KC_RBRACKET;
    case SDL_SCANCODE_BACKSLASH: return KC_BACKSLASH;
    case SDL_SCANCODE_SEMICOLON: return KC_SEMICOLON;
    case SDL_SCANCODE_APOSTROPHE: return KC_APOSTROPHE;
    case SDL_SCANCODE_GRAVE: return KC_GRAVE;
    case SDL_SCANCODE_COMMA: return KC_COMMA;
    case SDL_SCANCODE_PERIOD: return KC_PERIOD;
    case SDL_SCANCODE_SLASH: return KC_SLASH;
    case SDL_SCANCODE_CAPSLOCK: return KC_CAPITAL;
    case SDL_SCANCODE_PRINTSCREEN: return KC_SYSRQ;
    case SDL_SCANCODE_SCROLLLOCK: return KC_SCROLL;
    case SDL_SCANCODE_PAUSE: return KC_PAUSE;
    case SDL_SCANCODE_INSERT: return KC_INSERT;
    case SDL_SCANCODE_HOME: return KC_HOME;
    case SDL_SCANCODE_PAGEUP: return KC_PGUP;
    case SDL_SCANCODE_DELETE: return KC_DELETE;
    case SDL_SCANCODE_END: return KC_END;
    case SDL_SCANCODE_PAGEDOWN: return KC_PGDOWN;
    case SDL_SCANCODE_RIGHT: return KC_RIGHT;
    case SDL_SCANCODE_LEFT: return KC_LEFT;
    case SDL_SCANCODE_DOWN: return KC_DOWN;
    case SDL_SCANCODE_UP: return KC_UP;
    case SDL_SCANCODE_NUMLOCKCLEAR: return KC_NUMLOCK;
    case SDL_SCANCODE_KP_DIVIDE: return KC_DIVIDE;
    case SDL_SCANCODE_KP_MULTIPLY: return KC_MULTIPLY;
    case SDL_SCANCODE_KP_MINUS: return KC_SUBTRACT;
    case SDL_SCANCODE_KP_PLUS: return KC_ADD;
    case SDL_SCANCODE_KP_ENTER: return KC_NUMPADENTER;
    case SDL_SCANCODE_KP_PERIOD: return KC_DECIMAL;
    case SDL_SCANCODE_NONUSBACKSLASH: return KC_OEM_102;
    case SDL_SCANCODE_APPLICATION: return KC_APPS;
    case SDL_SCANCODE_KP_EQUALS: return KC_NUMPADEQUALS;
    case SDL_SCANCODE_LCTRL: return KC_LCONTROL;
    case SDL_SCANCODE_LSHIFT: return KC_LSHIFT;
    case SDL_SCANCODE_LALT: return KC_LMENU;
    case SDL_SCANCODE_LGUI: return KC_LWIN;
    case SDL_SCANCODE_RCTRL: return KC_RCONTROL;
    case SDL_SCANCODE_RSHIFT: return KC_RSHIFT;
    case SDL_SCANCODE_RALT: return KC_RMENU;
    case SDL_SCANCODE_RGUI: return KC_RWIN;
    default: return KC_UNASSIGNED;
    }
}

NS_CC_END
