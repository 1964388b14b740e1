#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>
#include "base/DebugLog.h"
#include "input/CCOISBridge.h"

USING_NS_CC;

namespace {

// USB HID usage ids, as SDL numbers its scancodes.
enum {
    SDL_SCANCODE_A = 4, SDL_SCANCODE_Z = 29, SDL_SCANCODE_1 = 30, SDL_SCANCODE_0 = 39,
    SDL_SCANCODE_RETURN = 40, SDL_SCANCODE_ESCAPE = 41, SDL_SCANCODE_SPACE = 44,
    SDL_SCANCODE_F1 = 58, SDL_SCANCODE_F12 = 69, SDL_SCANCODE_RIGHT = 79, SDL_SCANCODE_LEFT = 80,
    SDL_SCANCODE_UP = 82, SDL_SCANCODE_KP_0 = 98, SDL_SCANCODE_MUTE = 127,
    SDL_SCANCODE_LSHIFT = 225, SDL_SCANCODE_RALT = 230,
};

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
        events.push_back("axis " + std::to_string(axis) + " " + std::to_string(e.state.mAxes[axis].abs));
        return true;
    }
};

class OISBridge : public ::testing::Test {
protected:
    void SetUp() override
    {
        setDebugLogSink([this](const char* line) { log.emplace_back(line); });
        bridge = CCOISBridge::sharedBridge();
        bridge->setListeners(&recorder, &recorder);
    }
    void TearDown() override
    {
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
    const std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    EXPECT_FALSE(bridge->start(12345));
    if (!saved.empty()) {
        setenv("DISPLAY", saved.c_str(), 1);
    }
    EXPECT_FALSE(bridge->usesOIS());
    ASSERT_FALSE(log.empty());

    bridge->windowKey(SDL_SCANCODE_RETURN, true, false);
    bridge->windowKey(SDL_SCANCODE_RETURN, true, true); // autorepeat
    bridge->windowKey(SDL_SCANCODE_RETURN, false, false);
    bridge->windowKey(SDL_SCANCODE_A, false, false);    // release of a key never pressed
    bridge->windowKey(SDL_SCANCODE_MUTE, true, false);  // no OIS code
    const std::vector<std::string> expected = {"down " + std::to_string(OIS::KC_RETURN),
                                               "up " + std::to_string(OIS::KC_RETURN)};
    EXPECT_EQ(recorder.events, expected);
    EXPECT_EQ(bridge->keyName(OIS::KC_RETURN), "Return");
}

TEST_F(OISBridge, HeldKeysAreReleasedWhenTheFocusGoes)
{
    bridge->start(0);
    bridge->windowKey(SDL_SCANCODE_LEFT, true, false);
    bridge->windowKey(SDL_SCANCODE_SPACE, true, false);
    bridge->windowFocusChanged(false);
    bridge->windowKey(SDL_SCANCODE_LEFT, false, false); // already released
    ASSERT_EQ(recorder.events.size(), 4u);
    EXPECT_EQ(recorder.events[2].substr(0, 2), "up");
    EXPECT_EQ(recorder.events[3].substr(0, 2), "up");
}

TEST(OISKeyCodes, ScancodesMapToTheSameKeys)
{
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
    state.mButtons.resize(11, false);
    state.mAxes[0].abs = 32767; // evdev X
    state.mAxes[1].abs = -100;  // evdev Y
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

    const std::vector<std::string> expected = {
        "axis 1 32767", "axis 0 -100", "axis 2 0", "press 0",
        "press 12",                                  // up
        "press 13",                                  // up-right adds right
        "release 12", "release 13", "press 14",      // releases before presses
        "release 14",
    };
    EXPECT_EQ(recorder.events, expected);
}

} // namespace
