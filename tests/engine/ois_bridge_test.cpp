/*
 * Tests how CCOISBridge turns window keys and gamepad events into OIS listener calls. A Recorder
 * writes the callbacks down as strings, so a test can compare both content and order. The
 * OISBridge fixture calls the bridge directly and purges the shared instance after each test. The
 * KeyRoute fixture injects keys into a headless window instead, steps the director one frame at a
 * time, and also counts what reaches the keypad dispatcher. In both, the keys come from the
 * window, because OIS has no X window to read from.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>
#include "EngineFixture.h"
#include "base/DebugLog.h"
#include "input/CCOISBridge.h"
#include "platform/sdl/CCSDLKeyCodes.h"

USING_NS_CC;

namespace {

// USB HID usage ids, as SDL numbers its scancodes.
enum {
    // In HID order 0 follows 9, so the digit row runs from 1 at 30 to 0 at 39.
    SDL_SCANCODE_A = 4, SDL_SCANCODE_Z = 29, SDL_SCANCODE_1 = 30, SDL_SCANCODE_0 = 39,
    SDL_SCANCODE_RETURN = 40, SDL_SCANCODE_ESCAPE = 41, SDL_SCANCODE_SPACE = 44,
    SDL_SCANCODE_F1 = 58, SDL_SCANCODE_F12 = 69, SDL_SCANCODE_RIGHT = 79, SDL_SCANCODE_LEFT = 80,
    SDL_SCANCODE_UP = 82, SDL_SCANCODE_KP_0 = 98, SDL_SCANCODE_MUTE = 127,
    SDL_SCANCODE_LSHIFT = 225, SDL_SCANCODE_RALT = 230,
};

// Listens to keys and joystick at once, so one list shows their common order. It doesn't override
// povMoved: a hat movement passed on unchanged would leave no entry, and only the button events
// made from it show up.
struct Recorder : OIS::KeyListener, OIS::JoyStickListener {
    std::vector<std::string> events;
    std::vector<int> axisX; // state.mAxes[1] at each axis event

    bool keyPressed(const OIS::KeyEvent& e) override
    {
        events.push_back("down " + std::to_string(e.key));
        return true;
    }
    bool keyReleased(const OIS::KeyEvent& e) override
    {
        events.push_back("up " + std::to_string(e.key));
        return true;
    }
    bool buttonPressed(const OIS::JoyStickEvent& e, int button) override
    {
        // Reads the state at the renumbered index, so the bridge must pass on a state whose
        // buttons are renumbered and extended too. If only the number were changed, the suffix
        // would make the comparison fail.
        events.push_back("press " + std::to_string(button) + (e.state.mButtons[button] ? "" : " (state up)"));
        return true;
    }
    bool buttonReleased(const OIS::JoyStickEvent&, int button) override
    {
        events.push_back("release " + std::to_string(button));
        return true;
    }
    bool axisMoved(const OIS::JoyStickEvent& e, int axis) override
    {
        // The value is looked up under the new axis number, which catches a bridge that renumbers
        // the axis but leaves the state in its old order.
        events.push_back("axis " + std::to_string(axis) + " " + std::to_string(e.state.mAxes[axis].abs));
        return true;
    }
};

// A key of the SDL window as its backend hands it on.
CCKeyEvent sdlKey(int scancode, bool down, bool repeat)
{
    CCKeyEvent key;
    // The bridge receives OIS codes, not scancodes. A key without a counterpart arrives as
    // KC_UNASSIGNED.
    key.key = ccOISKeyCodeForScancode(scancode);
    key.down = down;
    key.repeat = repeat;
    return key;
}

class OISBridge : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sink captures this fixture, so TearDown has to remove it before log is destroyed.
        setDebugLogSink([this](const char* line) { log.emplace_back(line); });
        bridge = CCOISBridge::sharedBridge();
        bridge->setListeners(&recorder, &recorder);
    }
    void TearDown() override
    {
        // Purged while the sink and the recorder still exist, so that anything logged or released
        // on the way out has a live target. The next test then gets a fresh bridge.
        CCOISBridge::purgeSharedBridge();
        setDebugLogSink(nullptr);
    }

    CCOISBridge* bridge = nullptr;
    Recorder recorder;
    std::vector<std::string> log;
};

TEST_F(OISBridge, WithoutADisplayWindowKeysTakeOver)
{
    const char* display = std::getenv("DISPLAY");
    // Copied into a string because unsetenv may invalidate the pointer that getenv returned.
    const std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    // With DISPLAY unset no X connection can be opened, whatever window number is passed.
    EXPECT_FALSE(bridge->start(12345));
    if (!saved.empty()) {
        setenv("DISPLAY", saved.c_str(), 1);
    }
    EXPECT_FALSE(bridge->usesOIS());
    // The fallback to window keys must leave a line in the log.
    ASSERT_FALSE(log.empty());

    bridge->windowKey(sdlKey(SDL_SCANCODE_RETURN, true, false));
    bridge->windowKey(sdlKey(SDL_SCANCODE_RETURN, true, true)); // autorepeat
    bridge->windowKey(sdlKey(SDL_SCANCODE_RETURN, false, false));
    bridge->windowKey(sdlKey(SDL_SCANCODE_A, false, false));    // release of a key never pressed
    bridge->windowKey(sdlKey(SDL_SCANCODE_MUTE, true, false));  // no OIS code
    // Five calls leave two events: the autorepeat, the unmatched release and the key without a
    // code are dropped.
    const std::vector<std::string> expected = {"down " + std::to_string(OIS::KC_RETURN),
                                               "up " + std::to_string(OIS::KC_RETURN)};
    EXPECT_EQ(recorder.events, expected);
    EXPECT_EQ(bridge->keyName(OIS::KC_RETURN), "") << "no keyboard and no view to name it";
    EXPECT_EQ(ccSDLKeyName(OIS::KC_RETURN), "Return");
}

TEST_F(OISBridge, HeldKeysAreReleasedWhenTheFocusGoes)
{
    bridge->start(0);
    bridge->windowKey(sdlKey(SDL_SCANCODE_LEFT, true, false));
    bridge->windowKey(sdlKey(SDL_SCANCODE_SPACE, true, false));
    bridge->windowFocusChanged(false);
    bridge->windowKey(sdlKey(SDL_SCANCODE_LEFT, false, false)); // already released
    // Two presses and two releases. The late release of Left adds no fifth event, because the
    // focus loss already took the key out of the held set. Only the prefix of the last two is
    // compared, which leaves the order of release open.
    ASSERT_EQ(recorder.events.size(), 4u);
    EXPECT_EQ(recorder.events[2].substr(0, 2), "up");
    EXPECT_EQ(recorder.events[3].substr(0, 2), "up");
}

TEST(OISKeyCodes, ScancodesMapToTheSameKeys)
{
    // OIS numbers letters by keyboard row and keeps F11 and F12 apart from F1 to F10, so one
    // offset per range can't do the mapping. The cases take both ends of the letters, digits and
    // function keys.
    const struct {
        int scancode;
        OIS::KeyCode key;
    } cases[] = {
        {SDL_SCANCODE_A, OIS::KC_A},           {SDL_SCANCODE_Z, OIS::KC_Z},
        {SDL_SCANCODE_1, OIS::KC_1},           {SDL_SCANCODE_0, OIS::KC_0},
        {SDL_SCANCODE_F1, OIS::KC_F1},         {SDL_SCANCODE_F12, OIS::KC_F12},
        {SDL_SCANCODE_UP, OIS::KC_UP},         {SDL_SCANCODE_RIGHT, OIS::KC_RIGHT},
        {SDL_SCANCODE_ESCAPE, OIS::KC_ESCAPE}, {SDL_SCANCODE_KP_0, OIS::KC_NUMPAD0},
        {SDL_SCANCODE_LSHIFT, OIS::KC_LSHIFT}, {SDL_SCANCODE_RALT, OIS::KC_RMENU},
        {SDL_SCANCODE_MUTE, OIS::KC_UNASSIGNED},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ccOISKeyCodeForScancode(c.scancode), c.key) << c.scancode;
    }
}

TEST_F(OISBridge, GamepadEventsAreRenumbered)
{
    OIS::JoyStickListener* pad = bridge->gamepadInput();
    OIS::JoyStickState state;
    state.mAxes.resize(4);
    // Buttons 0 to 10 exist on this pad, so the 12 to 14 expected below lie beyond its own state.
    state.mButtons.resize(11, false);
    state.mAxes[0].abs = 32767; // evdev X
    state.mAxes[1].abs = -100;  // evdev Y
    // The event refers to state instead of copying it, so the changes below are seen without
    // building a new event.
    OIS::JoyStickEvent event(nullptr, state);

    pad->axisMoved(event, 0);
    pad->axisMoved(event, 1);
    pad->axisMoved(event, 2);
    state.mButtons[0] = true;
    pad->buttonPressed(event, 0);
    state.mPOV[0].direction = OIS::Pov::North;
    pad->povMoved(event, 0);
    state.mPOV[0].direction = OIS::Pov::NorthEast;
    pad->povMoved(event, 0);
    state.mPOV[0].direction = OIS::Pov::South;
    pad->povMoved(event, 0);
    state.mPOV[0].direction = OIS::Pov::Centered;
    pad->povMoved(event, 0);

    // Axes 0 and 1 trade places while 2 keeps its number. Hat directions become buttons by
    // difference from the previous direction: North presses 12, NorthEast keeps 12 and adds 13,
    // South lets go of both before it presses 14, and Centered releases 14.
    const std::vector<std::string> expected = {
        "axis 1 32767", "axis 0 -100", "axis 2 0", "press 0",
        "press 12",                                  // up
        "press 13",                                  // up-right adds right
        "release 12", "release 13", "press 14",      // releases before presses
        "release 14",
    };
    EXPECT_EQ(recorder.events, expected);
}

// The product's route on a headless view: view backend -> view's key hook (the bridge) -> key
// stage -> listener and keypad shortcut -> keypad dispatcher.
class KeyRoute : public EngineTest {
protected:
    // Back and menu are counted apart from ordinary key codes, so a plain key leaking into the
    // dispatcher shows up in other.
    struct Keypad : CCKeypadDelegate {
        int back = 0, menu = 0, other = 0;
        void keyBackClicked() override { ++back; }
        void keyMenuClicked() override { ++menu; }
        void onKeyDown(int) override { ++other; }
        void onKeyUp(int) override { ++other; }
    };

    void SetUp() override
    {
        // Goes first, since the lines below use the view and director that the base fixture
        // provides.
        EngineTest::SetUp();
        CCInputListeners listeners;
        listeners.keys = &recorder;
        listeners.keypad = [](ccKeypadMSGType type) {
            CCDirector::sharedDirector()->getKeypadDispatcher()->dispatchKeypadMSG(type);
        };
        // No X window behind a headless view: the view's keys are the source.
        EXPECT_FALSE(CCOISBridge::sharedBridge()->start(view, listeners));
        EXPECT_EQ(view->keyHook(), CCOISBridge::sharedBridge());
        director()->getKeypadDispatcher()->addDelegate(&keypad);
    }
    void TearDown() override
    {
        // The dispatcher was given the address of a member, so it has to be taken out before the
        // fixture is destroyed.
        director()->getKeypadDispatcher()->removeDelegate(&keypad);
        EngineTest::TearDown();
    }

    // One frame of window input: "+Key" press, "*Key" autorepeat, "-Key" release, "blur".
    void frame(const std::vector<std::string>& input)
    {
        for (const std::string& item : input) {
            if (item == "blur") {
                window()->injectWindowMessage(QXWindowMessage::FocusLost);
                continue;
            }
            CCKeyEvent key;
            key.key = code(item.substr(1));
            key.down = item[0] != '-';
            key.repeat = item[0] == '*';
            window()->injectKey(key);
        }
        // Runs even for an empty list, so a test can let a frame pass without input.
        director()->stepFrame(1.0f / 60.0f);
    }
    static OIS::KeyCode code(const std::string& name)
    {
        static const std::pair<const char*, OIS::KeyCode> names[] = {
            {"A", OIS::KC_A},           {"Left", OIS::KC_LEFT},         {"F1", OIS::KC_F1},
            {"F2", OIS::KC_F2},         {"LShift", OIS::KC_LSHIFT},     {"RShift", OIS::KC_RSHIFT},
            {"Escape", OIS::KC_ESCAPE}, {"Back", OIS::KC_BACK},         {"F3", OIS::KC_F3},
        };
        for (const auto& n : names) {
            if (name == n.first) {
                return n.second;
            }
        }
        // A misspelt key name fails the test instead of passing as a key that is silently ignored.
        ADD_FAILURE() << name;
        return OIS::KC_UNASSIGNED;
    }
    static std::string down(OIS::KeyCode key) { return "down " + std::to_string(key); }
    static std::string up(OIS::KeyCode key) { return "up " + std::to_string(key); }

    Recorder recorder;
    Keypad keypad;
};

TEST_F(KeyRoute, PressHoldAndReleaseOverFramesReachTheListenerOncePerPress)
{
    // The state of the key decides, not only the repeat flag: the second "+Left" is a plain press,
    // yet delivers nothing because Left is still held from the frame before.
    const struct {
        std::vector<std::string> input;
        std::vector<std::string> delivered; // by the end of this frame, in order
    } frames[] = {
        {{"+A"}, {down(OIS::KC_A)}},
        {{"*A"}, {}},
        {{"*A", "*A"}, {}},
        {{}, {}},
        {{"-A"}, {up(OIS::KC_A)}},
        {{"-A"}, {}}, // a release without a press
        {{"+A", "+Left"}, {down(OIS::KC_A), down(OIS::KC_LEFT)}},
        {{"+Left", "-A"}, {up(OIS::KC_A)}}, // a second press of a held key
        {{"*Left"}, {}},
        {{"blur"}, {up(OIS::KC_LEFT)}}, // held when the focus goes
        {{"-Left"}, {}},
    };
    size_t seen = 0;
    int number = 0;
    for (const auto& f : frames) {
        frame(f.input);
        // Takes just the events added since the previous frame, so an event that arrives a frame
        // late fails in both frames.
        const std::vector<std::string> fresh(recorder.events.begin() + seen, recorder.events.end());
        EXPECT_EQ(fresh, f.delivered) << "frame " << number;
        seen = recorder.events.size();
        ++number;
    }
    EXPECT_EQ(keypad.back + keypad.menu + keypad.other, 0) << "plain keys make no keypad codes";
}

TEST_F(KeyRoute, ShiftF1AndShiftF2ReachTheKeypadOncePerPress)
{
    // Shift+F1 counts as back and Shift+F2 as menu, on the press alone. The repeats in the next
    // frame and in the F2 sequence add nothing, nor do F1 and F2 without Shift, Escape, Back, or
    // F3 with or without Shift.
    frame({"+LShift", "+F1"});
    frame({"*F1", "*F1"});
    frame({"-F1"});
    frame({"+F2", "*F2", "-F2", "-LShift"});
    frame({"+F1", "-F1", "+F2", "-F2"}); // no Shift
    frame({"+Escape", "-Escape", "+Back", "-Back", "+F3", "-F3"});
    frame({"+RShift", "+F3", "-F3", "-RShift"});
    EXPECT_EQ(keypad.back, 1);
    EXPECT_EQ(keypad.menu, 1);
    EXPECT_EQ(keypad.other, 0);
    // The listener still gets the keys themselves.
    EXPECT_EQ(std::count(recorder.events.begin(), recorder.events.end(), down(OIS::KC_F1)), 2);

    // OIS's keyboard feeds the same stage, so the rule is the same there.
    OIS::KeyListener* ois = CCOISBridge::sharedBridge()->keyInput();
    ois->keyPressed(OIS::KeyEvent(nullptr, OIS::KC_RSHIFT, 0));
    ois->keyPressed(OIS::KeyEvent(nullptr, OIS::KC_F2, 0));
    ois->keyReleased(OIS::KeyEvent(nullptr, OIS::KC_F2, 0));
    ois->keyReleased(OIS::KeyEvent(nullptr, OIS::KC_RSHIFT, 0));
    // Rises from 1 to 2 without a frame being stepped, so this route dispatches straight from
    // keyPressed. It also shows that the right Shift works like the left.
    EXPECT_EQ(keypad.menu, 2);
}

TEST_F(KeyRoute, TheBridgeLetsGoOfAViewThatGoes)
{
    frame({"+A"});
    CCEGLView::purgeSharedOpenGLView(); // held keys are released with the window
    ASSERT_EQ(recorder.events.size(), 2u);
    EXPECT_EQ(recorder.events[1], up(OIS::KC_A));
    // The bridge must have dropped its pointer to the view, or asking for a name would reach a
    // destroyed object.
    EXPECT_EQ(CCOISBridge::sharedBridge()->keyName(OIS::KC_A), "");
    view = CCEGLView::createHeadless(320, 200);
    director()->setOpenGLView(view);
    frame({"+A"});
    EXPECT_EQ(recorder.events.size(), 2u) << "a new view has no hook until the bridge starts on it";
}

} // namespace
