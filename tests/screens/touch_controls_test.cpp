// Joystick, swipe area and tilt control with injected touches, clock steps and samples.
#include "controls_support.h"
#include "director/CCDirector.h"
#include "input/CCAccelerometer.h"
#include "input/CCTouchDispatcher.h"
#include "model/QXModelGeneralSettings.h"
#include "model/catalog/QXModelObjectUi.h"
#include "runtime/QXPInputController.h"
#include "screens/objects/QXPControlObjects.h"
#include "screens/objects/QXPObjectAccelerometer.h"
#include "screens/objects/QXPObjectManipulator.h"
#include "screens/objects/QXPObjectSwipeControl.h"

using namespace cocos2d;

namespace qxscreens {
namespace {

// The controls sit at design (300, 200): view (300, 440) with the 640-point-high view.
constexpr float kX = 300.0f;
constexpr float kViewY = 440.0f;

class TouchControlsTest : public ControlsTest {
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        // The shared controller gets the addresses of two fixture members, so TearDown has to
        // purge it before they are destroyed.
        QXPInputController::sharedInputController()->addCharacter(&character);
        // The four swipe actions: the cases further down expect 13 for left, 14 for right, 15 for
        // up and 16 for down.
        QXPInputController::sharedInputController()->subscribeAction(13, &subscriber, 0);
        QXPInputController::sharedInputController()->subscribeAction(14, &subscriber, 0);
        QXPInputController::sharedInputController()->subscribeAction(15, &subscriber, 0);
        QXPInputController::sharedInputController()->subscribeAction(16, &subscriber, 0);
        root = CCNode::create();
        // The node is autoreleased and has no parent, so this retain keeps it through the test.
        // TearDown releases it.
        root->retain();
    }
    void TearDown() override
    {
        // Controls leave the dispatcher before the root that holds them is released. The shared
        // tilt control goes next, while the director still has its accelerometer, and the base
        // fixture comes last.
        director()->getTouchDispatcher()->removeAllDelegates();
        root->release();
        QXPObjectAccelerometer::destroyShared();
        QXPInputController::purgeSharedInstance();
        ControlsTest::TearDown();
    }

    // Makes a stick from a model, the way a screen would, but under root and not on a running
    // screen. Model positions are in design points, so y is 200 here and kViewY in touches.
    QXPObjectButtonJoystick* joystick(const char* style, float sensitivity, float rotation = 0.0f)
    {
        auto* model = make<QXModelObjectManipulator>("QXModelObjectManipulator");
        setEnum(model, "Control Style", style);
        setFloat(model, "Sensitivity", sensitivity);
        model->setRotation(rotation);
        model->setPosition(ccp(kX, 200.0f));
        QXPObjectButtonJoystick* made = QXPObjectButtonJoystick::create(model);
        root->addChild(made);
        return made;
    }
    QXPObjectSwipeControl* swipe()
    {
        auto* model = make<QXModelObjectSwipeControl>("QXModelObjectSwipeControl");
        model->setPosition(ccp(kX, 200.0f));
        QXPObjectSwipeControl* made = QXPObjectSwipeControl::create(model);
        root->addChild(made);
        return made;
    }
    // Through the dispatcher, as the window delivers them.
    void send(int phase, CCTouch* touch)
    {
        // Each call delivers a set with a single touch and no event. Phase 0 begins, 1 moves, and
        // any other value ends the touch.
        CCSet* set = CCSet::create();
        set->addObject(touch);
        CCTouchDispatcher* dispatcher = director()->getTouchDispatcher();
        if (phase == 0)
            dispatcher->touchesBegan(set, nullptr);
        else if (phase == 1)
            dispatcher->touchesMoved(set, nullptr);
        else
            dispatcher->touchesEnded(set, nullptr);
    }

