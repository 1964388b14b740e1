/*
 * Feeds keys and gamepad events from OIS, or keys from the window when OIS has no keyboard,
 * through two filter stages to the registered listeners. KeyStage pairs presses with releases and
 * raises the keypad shortcut; PadStage renumbers axes and turns the first hat into buttons. The
 * pad's input system lives from start to shutdown, while the keyboard's comes and goes with the
 * window focus. An OIS failure closes both and leaves the window's key events as the source. After
 * a start, shutdown must run before another start can open devices.
 */
#include "input/CCOISBridge.h"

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
// One more than the highest hat button, 15, so that every hat index fits the button list.
const int kHatButtonCount = 16;

// Maps axis 0 to 1 and 1 to 0, and leaves others as they are, so 3 stays 3. It must match the swap
// in remapped, or the listener would read the wrong value at the index it is given.
int swappedAxis(int axis)
{
    return axis == 0 ? 1 : axis == 1 ? 0 : axis;
}

// The initializer runs for its side effect: it registers the purge with the engine reset while
// static objects are being set up.
const bool g_resetHook = [] {
    ccAddResetHook([] { CCOISBridge::purgeSharedBridge(); });
    return true;
}();

} // namespace

// Keeps presses and releases paired: a release is passed on only for a held key, and keys held
// when the keyboard goes away are released. The one place where keys make keypad codes.
class CCOISBridge::KeyStage : public OIS::KeyListener {
public:
    OIS::KeyListener* out = nullptr;
    std::function<void(ccKeypadMSGType)> keypad;

