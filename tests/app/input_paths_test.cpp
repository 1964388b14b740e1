// Input as the process entry wires it, into real screens and a real gameplay scene: window keys
// through the OIS bridge's key stage and the key-code table, the gamepad through the bridge's
// remap, and the keypad's back and menu from Shift+F1 and Shift+F2.
#include "../world/SceneFlowFixture.h"

#include <OIS.h>

#include "app/QXPDeviceBridge.h"
#include "input/CCKeypadDispatcher.h"
#include "input/CCOISBridge.h"
#include "model/QXModelGeneralSettings.h"
#include "model/attributes/QXPAttributeFloat.h"
#include "model/attributes/QXPAttributeKey.h"
#include "model/flow/QXModelLinker.h"
#include "physics/QXPhysicsWorld.h"
#include "platform/headless/CCHeadlessViewBackend.h"
#include "runtime/QXPActionSubscriber.h"
#include "runtime/QXPKeypadForwarder.h"
#include "screens/QXPObjectButton.h"

USING_NS_CC;
using namespace qxflow;

namespace {

// Keeps presses and releases in one list, so a test can check their order as well as their number.
// A press of action 5 is stored as "+5" and its release as "-5".
struct Recorder : QXPActionSubscriber {
    std::vector<std::string> seen;
    void actionPressed(int action, CCObject*) override { seen.push_back("+" + std::to_string(action)); }
    void actionReleased(int action, CCObject*) override { seen.push_back("-" + std::to_string(action)); }
};

// Key events are injected into the headless view and travel through the bridge to the handler.
// From there they reach either the topmost screen or the input controller of the running scene.
// The gamepad tests enter at the bridge's own listener instead.
class InputPaths : public SceneFlowTest {
protected:
    void SetUp() override
    {
        SceneFlowTest::SetUp();
        // Default bindings: J jumps, X and Z turn motors.
        settings = static_cast<QXModelGeneralSettings*>(controller()->createModel("QXModelGeneralSettings"));
        qxRegisterScreenButtons();
        // What the process entry does.
        handler = new EventHandler(QXPInputRoutes{
            []() -> CCNode* { return QXPScreen::topMostScreen(); },
            []() -> QXPInputController* {
                // Without a current scene there is no controller to give, so the route returns
                // null. This is what makes gamepad input on a menu go nowhere.
                return QXPScreenFlow::sharedScreenFlow()->currentScreenScene() ? QXPInputController::currentInputController()
                                                                              : nullptr;
            }});
        CCInputListeners listeners;
        // Keys and gamepad share one handler, while back and menu go to the director's keypad
        // dispatcher, which hands them to its delegates.
        listeners.keys = handler;
        listeners.pad = handler;
        listeners.keypad = [](ccKeypadMSGType type) {
            CCDirector::sharedDirector()->getKeypadDispatcher()->dispatchKeypadMSG(type);
        };
        CCOISBridge::sharedBridge()->start(view, listeners);  // headless: the view's keys
        QXPKeypadForwarder::install();

        // The overlay's pause button answers P and pushes the pause menu of the overlay's node.
        QXModelObjectButton* pause = button(hud, "kPauseButton", "Pause");
        // The binding is stored as the character 'P', while the window sends OIS::KC_P. The two
        // meet through the key-code table, so this button tests the table too.
        static_cast<QXPAttributeKey*>(pause->attribute(QXModelObjectButton::kKeyboardKey))->setValue('P');
        link(hudNode, "Pause", node("QXNodeUI", uiScreen("PauseMenu")));
    }

    void TearDown() override
    {
        // The bridge was given the handler as its listener, so it goes first. The handler is
        // deleted last, when the bridge and the scenes that could still call it are gone.
        CCOISBridge::purgeSharedBridge();
        SceneFlowTest::TearDown();
        delete handler;
    }