    RecordingCharacter character;
    RecordingSubscriber subscriber;
    CCNode* root = nullptr;
};

// Bypasses the dispatcher and asks the stick directly. 60 points right of the centre is refused,
// while 40 right and 40 up is claimed, which a circle of radius 50 would refuse.
TEST_F(TouchControlsTest, JoystickClaimsOnlyTouchesInsideItsSquare)
{
    QXPObjectButtonJoystick* stick = joystick("kControlStyleRelative", 1.0f);
    Finger finger;
    EXPECT_FALSE(stick->ccTouchBegan(finger.at(kX + 60.0f, kViewY), nullptr));
    // The logged location is relative to the stick's centre, here 60 to the right and 0 up.
    EXPECT_TRUE(logged("location :60.000000 0.000000"));
    EXPECT_TRUE(stick->ccTouchBegan(finger.at(kX + 40.0f, kViewY - 40.0f), nullptr));
    EXPECT_FLOAT_EQ(stick->startPoint().x, kX + 40.0f);
}

// View y grows downwards and the direction's y upwards, so a move of (50, -20) steers by (0.5,
// 0.2), a hundredth per point. With the stick turned by 90 degrees, (10, 0) becomes (0, 0.1). The
// absolute style moves the character and leaves the direction alone: (10, 0) at sensitivity 2
// gives (2, 0).
TEST_F(TouchControlsTest, JoystickSteersByStyleSensitivityAndRotation)
{
    struct Case {
        const char* style;
        float sensitivity;
        float rotation;
        CCPoint move;  // view points after the press at the centre
        CCPoint direction;
        CCPoint moved;
    } cases[] = {
        {"kControlStyleRelative", 1.0f, 0.0f, ccp(50.0f, -20.0f), ccp(0.5f, 0.2f), ccp(0.0f, 0.0f)},
        {"kControlStyleRelative", 1.0f, 90.0f, ccp(10.0f, 0.0f), ccp(0.0f, 0.1f), ccp(0.0f, 0.0f)},
        {"kControlStyleAbsolute", 2.0f, 0.0f, ccp(10.0f, 0.0f), ccp(-99.0f, -99.0f), ccp(2.0f, 0.0f)},
    };
    for (const Case& c : cases) {
        // A value no case produces by steering, so a direction that was never written can be told
        // from one set to zero.
        character.direction = ccp(-99.0f, -99.0f);
        character.moved = CCPointZero;
        QXPObjectButtonJoystick* stick = joystick(c.style, c.sensitivity, c.rotation);
        Finger finger;
        ASSERT_TRUE(stick->ccTouchBegan(finger.at(kX, kViewY), nullptr));
        stick->ccTouchMoved(finger.at(kX + c.move.x, kViewY + c.move.y), nullptr);
        EXPECT_NEAR(character.direction.x, c.direction.x, 1e-4f) << c.style << " " << c.rotation;
        EXPECT_NEAR(character.direction.y, c.direction.y, 1e-4f) << c.style << " " << c.rotation;
        EXPECT_NEAR(character.moved.x, c.moved.x, 1e-4f);
        EXPECT_NEAR(character.moved.y, c.moved.y, 1e-4f);
        stick->ccTouchEnded(finger.touch(), nullptr);
        // Lifting the finger zeroes the direction in both styles, even where it still held -99.
        EXPECT_EQ(character.direction.x, 0.0f);
        EXPECT_EQ(character.direction.y, 0.0f);
        // Removed from the dispatcher as well as from the root, so the next case starts without a
        // stick left from this one.
        director()->getTouchDispatcher()->removeDelegate(stick);
        stick->removeFromParent();
    }
}

TEST_F(TouchControlsTest, HiddenControlsTakeNoTouches)
{
    QXPObjectButtonJoystick* stick = joystick("kControlStyleRelative", 1.0f);
    QXPObjectSwipeControl* area = swipe();
    // The parent is hidden and not the controls, so they have to look up the tree; their own
    // visible flags stay set.
    root->setVisible(false);
    Finger finger;
    EXPECT_FALSE(stick->ccTouchBegan(finger.at(kX, kViewY), nullptr));
    EXPECT_FALSE(area->ccTouchBegan(finger.at(kX, kViewY), nullptr));
    root->setVisible(true);
    EXPECT_TRUE(area->ccTouchBegan(finger.at(kX, kViewY), nullptr));
}

// A stroke is judged on the move, not on the lift. The limit is strict: exactly 30 points sends
// nothing and stays pending, while 31 fires. When both axes pass, x wins, so (35, 35) sends 14 and
// not 16. At 0.6 seconds the stroke is dropped: nothing is sent and nothing stays pending.
TEST_F(TouchControlsTest, SwipeStrokesPastThirtyPointsWithinHalfASecondSendOneAction)
{
    struct Case {
        const char* what;
        CCPoint stroke;
        double seconds;
        std::vector<int> sent;
        bool stillPending;
    } cases[] = {
        {"left", ccp(-40.0f, 0.0f), 0.3, {13}, false},
        {"right", ccp(40.0f, 0.0f), 0.1, {14}, false},
        {"up", ccp(0.0f, -31.0f), 0.1, {15}, false},
        {"down", ccp(0.0f, 31.0f), 0.1, {16}, false},
        {"diagonal: x first", ccp(35.0f, 35.0f), 0.1, {14}, false},
        {"exactly 30", ccp(30.0f, -30.0f), 0.1, {}, true},
        {"too slow", ccp(-40.0f, 0.0f), 0.6, {}, false},
    };
    for (const Case& c : cases) {
        // The subscriber is shared by the cases, so actions sent by the one before must not count
        // here.
        subscriber.actions.clear();
        QXPObjectSwipeControl* area = swipe();
        Finger finger;
        send(0, finger.at(kX, kViewY));
        ASSERT_TRUE(area->swipePending()) << c.what;
        // The time passes between press and move, so the move sees the full duration of the
        // stroke.
        clock.advance(c.seconds);
        send(1, finger.at(kX + c.stroke.x, kViewY + c.stroke.y));
        EXPECT_EQ(area->swipePending(), c.stillPending) << c.what;
        // A fired or too slow stroke sends nothing more, however far it goes.
        if (!c.stillPending)
            send(1, finger.at(kX + c.stroke.x * 3.0f, kViewY + c.stroke.y * 3.0f));
        EXPECT_EQ(subscriber.actions, c.sent) << c.what;
        send(2, finger.touch());
        // Lifting the finger also ends a stroke that was still pending, as in the case of exactly
        // 30.
        EXPECT_FALSE(area->swipePending());
        director()->getTouchDispatcher()->removeDelegate(area);
        area->removeFromParent();
    }
}

TEST_F(TouchControlsTest, SwipesCountFromTheViewEdgeAndIgnoreWallClockJumps)
{
    auto* model = make<QXModelObjectSwipeControl>("QXModelObjectSwipeControl");
    // The unscaled square reaches 50 points each way from its centre, so a scale of 4 makes that
    // 200. View y 600 is design y 40, which lies inside.
    model->setScale(ccp(4.0f, 4.0f));
    QXPObjectSwipeControl* area = QXPObjectSwipeControl::create(model);
    root->addChild(area);
    Finger finger;
    // Design (0, 0) is the view's last row; the first column (view x 0) inside the square.
    send(0, finger.at(0.0f, 600.0f));
    clock.setWallSeconds(1.0);  // the wall clock jumps back
    // Only this tenth of a second counts towards the limit. The move from 600 to 560 is 40 points
    // up, hence action 15.
    clock.advance(0.1);
    send(1, finger.at(0.0f, 560.0f));
    EXPECT_EQ(subscriber.actions, std::vector<int>{15});
}

TEST_F(TouchControlsTest, AnUntouchedSwipeModelGivesAHundredPointSquareAtTheOrigin)
{
    QXPObjectSwipeControl* area =
        QXPObjectSwipeControl::create(make<QXModelObjectSwipeControl>("QXModelObjectSwipeControl"));
    root->addChild(area);
    Finger finger;
    // View y 639 is design y 1. With a half side of 50 around the origin, x 49 is inside and x 51
    // is outside.
    EXPECT_TRUE(area->ccTouchBegan(finger.at(49.0f, 640.0f - 1.0f), nullptr));
    EXPECT_FALSE(area->ccTouchBegan(finger.at(51.0f, 640.0f - 1.0f), nullptr));
    EXPECT_NE(area->getUserObject(), nullptr);
}

class TiltTest : public TouchControlsTest {
protected:
    // The strings are enum keys for the control type and the axes it may use. The model does
    // nothing until a test hands it to the shared control.
    QXModelObjectAccelerometer* tiltModel(const char* type, const char* axes, float sensitivity)
    {
        auto* model = make<QXModelObjectAccelerometer>("QXModelObjectAccelerometer");
        setEnum(model, "Control Type", type);
        setEnum(model, "Active Axes", axes);
        setFloat(model, "Sensitivity", sensitivity);
        return model;
    }
    // Goes through the director's accelerometer, as a device sample would, with z and the
    // timestamp left at 0.
    void sample(double x, double y) { director()->getAccelerometer()->update(x, y, 0.0, 0.0); }
};

// Sensitivity 2 turns the sample (0.5, 0.25) into (1, 0.5), and an axis that is not active comes
// out as 0. All three cases share one control, so setModel has to replace the previous settings
// completely.
TEST_F(TiltTest, MoveControlFiltersAxesAndScalesBySensitivity)
{
    struct Case {
        const char* axes;
        CCPoint direction;
    } cases[] = {
        {"kActiveAxeY", ccp(0.0f, 0.5f)},
        {"kActiveAxeX", ccp(1.0f, 0.0f)},
        {"kActiveAxeBoth", ccp(1.0f, 0.5f)},
    };
    for (const Case& c : cases) {
        QXPObjectAccelerometer::sharedInstance()->setModel(tiltModel("kControlTypeMove", c.axes, 2.0f));
        sample(0.5, 0.25);
        EXPECT_FLOAT_EQ(character.direction.x, c.direction.x) << c.axes;
        EXPECT_FLOAT_EQ(character.direction.y, c.direction.y) << c.axes;
    }
    // Without a model the control is off.
    QXPObjectAccelerometer::sharedInstance()->setModel(nullptr);
    // A marker value: if the sample were still handled, it would be overwritten.
    character.direction = ccp(7.0f, 7.0f);
    sample(0.5, 0.25);
    EXPECT_FLOAT_EQ(character.direction.x, 7.0f);
}

// The sign picks the side and the size sets the factor, which is doubled and capped at 1 in these
// samples: 0.3 gives 0.6, while -0.8 would give 1.6 and ends at 1. Starting one side also stops
// the other.
TEST_F(TiltTest, RotationControlLeansByTheSampleInLandscapeOnly)
{
    QXPObjectAccelerometer::sharedInstance()->setModel(tiltModel("kControlTypeRotate", "kActiveAxeBoth", 1.0f));
    sample(0.3, 0.0);
    EXPECT_FLOAT_EQ(character.rotationFactor, 0.6f);
    EXPECT_EQ(character.log, (std::vector<std::string>{"startRight", "stopLeft"}));
    character.log.clear();
    sample(-0.8, 0.0);
    EXPECT_FLOAT_EQ(character.rotationFactor, 1.0f);
    EXPECT_EQ(character.log, (std::vector<std::string>{"startLeft", "stopRight"}));

    // Settings read from no file are a portrait game's.
    auto* settings = make<QXModelGeneralSettings>("QXModelGeneralSettings");
    // Making this model is enough to change the outcome: the same sample that leaned the character
    // above now reaches it no more.
    ASSERT_EQ(settings->orientation(), 1);
    character.log.clear();
    sample(0.3, 0.0);
    EXPECT_TRUE(character.log.empty());
}

TEST_F(TiltTest, UiScreensForgetTheModelAndTheControlLeavesWithoutMakingADirector)
{
    QXPObjectAccelerometer* tilt = QXPObjectAccelerometer::sharedInstance();
    EXPECT_EQ(director()->getAccelerometer()->getDelegate(), tilt);
    tilt->setModel(tiltModel("kControlTypeMove", "kActiveAxeBoth", 1.0f));
    QXNode* menu = node("QXNodeUI", uiScreen("Menu"));
    startGraph(menu);
    ASSERT_TRUE(flow()->pushUi("Load", false));
    runCurrent();
    // Running a UI screen clears the model, so a tilt set up for gameplay does not steer behind a
    // menu.
    EXPECT_EQ(tilt->model(), nullptr);

    // The director goes before the control. destroyShared then has to ask existingDirector, since
    // sharedDirector would make a new one and fail the check below.
    CCDirector::purgeSharedDirector();
    ASSERT_EQ(CCDirector::existingDirector(), nullptr);
    QXPObjectAccelerometer::destroyShared();
    EXPECT_EQ(CCDirector::existingDirector(), nullptr);
    EXPECT_EQ(QXPObjectAccelerometer::existingInstance(), nullptr);
}

}  // namespace
}  // namespace qxscreens