    bool keyPressed(const OIS::KeyEvent& event) override
    {
        // Inserting fails when the key is already held, which drops autorepeat and a second press
        // from either source.
        if (!m_held.insert(event.key).second) {
            return true;
        }
        // Shift has to be held before F1 or F2 goes down; pressing F1 first and Shift second
        // raises no code. The function key itself still goes on to the listener below.
        if ((event.key == OIS::KC_F1 || event.key == OIS::KC_F2) &&
            (m_held.count(OIS::KC_LSHIFT) || m_held.count(OIS::KC_RSHIFT)) && keypad) {
            // A copy: the shortcut may replace itself.
            const std::function<void(ccKeypadMSGType)> shortcut = keypad;
            shortcut(event.key == OIS::KC_F1 ? kTypeBackClicked : kTypeMenuClicked);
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
        // Emptying the held set first means a callback that comes back here finds nothing to
        // release twice, and the loop walks a copy that callbacks cannot change.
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
        // The OIS event refers to its state instead of copying it, so this local has to outlive
        // the calls that use mappedEvent.
        OIS::JoyStickState state = remapped(event.state);
        OIS::JoyStickEvent mappedEvent(device(event), state);
        // Further hats stay hat events; just the first one becomes buttons.
        if (index != 0) {
            return out->povMoved(mappedEvent, index);
        }
        const int now = event.state.mPOV[0].direction;
        const int before = m_hat;
        // Stored before the callbacks, so the next report is compared with this position. Going
        // from up to up-right keeps 12 held and presses 13; going from up to right releases 12,
        // then presses 13.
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

    // After a restart the first hat report is compared with a centred hat.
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
        // A pad with fewer than two axes has nothing to swap.
        if (state.mAxes.size() >= 2) {
            std::swap(state.mAxes[0], state.mAxes[1]);
        }
        // Makes indexes 12 to 15 valid before they are written: a pad with 10 buttons gets 16, one
        // with 20 keeps its 20.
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
    // Created on first use and kept from then on; a purge empties this same object, so pointers to
    // it stay valid.
    static CCOISBridge* bridge = new CCOISBridge();
    return bridge;
}

void CCOISBridge::purgeSharedBridge()
{
    CCOISBridge* bridge = sharedBridge();
    // Shutdown comes before the listeners are cleared, so that keys still held are reported
    // released to the listener that saw them pressed.
    bridge->shutdown();
    bridge->setListeners(nullptr, nullptr);
    bridge->setKeypadShortcut(nullptr);
    bridge->m_view = nullptr;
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

void CCOISBridge::setKeypadShortcut(std::function<void(ccKeypadMSGType)> keypad)
{
    m_keyStage->keypad = std::move(keypad);
}

bool CCOISBridge::start(CCEGLView* view, const CCInputListeners& listeners)
{
    // Listeners go in before any device opens, so the first event already has a receiver.
    setListeners(listeners.keys, listeners.pad);
    setKeypadShortcut(listeners.keypad);
    m_view = view;
    if (!view) {
        return start(0ul);
    }
    // Set before OIS is tried and whatever its result, because the hook brings the focus changes
    // and the key events used without OIS.
    view->setKeyHook(this);
    return start(view->getX11WindowId());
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
    // Logged before anything is closed, while the text from the caught exception is still there.
    debugLog("[OIS] input system unavailable (%s); using the window's key events", why);
    closeKeyboard();
    closePad();
    // m_started stays set, so later starts keep returning false until shutdown clears it.
    m_oisWorks = false;
}

bool CCOISBridge::start(unsigned long window)
{
    bool focused = false;
    // A repeated start does not look at the new window; it returns the result of the first one.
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
        // The pad has an input system of its own, so dropping the keyboard on focus loss leaves
        // the joystick open.
        m_padSystem = OIS::InputManager::createInputSystem(m_params);
        // OIS throws when asked for a device that is not there, so without this check a machine
        // with no gamepad would lose its OIS keyboard too. The true argument asks for buffered
        // input, which the event callbacks need.
        if (m_padSystem->getNumberOfDevices(OIS::OISJoyStick) > 0) {
            m_joystick = static_cast<OIS::JoyStick*>(
                m_padSystem->createInputObject(OIS::OISJoyStick, true));
            m_joystick->setEventCallback(m_padStage);
        }
    } catch (const OIS::Exception& error) {
        fallBack(error.eText ? error.eText : "error");
        return false;
    }
    // Set before the keyboard is opened: if that fails, fallBack clears the flag again, and the
    // return below reports it.
    m_oisWorks = true;
    if (focused) {
        openKeyboard();
    }
    return m_oisWorks;
}

bool CCOISBridge::openKeyboard()
{
    // If the system is created but the keyboard is not, m_keySystem is already stored, so
    // closeKeyboard, called by fallBack, can destroy it.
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
        // The release events carry the keyboard as their device, so they are sent while it still
        // exists.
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
        // The joystick belongs to its input system and has to go before it.
        if (m_joystick) {
            m_padSystem->destroyInputObject(m_joystick);
            m_joystick = nullptr;
        }
        OIS::InputManager::destroyInputSystem(m_padSystem);
        m_padSystem = nullptr;
    }
}

// Can be called repeatedly, since closed devices are null and the held set is empty. Listeners and
// view are kept.
void CCOISBridge::shutdown()
{
    closeKeyboard();
    closePad();
    // Releases keys that came from window events; closeKeyboard does so just when an OIS keyboard
    // was open.
    m_keyStage->releaseAll(nullptr);
    m_padStage->reset();
    m_oisWorks = false;
    m_started = false;
}

void CCOISBridge::windowClosing()
{
    // OIS holds the window; it must let go before the window goes.
    shutdown();
    m_view = nullptr;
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
        // An error from either device closes both, and held keys are released on the way.
        fallBack(error.eText ? error.eText : "error");
    }
}

void CCOISBridge::windowFocusChanged(bool focused)
{
    // Without OIS there is no keyboard to close, yet held keys must still be released, as their
    // key-up goes to another window.
    if (!m_oisWorks) {
        if (!focused) {
            m_keyStage->releaseAll(nullptr);
        }
        return;
    }
    // Checking m_keyboard as well as the focus makes a repeated notice for the same state do
    // nothing.
    if (focused && !m_keyboard) {
        openKeyboard();
    } else if (!focused && m_keyboard) {
        closeKeyboard();
    }
}

void CCOISBridge::windowKey(const CCKeyEvent& key)
{
    // An open OIS keyboard already reports these keys. Keys with no code are dropped because they
    // would all share one entry in the held set.
    if (m_keyboard || key.repeat || key.key == OIS::KC_UNASSIGNED) {
        return;
    }
    if (key.down) {
        m_keyStage->keyPressed(OIS::KeyEvent(nullptr, key.key, key.text));
    } else {
        m_keyStage->keyReleased(OIS::KeyEvent(nullptr, key.key, 0));
    }
}

std::string CCOISBridge::keyName(OIS::KeyCode key) const
{
    if (m_keyboard) {
        return m_keyboard->getAsString(key);
    }
    return m_view ? m_view->keyName(key) : std::string();
}

NS_CC_END