    // One frame of window keys: "+Key" press, "-Key" release.
    void keys(const std::vector<std::string>& input)
    {
        // The first character is the direction and the rest is the key name, so "+X" presses X.
        // The items of one call go in, in the order given, before a single frame is run.
        for (const std::string& item : input) {
            CCKeyEvent key;
            key.key = code(item.substr(1));
            key.down = item[0] == '+';
            view->headless()->injectKey(key);
        }
        frame();
    }
    // Press and release fall in separate frames, so a tap takes two frames and the press is seen
    // before the key is up.
    void tap(const std::string& name)
    {
        keys({"+" + name});
        keys({"-" + name});
    }
    void shiftF(int n)
    {
        const std::string f = "F" + std::to_string(n);
        // Shift has to go down before the function key, or the key would arrive without its
        // modifier. It is let go after the key for the same reason.
        keys({"+LShift", "+" + f});
        keys({"-" + f, "-LShift"});
        frame();  // a screen's back acts after its close track
    }
    static OIS::KeyCode code(const std::string& name)
    {
        static const std::pair<const char*, OIS::KeyCode> names[] = {
            {"J", OIS::KC_J}, {"X", OIS::KC_X}, {"Z", OIS::KC_Z}, {"P", OIS::KC_P},
            {"F1", OIS::KC_F1}, {"F2", OIS::KC_F2}, {"LShift", OIS::KC_LSHIFT},
        };
        for (const auto& n : names) {
            if (name == n.first)
                return n.second;
        }
        // A misspelt name fails the test here; otherwise it would send an unassigned key and look
        // like input that was ignored.
        ADD_FAILURE() << name;
        return OIS::KC_UNASSIGNED;
    }

    QXModelGeneralSettings* settings = nullptr;
    EventHandler* handler = nullptr;
};

TEST_F(InputPaths, KeysReachTheBindingsTheMotorsAndTheOverlaysBoundButton)
{
    QXPScreenScene* scene = openWorld();
    ASSERT_NE(scene, nullptr);
    QXPInputController* input = scene->inputController();
    ASSERT_EQ(QXPInputController::currentInputController(), input);
    Recorder recorder;
    // The numbers in the recorder are action values: the jump arrives as 5, so one tap of J must
    // give "+5" and then "-5".
    input->subscribeAction(kActionJump, &recorder, 0);

    tap("J");
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"+5", "-5"}));

    // A motor of the scene's world turns while X is held, the other way with Z, and stops.
    QXPhysicsWorld* world = scene->physicsWorld();
    // A default body definition is static, which gives the fixed ground. The same definition is
    // then switched to dynamic for the wheel.
    b2BodyDef def;
    b2Body* ground = world->createBody(def);
    def.type = b2_dynamicBody;
    b2Body* wheel = world->createBody(def);
    b2RevoluteJointDef jointDef;
    jointDef.Initialize(ground, wheel, b2Vec2(0, 0));
    jointDef.enableMotor = true;
    auto* joint = static_cast<b2RevoluteJoint*>(world->createJoint(jointDef));
    ASSERT_NE(joint, nullptr);
    auto* linker = static_cast<QXModelLinker*>(controller()->createModel("QXModelLinker"));
    // The motor's speed comes from this attribute. With 3, holding X gives -3 and holding Z gives
    // +3.
    static_cast<QXPAttributeFloat*>(linker->attributeNamed("Speed"))->setValue(3.0f);
    input->addMotor(joint, linker);
    keys({"+X"});
    // The speed has to stay at -3 over several held frames, which shows that it is set and not
    // added up frame by frame.
    for (int i = 0; i < 3; ++i) {
        frame();
        EXPECT_FLOAT_EQ(joint->GetMotorSpeed(), -3.0f) << "held, frame " << i;
    }
    // X is still held, so the two directions cancel: -3 and +3 give 0. Letting X go leaves Z alone
    // and the speed becomes +3.
    keys({"+Z"});
    EXPECT_FLOAT_EQ(joint->GetMotorSpeed(), 0.0f);
    keys({"-X"});
    EXPECT_FLOAT_EQ(joint->GetMotorSpeed(), 3.0f);
    keys({"-Z"});
    EXPECT_FLOAT_EQ(joint->GetMotorSpeed(), 0.0f);

    // P belongs to the overlay's pause button, so it reaches no binding.
    recorder.seen.clear();
    tap("P");
    // One more frame after the tap, so that the pushed pause menu is in place before it is
    // checked.
    frame();
    EXPECT_TRUE(scene->isPaused());
    ASSERT_NE(scene->overlayUi(), nullptr);
    EXPECT_EQ(scene->overlayUi()->model()->key(), "PauseMenu");
    EXPECT_TRUE(recorder.seen.empty());
    // The recorder lives on the stack and the controller outlives this function, so it must be
    // taken off the list before the test returns.
    input->unsubscribeComponent(&recorder);
}