namespace qxscreens {
namespace {

TEST_F(TouchControlsTest, ControlsBuiltByAScreenLeaveTheDispatcherWithIt)
{
    // Called before the screen is built, because views are made by whatever builders are
    // registered at that moment.
    registerControlObjects();
    QXModelScreen* menu = uiScreen("Menu");
    auto* stickModel = make<QXModelObjectManipulator>("QXModelObjectManipulator");
    auto* swipeModel = make<QXModelObjectSwipeControl>("QXModelObjectSwipeControl");
    menu->addChild(stickModel);
    menu->addChild(swipeModel);
    QXNode* menuNode = node("QXNodeUI", menu);
    QXNode* other = node("QXNodeUI", uiScreen("Other"));
    startGraph(menuNode);
    link(menuNode, "Other", other);
    flow()->pushUi("Load", false);
    runCurrent();
    // A cast across the hierarchy, from the view node to its touch interface. It gives null when
    // no view was made or the view takes no touches.
    CCTouchDelegate* stick = dynamic_cast<CCTouchDelegate*>(running()->objectForModel(stickModel));
    CCTouchDelegate* area = dynamic_cast<CCTouchDelegate*>(running()->objectForModel(swipeModel));
    ASSERT_NE(stick, nullptr);
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(director()->getTouchDispatcher()->hasDelegate(stick));
    flow()->pushUi("Other", false);
    runCurrent();
    // One more frame after the switch, so the replaced screen has time to be let go.
    frame();
    // Both views may be destroyed by now, so the pointers serve as addresses to look up and must
    // not be used to reach the objects.
    EXPECT_FALSE(director()->getTouchDispatcher()->hasDelegate(stick));
    EXPECT_FALSE(director()->getTouchDispatcher()->hasDelegate(area));
}

}  // namespace
}  // namespace qxscreens