TEST_F(InputPaths, TheGamepadReachesTheRunningScenesControllerThroughTheRemap)
{
    OIS::JoyStickListener* pad = CCOISBridge::sharedBridge()->gamepadInput();
    OIS::JoyStickState state;
    // The state has to be given its axes and buttons by hand, since no real device fills it in.
    state.mAxes.resize(2);
    state.mButtons.resize(4, false);
    state.mAxes[0].abs = 32767;  // evdev X
    const OIS::JoyStickEvent event(nullptr, state);

    // The first half runs on a menu: the bridge still logs the raw button, but nothing is passed
    // on to a controller.
    ASSERT_TRUE(flow()->pushUi("Load", false));
    runCurrent();
    pad->buttonPressed(event, 0);
    pad->buttonReleased(event, 0);
    EXPECT_TRUE(logged("Button Pressed : 0"));
    EXPECT_FALSE(logged("Gamepad press button")) << "dropped on a menu";

    QXPScreenScene* scene = openWorld();
    ASSERT_NE(scene, nullptr);
    Recorder recorder;
    for (int action : {kActionMoveUp, kActionMoveRight, kActionJump})
        scene->inputController()->subscribeAction(action, &recorder, 0);
    pad->buttonPressed(event, 0);
    pad->buttonReleased(event, 0);
    // A diagonal holds two directions at once, so a single move of the hat gives two presses, "+1"
    // and "+3". Centring it gives both releases.
    state.mPOV[0].direction = OIS::Pov::North | OIS::Pov::East;
    pad->povMoved(OIS::JoyStickEvent(nullptr, state), 0);
    state.mPOV[0].direction = OIS::Pov::Centered;
    pad->povMoved(OIS::JoyStickEvent(nullptr, state), 0);
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"+5", "-5", "+1", "+3", "-1", "-3"}));
    pad->axisMoved(event, 0);
    EXPECT_TRUE(logged("Gamepad axis: 1   value: 32767")) << "evdev X arrives as axis 1";
    scene->inputController()->unsubscribeComponent(&recorder);
}

TEST_F(InputPaths, KeypadBackAndMenuComeOnceEachAfterManySceneAndMenuRoundTrips)
{
    CCKeypadDispatcher* keypad = director()->getKeypadDispatcher();
    ASSERT_TRUE(flow()->pushUi("Load", false));
    runCurrent();
    // A delegate left behind by one trip would answer again in the next, so repeating the trip
    // turns a leak into a count that is too high.
    for (int trip = 0; trip < 5; ++trip) {
        SCOPED_TRACE("round trip " + std::to_string(trip));
        // On the menu: a key asks for a controller, then Shift+F1 and Shift+F2.
        ASSERT_EQ(running()->model()->key(), "Menu");
        tap("J");
        // The log is not cleared between trips, so each check compares with a count taken just
        // before the key.
        int menuBacks = countLogged("[QXPScreenUi] keyBackClicked");
        int sceneBacks = countLogged("[QXPScreenScene] - key back clicked");
        const int forwarded = countLogged("key Back CLCIKED");
        shiftF(1);
        EXPECT_EQ(countLogged("[QXPScreenUi] keyBackClicked"), menuBacks + 1);
        EXPECT_EQ(countLogged("key Back CLCIKED"), forwarded + 1);
        shiftF(2);  // the menu key means nothing to the player
        EXPECT_EQ(countLogged("[QXPScreenUi] keyBackClicked"), menuBacks + 1);
        EXPECT_EQ(countLogged("[QXPScreenScene] - key back clicked"), sceneBacks);
        EXPECT_EQ(running()->model()->key(), "Menu");

        // In the world: the scene takes the keypad itself, once; back pauses, back again resumes.
        QXPScreenScene* scene = openWorld();
        ASSERT_NE(scene, nullptr);
        tap("J");
        menuBacks = countLogged("[QXPScreenUi] keyBackClicked");
        sceneBacks = countLogged("[QXPScreenScene] - key back clicked");
        // In the world the back key must reach the scene and not the UI screen's handler as well,
        // or a single press would pause and resume at once.
        shiftF(1);
        EXPECT_EQ(countLogged("[QXPScreenScene] - key back clicked"), sceneBacks + 1);
        EXPECT_EQ(countLogged("[QXPScreenUi] keyBackClicked"), menuBacks);
        EXPECT_TRUE(scene->isPaused());
        EXPECT_EQ(scene->overlayUi()->model()->key(), "PauseMenu");
        // The same key now resumes: the scene's count goes up by one more and the overlay returns
        // from the pause menu to the HUD.
        shiftF(1);
        EXPECT_EQ(countLogged("[QXPScreenScene] - key back clicked"), sceneBacks + 2);
        EXPECT_FALSE(scene->isPaused());
        EXPECT_EQ(scene->overlayUi()->model()->key(), "HUD");
        shiftF(2);
        EXPECT_EQ(countLogged("[QXPScreenScene] - key back clicked"), sceneBacks + 2);
        EXPECT_LE(keypad->delegateCount(), 2u) << "the forwarder and the running scene";

        openMenu();
        EXPECT_EQ(keypad->delegateCount(), 1u) << "the forwarder alone";
    }
}

}  // namespace
