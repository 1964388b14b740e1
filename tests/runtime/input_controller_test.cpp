/*
 * Runs QXPInputController on a headless cocos2d engine and checks where an action goes: to
 * characters, subscribers, spawners and Box2D motors, and from keys to buttons or the running
 * screen. The fakes record the calls they get in lists or fields, which the tests compare with the
 * expected sequence. Before a test starts, the fixture resets the engine, clears the model
 * controller, sets the running-screen source and then asks for the shared controller. That
 * controller lives in a single slot: constructing another one replaces it, so a test that does so
 * must stop using the old pointer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>
#include <box2d/box2d.h>

#include "cocos2d.h"
#include "model/QXModelController.h"
#include "model/QXModelGeneralSettings.h"
#include "model/attributes/QXPAttributeFloat.h"
#include "model/attributes/QXPAttributeKey.h"
#include "model/catalog/QXModelPlacedAssets.h"
#include "model/flow/QXModelLevelSection.h"
#include "model/flow/QXModelLinker.h"
#include "model/flow/QXModelObject.h"
#include "physics/QXPhysicsWorld.h"
#include "runtime/QXPActionSpawner.h"
#include "runtime/QXPActionSubscriber.h"
#include "runtime/QXPControllableCharacter.h"
#include "runtime/QXPInputController.h"
#include "runtime/QXPInputScreen.h"
#include "runtime/QXPKeypadForwarder.h"

USING_NS_CC;

namespace {

// A character that records what the controller asks of it.
class FakeCharacter : public CCNode, public QXPControllableCharacter {
public:
    // The result is autoreleased: it lasts until the pool is drained unless something retains it,
    // such as the controller or a parent node.
    static FakeCharacter* create()
    {
        auto* c = new FakeCharacter();
        c->init();
        c->autorelease();
        return c;
    }
    CCNode* characterNode() override { return this; }
    int characterState() const override { return state; }
    void setCharacterState(int s) override { state = s; }
    void setInvincible(bool on) override { invincible = on; }
    void jump() override { calls.push_back("jump"); }
    void releaseJump() override { calls.push_back("releaseJump"); }
    void startRotateLeft() override { calls.push_back("startRotateLeft"); }
    void stopRotateLeft() override { calls.push_back("stopRotateLeft"); }
    void startRotateRight() override { calls.push_back("startRotateRight"); }
    void stopRotateRight() override { calls.push_back("stopRotateRight"); }
    void setShooting(bool on) override { calls.push_back(on ? "shoot" : "stopShoot"); }
    void setMoveDirection(float x, float y) override { direction = CCPoint(x, y); }
    void setMoveX(float x) override { moveX = x; }
    void setMoveY(float y) override { moveY = y; }
    // Records the offset and leaves the position alone, so movement by input can be told apart
    // from a teleport.
    void moveBy(float dx, float dy) override { inputMoves.push_back(CCPoint(dx, dy)); }
    bool hasFixedPosition() const override { return fixed; }
    CCPoint targetPosition() const override { return target; }
    void setTargetPosition(const CCPoint& p) override { target = p; }
    // Counts as well as moves, so a test can tell that a character was not teleported at all, even
    // when its position looks right.
    void teleport(const CCPoint& p) override
    {
        setPosition(p);
        ++teleports;
    }
    void update(float) override { ++updates; }
    b2AABB physicsAABB() override { return box; }
    QXModelComponentHealth* healthComponentModel() override { return nullptr; }

    int state = 0;
    // Starts on, so that killCharacters switching it off is visible.
    bool invincible = true;
    // When set, the controller works with `target` as the character's place and not with the
    // node's position.
    bool fixed = false;
    CCPoint target;
    CCPoint direction;
    // 9 lies outside the -1 to 1 range of an axis, so an expected 0 proves that the controller
    // wrote it.
    float moveX = 9.0f, moveY = 9.0f;
    int teleports = 0;
    int updates = 0;
    std::vector<CCPoint> inputMoves;
    std::vector<std::string> calls;
    // In physics units, not points; the controller converts when it reports bounds.
    b2AABB box{b2Vec2(0, 0), b2Vec2(0, 0)};
};

// Stores an action as its number with + for a press and - for a release. The hook runs after the
// entry is stored, so a test can unsubscribe or replace the controller from inside the callback
// and still see that the call arrived.
struct Recorder : QXPActionSubscriber {
    std::vector<std::string> seen;
    std::function<void()> onCall;
    void actionPressed(int action, CCObject*) override
    {
        seen.push_back("+" + std::to_string(action));
        if (onCall) {
            onCall();
        }
    }
    void actionReleased(int action, CCObject*) override
    {
        seen.push_back("-" + std::to_string(action));
        if (onCall) {
            onCall();
        }
    }
};

// Stores the on and off calls in order, so a press followed by a release reads true, false.
struct Spawner : QXPActionSpawner {
    std::vector<bool> calls;
    void setSpawning(bool on) override { calls.push_back(on); }
};

// A screen: a layer that counts keypad calls and highlight moves.
class FakeScreen : public CCLayer, public QXPInputScreen {
public:
    static FakeScreen* create()
    {
        auto* s = new FakeScreen();
        s->init();
        s->autorelease();
        return s;
    }
    void activateHighlightedButton() override { calls.push_back("activate"); }
    void moveHighlight(int direction) override { calls.push_back("move" + std::to_string(direction)); }
    // The screen is its own layer, so the forwarder can ask it whether it already takes the keypad
    // itself.
    CCLayer* inputLayer() override { return this; }
    void keyBackClicked() override { calls.push_back("back"); }
    // Key codes are stored as they arrive, which lets a test check that they were passed on
    // unchanged.
    void onKeyDown(int key) override { calls.push_back("down" + std::to_string(key)); }
    void onKeyUp(int key) override { calls.push_back("up" + std::to_string(key)); }
    std::vector<std::string> calls;
};

// The screen source is a plain function with no object behind it, so the current screen has to sit
// in a global. Null means that no screen is running.
FakeScreen* g_running = nullptr;
QXPInputScreen* runningScreen() { return g_running; }

// A button target that counts activations.
class Target : public CCObject {
public:
    int activations = 0;
    void onActivate(CCObject*) { ++activations; }
};

// Gives each test a fresh engine, an empty model controller and the shared input controller, and
// collects debug log lines for logged(). The `controller` pointer is not owned here: a test that
// replaces the shared one has to update it before using it again.
class InputControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ccResetEngine();
        // The sink captures the fixture, so TearDown has to remove it before the fixture goes
        // away.
        setDebugLogSink([this](const char* line) { log.push_back(line); });
        CCEGLView* view = CCEGLView::createHeadless(1136, 640);
        CCDirector::sharedDirector()->setOpenGLView(view);
        QXModelController::sharedInstance()->clean();
        g_running = nullptr;
        QXPInputScreen::setRunningScreenSource(&runningScreen);
        // Made by this call, since none exists yet. A controller made this way is freed when
        // another takes the slot.
        controller = QXPInputController::sharedInputController();
    }

    void TearDown() override
    {
        QXPInputScreen::setRunningScreenSource(nullptr);
        g_running = nullptr;
        QXModelController::sharedInstance()->clean();
        ccResetEngine();
        // Removed last, so that lines logged while the engine is reset still go to a live `log`.
        setDebugLogSink(nullptr);
    }

    // The controller keeps its own reference, so the returned pointer stays valid until the
    // character is removed, even after the pool is drained.
    FakeCharacter* addCharacter()
    {
        FakeCharacter* c = FakeCharacter::create();
        controller->addCharacter(c);
        return c;
    }

    // Compares whole lines, so `text` must match the message exactly, spacing included.
    bool logged(const std::string& text) const
    {
        for (const std::string& line : log) {
            if (line == text) {
                return true;
            }
        }
        return false;
    }

    QXPInputController* controller = nullptr;
    std::vector<std::string> log;
};

TEST_F(InputControllerTest, NewestControllerIsSharedAndPurgeForgetsIt)
{
    EXPECT_EQ(QXPInputController::currentInputController(), controller);
    // The constructor takes the shared slot by itself; no call is needed to install it. From here
    // on the `controller` pointer is dead.
    auto* scene = new QXPInputController();
    EXPECT_EQ(QXPInputController::sharedInputController(), scene);
    QXPInputController::purgeSharedInstance();
    EXPECT_EQ(QXPInputController::currentInputController(), nullptr);
    // Both are gone: the one made on first use went when the scene's took the slot.
    EXPECT_EQ(std::count(log.begin(), log.end(), "QXPInputController - deallocated"), 2);
    // After a purge the next request makes a new controller, so the fixture's pointer is valid
    // again.
    controller = QXPInputController::sharedInputController();
    EXPECT_NE(controller, nullptr);
}

TEST_F(InputControllerTest, HeldMoveActionsSumToTheDirection)
{
    FakeCharacter* c = addCharacter();
    struct Step {
        bool press;
        int action;
        CCPoint want;
    };
    // The steps build on each other, so their order matters: each expected direction is the sum of
    // the presses still held at that point.
    const Step steps[] = {
        {true, kActionMoveRight, CCPoint(1, 0)},
        {true, kActionMoveUp, CCPoint(1, 1)},
        {false, kActionMoveUp, CCPoint(1, 0)},
        {true, kActionMoveRight, CCPoint(2, 0)}, // keyboard and on-screen button both held
        {true, kActionMoveLeft, CCPoint(1, 0)},
        {false, kActionMoveRight, CCPoint(-1, 0)}, // one release drops both presses
        {false, kActionMoveLeft, CCPoint(0, 0)},
    };
    for (const Step& step : steps) {
        if (step.press) {
            controller->actionPressed(step.action, nullptr);
        } else {
            controller->actionReleased(step.action, nullptr);
        }
        EXPECT_EQ(c->direction.x, step.want.x) << (step.press ? "press " : "release ") << step.action;
        EXPECT_EQ(c->direction.y, step.want.y) << (step.press ? "press " : "release ") << step.action;
    }
    // A character added while a key is held moves at once.
    controller->actionPressed(kActionMoveDown, nullptr);
    // Move down is still held, so adding the character hands it (0,-1) without waiting for another
    // key event.
    FakeCharacter* late = addCharacter();
    EXPECT_EQ(late->direction.y, -1.0f);
}

TEST_F(InputControllerTest, CharacterActionsSkipDefeatedButSubscribersAndSpawnersRun)
{
    FakeCharacter* alive = addCharacter();
    FakeCharacter* defeated = addCharacter();
    // A defeated character stays in the controller's list, and character actions pass it by.
    defeated->state = QXPControllableCharacter::kStateDefeated;
    Recorder recorder;
    Spawner spawner;
    controller->subscribeAction(kActionJump, &recorder, 0);
    controller->addSpawner(&spawner, kActionJump);

    const std::pair<int, std::vector<std::string>> table[] = {
        {kActionJump, {"jump", "releaseJump"}},
        {kActionRotateLeft, {"startRotateLeft", "stopRotateLeft"}},
        {kActionRotateRight, {"startRotateRight", "stopRotateRight"}},
        {kActionShoot, {"shoot", "stopShoot"}},
    };
    // Clears the list per row, so each comparison holds one press and its release.
    for (const auto& row : table) {
        alive->calls.clear();
        controller->actionPressed(row.first, nullptr);
        controller->actionReleased(row.first, nullptr);
        EXPECT_EQ(alive->calls, row.second) << "action " << row.first;
    }
    EXPECT_TRUE(defeated->calls.empty());
    // The subscriber asked for the jump action alone, whose number is 5, so the other three rows
    // leave no trace here. The spawner is tied to the same action.
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"+5", "-5"}));
    EXPECT_EQ(spawner.calls, (std::vector<bool>{true, false}));

    controller->removeSpawner(&spawner);
    controller->actionPressed(kActionJump, nullptr);
    // Still the two calls from the first press and release: the removed spawner no longer hears
    // the action.
    EXPECT_EQ(spawner.calls.size(), 2u);
    // One character that is not defeated is enough.
    EXPECT_TRUE(controller->hasAliveCharacters());
}

TEST_F(InputControllerTest, SubscriberFiltersBySenderModelId)
{
    QXModelLinker* model = new QXModelLinker();
    CCMenuItem* button = CCMenuItem::create();
    // The controller finds a button's model through its user object; the model's id is what the
    // subscriptions filter on.
    button->setUserObject(model);
    const int id = static_cast<int>(model->id());
    Recorder any, same, other;
    // A filter of 0 accepts whatever sender comes. The other two accept their own id, and id + 1
    // belongs to no button here.
    controller->subscribeAction(kActionButtonPressed, &any, 0);
    controller->subscribeAction(kActionButtonPressed, &same, id);
    controller->subscribeAction(kActionButtonPressed, &other, id + 1);

    controller->actionPressed(kActionButtonPressed, button);
    EXPECT_EQ(any.seen.size(), 1u);
    EXPECT_EQ(same.seen.size(), 1u);
    EXPECT_TRUE(other.seen.empty());

    // Without a sender there is no id to compare, so the filters do not apply. The counts are now
    // 2, 2 and 1.
    controller->actionPressed(kActionButtonPressed, nullptr); // keyboard: everyone
    EXPECT_EQ(other.seen.size(), 1u);

    // A button without a model reaches only the unfiltered subscriber.
    CCMenuItem* bare = CCMenuItem::create();
    // The 0 at the end reaches the subscriber as a press, recorded as +11. There is a sender but
    // no id, so a filtered subscriber cannot match.
    controller->notifyAction(bare, kActionButtonPressed, 0);
    EXPECT_EQ(any.seen.size(), 3u);
    EXPECT_EQ(same.seen.size(), 2u);
    EXPECT_EQ(any.seen.back(), "+11");
    // Drops the reference from new.
    model->release();
}

TEST_F(InputControllerTest, CallbacksMayUnsubscribeDuringTheWalk)
{
    Recorder first, second, third;
    controller->subscribeAction(kActionSwipeLeft, &first, 0);
    controller->subscribeAction(kActionSwipeLeft, &second, 0);
    controller->subscribeAction(kActionSwipeLeft, &third, 0);
    // Runs in the middle of the walk: it removes the entry that comes next and appends a second
    // one for `third`. The walk has to cope with both while it goes through the list.
    first.onCall = [this, &second, &third] {
        controller->unsubscribeComponent(&second); // second may be gone now: never called
        controller->subscribeAction(kActionSwipeLeft, &third, 0);
    };
    controller->notifyAction(nullptr, kActionSwipeLeft, 0);
    EXPECT_EQ(first.seen.size(), 1u);
    EXPECT_TRUE(second.seen.empty());
    EXPECT_EQ(third.seen.size(), 1u) << "an entry added during the walk waits for the next one";
    EXPECT_TRUE(logged("action unsubscribed"));

    // Only the first entry per action goes.
    third.onCall = nullptr;
    // Without this, the next walk would change the subscriptions again and upset the count.
    first.onCall = nullptr;
    controller->unsubscribeComponent(&third);
    controller->notifyAction(nullptr, kActionSwipeLeft, 0);
    // One call from the first walk and one from the second: of its two entries, one was removed
    // and the other is still active.
    EXPECT_EQ(third.seen.size(), 2u);
}

TEST_F(InputControllerTest, AControllerMadeOnFirstUseOutlivesTheCallThatReplacesIt)
{
    // A key on a UI screen opens a scene, whose own controller takes the slot mid-call.
    Recorder opener;
    Spawner spawner;
    QXPInputController* scene = nullptr;
    // Constructing the new controller replaces the one whose actionPressed is running, so the old
    // one must not be freed until that call has returned.
    opener.onCall = [&scene] { scene = new QXPInputController(); };
    controller->subscribeAction(kActionButtonPressed, &opener, 0);
    controller->addSpawner(&spawner, kActionButtonPressed);
    controller->actionPressed(kActionButtonPressed, nullptr);
    EXPECT_EQ(spawner.calls.size(), 1u) << "the old controller finished its call";
    EXPECT_EQ(QXPInputController::currentInputController(), scene);
    // Exactly one, and not two: the old controller is gone, while the scene's is alive.
    EXPECT_EQ(std::count(log.begin(), log.end(), "QXPInputController - deallocated"), 1);
    // The old pointer refers to a freed controller.
    controller = scene;
}

TEST_F(InputControllerTest, MotorsTurnAtTheLinkersSpeedWhileHeld)
{
    b2World world(b2Vec2(0, 0));
    b2BodyDef def;
    b2Body* ground = world.CreateBody(&def);
    def.type = b2_dynamicBody;
    b2Body* wheel = world.CreateBody(&def);
    b2Body* other = world.CreateBody(&def);
    b2RevoluteJointDef joint;
    joint.Initialize(ground, wheel, b2Vec2(0, 0));
    joint.enableMotor = true;
    auto* a = static_cast<b2RevoluteJoint*>(world.CreateJoint(&joint));
    joint.Initialize(ground, other, b2Vec2(0, 0));
    // Uses the same definition, so this joint has its motor enabled too.
    auto* b = static_cast<b2RevoluteJoint*>(world.CreateJoint(&joint));

    QXModelLinker* slow = new QXModelLinker();
    QXModelLinker* fast = new QXModelLinker();
    // The linker supplies the speed and the action supplies the direction, so the two motors turn
    // at different rates under one key.
    static_cast<QXPAttributeFloat*>(slow->attributeNamed("Speed"))->setValue(2.0f);
    static_cast<QXPAttributeFloat*>(fast->attributeNamed("Speed"))->setValue(5.0f);
    controller->addMotor(a, slow);
    controller->addMotor(b, fast);

    // Clockwise is the negative direction in Box2D, hence -2 and -5.
    controller->actionPressed(kActionMotorCW, nullptr);
    EXPECT_FLOAT_EQ(a->GetMotorSpeed(), -2.0f);
    EXPECT_FLOAT_EQ(b->GetMotorSpeed(), -5.0f);
    controller->actionPressed(kActionMotorCCW, nullptr);
    // Both directions are held, and they cancel: -2 + 2 = 0. Releasing one leaves the other at
    // full speed.
    EXPECT_FLOAT_EQ(a->GetMotorSpeed(), 0.0f);
    controller->actionReleased(kActionMotorCW, nullptr);
    EXPECT_FLOAT_EQ(b->GetMotorSpeed(), 5.0f);

    // Entries go with their joint or body before Box2D frees them.
    controller->removeMotorsOfBody(other);
    EXPECT_EQ(controller->motorCount(), 1u);
    world.DestroyJoint(b);
    // The entry goes first and the joint second, because the controller holds a plain pointer to a
    // joint that Box2D frees.
    controller->removeMotor(a);
    world.DestroyJoint(a);
    EXPECT_EQ(controller->motorCount(), 0u);
    controller->actionPressed(kActionMotorCW, nullptr); // no joint is touched
    slow->release();
    fast->release();
}

TEST_F(InputControllerTest, MotorsGoWithTheBodyBox2DDestroys)
{
    QXPhysicsWorld world(b2Vec2(0, -10));
    // Destroying a body makes Box2D destroy the joints attached to it without being asked. The
    // listener is how the controller hears of this, so it must be added before the body goes.
    world.addDestructionListener(controller->motorJointListener());
    b2BodyDef def;
    b2Body* ground = world.createBody(def);
    def.type = b2_dynamicBody;
    b2Body* wheel = world.createBody(def);
    b2RevoluteJointDef joint;
    joint.Initialize(ground, wheel, b2Vec2(0, 0));
    auto* motor = static_cast<b2RevoluteJoint*>(world.createJoint(joint));
    ASSERT_NE(motor, nullptr);
    QXModelLinker* linker = new QXModelLinker();
    controller->addMotor(motor, linker);
    // No removeMotor call here: the entry has to vanish through the listener alone.
    world.destroyBody(wheel);
    EXPECT_EQ(controller->motorCount(), 0u);
    controller->actionPressed(kActionMotorCCW, nullptr); // would touch the freed joint
    // Taken out while both the world and the controller still exist, since they do not end
    // together.
    world.removeDestructionListener(controller->motorJointListener());
    linker->release();
}

TEST_F(InputControllerTest, GamepadButtonsAndAxes)
{
    FakeCharacter* c = addCharacter();
    // Button 7 has no action: it reaches no character and is just logged.
    const std::pair<int, const char*> buttons[] = {{0, "jump"}, {1, "shoot"}, {7, nullptr}};
    for (const auto& row : buttons) {
        c->calls.clear();
        controller->gamepadButtonPressed(row.first);
        if (row.second) {
            ASSERT_EQ(c->calls.size(), 1u);
            EXPECT_EQ(c->calls[0], row.second);
        } else {
            EXPECT_TRUE(c->calls.empty());
        }
        controller->gamepadButtonReleased(row.first);
    }
    EXPECT_TRUE(logged("Gamepad press button: 7"));
    // The pad buttons run clockwise from up: 12 up, 13 right, 14 down, 15 left. Each is released
    // before the next press, otherwise the directions would add up.
    const std::pair<int, CCPoint> pads[] = {{12, CCPoint(0, 1)}, {13, CCPoint(1, 0)}, {14, CCPoint(0, -1)}, {15, CCPoint(-1, 0)}};
    for (const auto& row : pads) {
        controller->gamepadButtonPressed(row.first);
        EXPECT_EQ(c->direction.x, row.second.x);
        EXPECT_EQ(c->direction.y, row.second.y);
        controller->gamepadButtonReleased(row.first);
    }

    // The raw value is divided by 32768: 8192 gives 0.25 and -32768 gives -1. Small values such as
    // 8000 fall in a dead zone and read as 0, so a stick at rest does not make the character
    // drift.
    const std::pair<int, float> axes[] = {{-8000, 0.0f}, {8000, 0.0f}, {8192, 0.25f}, {-32768, -1.0f}};
    for (const auto& row : axes) {
        controller->gamepadAxisMoved(row.first, 1);
        EXPECT_FLOAT_EQ(c->moveX, row.second) << row.first;
        // Axis 0 drives the vertical move with its sign turned round: 8192 gives -0.25.
        controller->gamepadAxisMoved(row.first, 0);
        EXPECT_FLOAT_EQ(c->moveY, -row.second) << row.first;
    }
    EXPECT_TRUE(logged("Gamepad axis: 1   value: 8192   valueF: 0.250000"));
    c->moveX = 3.0f;
    // Axis 2 is not mapped, so the 3 set just above must survive.
    controller->gamepadAxisMoved(20000, 2);
    EXPECT_EQ(c->moveX, 3.0f);
}

TEST_F(InputControllerTest, CharacterQueries)
{
    // Having no characters counts as alive, so an empty controller does not look like a lost game.
    EXPECT_TRUE(controller->hasAliveCharacters()) << "no character yet";
    EXPECT_EQ(controller->charactersZOrder(), 0);
    EXPECT_EQ(controller->getCharactersBounds().size.width, 0.0f);

    FakeCharacter* a = addCharacter();
    FakeCharacter* b = addCharacter();
    a->setPosition(ccp(10, 20));
    a->setZOrder(7);
    b->fixed = true;
    // The target and the node position are far apart on purpose. The centre uses the target of a
    // fixed character: ((10 + 30) / 2, (20 + 40) / 2) = (20, 30). Using the node's 500 would give
    // x = 255.
    b->target = ccp(30, 40);
    b->setPosition(ccp(500, 500));
    EXPECT_EQ(controller->charactersZOrder(), 7);
    CCPoint centre = controller->getCharactersCenter();
    EXPECT_FLOAT_EQ(centre.x, 20.0f);
    EXPECT_FLOAT_EQ(centre.y, 30.0f);

    // The two boxes join to lower (-1,1) and upper (2,4), which is 3 by 3 units. At 20 points per
    // unit this gives origin (-20,20) and size 60 by 60.
    a->box = b2AABB{b2Vec2(1, 1), b2Vec2(2, 3)};
    b->box = b2AABB{b2Vec2(-1, 2), b2Vec2(1.5f, 4)};
    const CCRect bounds = controller->getCharactersBounds();
    EXPECT_FLOAT_EQ(bounds.origin.x, -20.0f);
    EXPECT_FLOAT_EQ(bounds.origin.y, 20.0f);
    EXPECT_FLOAT_EQ(bounds.size.width, 60.0f);
    EXPECT_FLOAT_EQ(bounds.size.height, 60.0f);

    // Character `a` is teleported from x 10 to 15, while `b` has a fixed position, so its target
    // goes from 30 to 35 and its node is left alone.
    controller->moveCharactersBy(5, 0);
    EXPECT_FLOAT_EQ(a->getPosition().x, 15.0f);
    EXPECT_FLOAT_EQ(b->target.x, 35.0f);
    EXPECT_EQ(b->teleports, 0);
    controller->moveCharactersBy(0, 0);
    EXPECT_EQ(a->teleports, 1) << "a zero offset does not teleport";

    // Goes through moveBy, so it adds no teleport.
    controller->moveCharactersByInput(2, 3);
    EXPECT_EQ(a->inputMoves.size(), 1u);

    // The fixed character gets a new target and one update, so it takes its place at once and not
    // on the next frame.
    controller->placeCharacters(ccp(100, 100));
    EXPECT_EQ(b->target.x, 100.0f);
    EXPECT_EQ(b->updates, 1);
    EXPECT_FLOAT_EQ(controller->getCharactersCenter().x, 100.0f);

    // Defeated and removed characters keep the last centre.
    controller->killCharacters();
    EXPECT_FALSE(a->invincible);
    EXPECT_FALSE(controller->hasAliveCharacters());
    centre = controller->getCharactersCenter();
    EXPECT_FLOAT_EQ(centre.x, 100.0f);

    // Also forgets the remembered centre, so the next query starts from 0.
    controller->reset();
    EXPECT_TRUE(controller->getCharacters().empty());
    EXPECT_TRUE(controller->hasAliveCharacters());
    EXPECT_EQ(controller->getCharactersCenter().x, 0.0f);
}

TEST_F(InputControllerTest, CharactersStayAliveWhileAWalkRemovesThem)
{
    FakeCharacter* a = addCharacter();
    FakeCharacter* b = addCharacter();
    // Held only by the controller from here on.
    Recorder remover;
    controller->subscribeAction(kActionJump, &remover, 0);
    remover.onCall = [this, a, b] {
        controller->removeCharacter(a);
        controller->removeCharacter(b);
    };
    // Draining the pool leaves the controller with the last reference to both characters.
    CCPoolManager::sharedPoolManager()->pop();
    // The callback drops both characters while the press is still being handled, so the walk has
    // to hold them until it ends. Afterwards `a` and `b` must not be touched.
    controller->actionPressed(kActionJump, nullptr);
    EXPECT_TRUE(controller->getCharacters().empty());
}

TEST_F(InputControllerTest, KeysReachTopScreenButtonsElseTheBindings)
{
    QXModelGeneralSettings* settings = new QXModelGeneralSettings();
    // Up and jump share code 87 to test which one wins, and shoot has code 0, the value an
    // unmapped key reads.
    const QXModelGeneralSettings::Slot slots[] = {
        QXModelGeneralSettings::MoveUpKey, QXModelGeneralSettings::JumpKey, QXModelGeneralSettings::ShootKey};
    const int codes[] = {87, 87, 0};
    for (int i = 0; i < 3; ++i) {
        static_cast<QXPAttributeKey*>(settings->slot(slots[i]))->setValue(codes[i]);
    }
    EXPECT_EQ(QXPInputController::actionForKey(settings, 87), kActionMoveUp) << "first binding wins";
    EXPECT_EQ(QXPInputController::actionForKey(settings, 0), kActionShoot) << "an unmapped key reads 0";
    // A result of 0 means no action. It also comes back when there are no settings.
    EXPECT_EQ(QXPInputController::actionForKey(settings, 12345), 0);
    EXPECT_EQ(QXPInputController::actionForKey(nullptr, 87), 0);

    FakeScreen* top = FakeScreen::create();
    FakeScreen* below = FakeScreen::create();
    Target target;
    CCMenuItem* onTop = CCMenuItem::create(&target, menu_selector(Target::onActivate));
    CCMenuItem* onBelow = CCMenuItem::create(&target, menu_selector(Target::onActivate));
    CCMenu* menu = CCMenu::create();
    // The button sits two levels down, inside a menu, so the search has to go through its
    // ancestors to find the screen it belongs to.
    menu->addChild(onTop);
    top->addChild(menu);
    below->addChild(onBelow);
    QXPInputController::registerKeyButton(87, onTop);
    QXPInputController::registerKeyButton(65, onBelow);

    FakeCharacter* c = addCharacter();
    // A key press only selects the button. The activation comes with the release, as with a touch.
    controller->keyPressed(87, top, settings);
    EXPECT_TRUE(onTop->isSelected());
    EXPECT_EQ(c->direction.y, 0.0f) << "a key a button took skips the bindings";
    controller->keyReleased(87, top, settings);
    EXPECT_FALSE(onTop->isSelected());
    EXPECT_EQ(target.activations, 1);

    // Bound on a screen that is not the top-most one: falls through (65 has no binding).
    EXPECT_FALSE(QXPInputController::pressKeyButtons(65, top));
    EXPECT_FALSE(onBelow->isSelected());
    // The same key with the other screen on top: its button is not part of `below`, so the key
    // goes on to the bindings and moves the character up.
    controller->keyPressed(87, below, settings);
    EXPECT_EQ(c->direction.y, 1.0f);
    controller->keyReleased(87, below, settings);
    EXPECT_EQ(c->direction.y, 0.0f);

    QXPInputController::unregisterKeyButton(87, onTop);
    // Removing an entry that is already gone does nothing.
    QXPInputController::unregisterKeyButton(87, onTop);
    EXPECT_FALSE(QXPInputController::pressKeyButtons(87, top));
    // The key registry belongs to no controller instance, so entries have to be taken out before
    // their buttons are destroyed.
    QXPInputController::unregisterKeyButton(65, onBelow);
    settings->release();
}

TEST_F(InputControllerTest, ActivatingAButtonMayDestroyTheOthers)
{
    FakeScreen* top = FakeScreen::create();
    // Draining the pool below would otherwise free the screen, which has no parent.
    top->retain();
    class Closer : public CCObject {
    public:
        CCNode* screen = nullptr;
        CCMenuItem* victim = nullptr;
        void onActivate(CCObject*)
        {
            // The victim leaves the registry as a button's destructor makes it do.
            QXPInputController::unregisterKeyButton(32, victim);
            // Removes the button whose activation is still running as well, so the controller has
            // to keep that one alive until the callback returns.
            screen->removeAllChildren();
        }
    } closer;
    CCMenuItem* first = CCMenuItem::create(&closer, menu_selector(Closer::onActivate));
    Target target;
    CCMenuItem* second = CCMenuItem::create(&target, menu_selector(Target::onActivate));
    top->addChild(first);
    top->addChild(second);
    closer.screen = top;
    closer.victim = second;
    QXPInputController::registerKeyButton(32, first);
    QXPInputController::registerKeyButton(32, second);
    // Leaves the screen with the last reference to both buttons, so removing its children really
    // destroys them.
    CCPoolManager::sharedPoolManager()->pop();
    // Both buttons are bound to key 32. The first one closes the screen, and the walk must then
    // skip the second, which no longer exists. The result is true because a button did take the
    // key.
    EXPECT_TRUE(QXPInputController::releaseKeyButtons(32, top));
    EXPECT_EQ(target.activations, 0);
    // The callback unregistered the second button only, so this entry is still there.
    QXPInputController::unregisterKeyButton(32, first);
    top->release();
}

TEST_F(InputControllerTest, OneKeypadForwarderWhateverTheControllers)
{
    FakeScreen* screen = FakeScreen::create();
    g_running = screen;
    CCKeypadDispatcher* keypad = CCDirector::sharedDirector()->getKeypadDispatcher();
    EXPECT_TRUE(QXPKeypadForwarder::isInstalled());
    // Many scene round trips: controllers come and go, a UI key press asks for one each time.
    for (int i = 0; i < 5; ++i) {
        // Not leaked: the constructor puts the controller in the shared slot, and the purge on the
        // next line frees it.
        new QXPInputController();
        QXPInputController::purgeSharedInstance();
        QXPInputController::sharedInputController();
    }
    // The keypad delegate is separate from the controllers. If each of them added its own, a key
    // would reach the screen several times.
    EXPECT_EQ(keypad->delegateCount(), 1u);

    keypad->dispatchKeypadMSG(kTypeBackClicked);
    EXPECT_EQ(screen->calls, (std::vector<std::string>{"back"}));
    EXPECT_TRUE(logged("key Back CLCIKED"));

    // The raw key-up comes first, followed by what the key means to a screen. Back and B go back;
    // centre, A, X and Y activate; and the arrows move the highlight with 12 up, 13 down, 14 left,
    // 15 right, an order unlike that of the gamepad buttons. Key 50 has no meaning and arrives raw
    // only.
    const std::pair<int, std::vector<std::string>> keyUps[] = {
        {kCCKeyBack, {"up4", "back"}},  {kCCKeyB, {"up97", "back"}},    {kCCKeyUp, {"up19", "move12"}},
        {kCCKeyDown, {"up20", "move13"}}, {kCCKeyLeft, {"up21", "move14"}}, {kCCKeyRight, {"up22", "move15"}},
        {kCCKeyCenter, {"up23", "activate"}}, {kCCKeyA, {"up96", "activate"}}, {kCCKeyX, {"up99", "activate"}},
        {kCCKeyY, {"up100", "activate"}}, {50, {"up50"}},
    };
    for (const auto& row : keyUps) {
        screen->calls.clear();
        keypad->dispatchKeypadMSG(kTypeKeyUp, row.first);
        EXPECT_EQ(screen->calls, row.second) << "key " << row.first;
    }
    screen->calls.clear();
    // A key-down is passed on as it is. Moving the highlight waits for the key-up, so one stroke
    // moves it once.
    keypad->dispatchKeypadMSG(kTypeKeyDown, 19);
    EXPECT_EQ(screen->calls, (std::vector<std::string>{"down19"}));

    // A screen that takes the keypad itself gets each event once, from the dispatcher.
    screen->calls.clear();
    screen->setKeypadEnabled(true);
    CCScene* scene = CCScene::create();
    scene->addChild(screen);
    // A layer joins the keypad dispatcher when it enters a running scene, so the scene has to be
    // started and stepped before the event is sent.
    CCDirector::sharedDirector()->runWithScene(scene);
    CCDirector::sharedDirector()->stepFrame(1.0f / 60.0f);
    keypad->dispatchKeypadMSG(kTypeBackClicked);
    // One entry, not two: the forwarder holds back when the screen's layer takes the keypad
    // itself.
    EXPECT_EQ(screen->calls, (std::vector<std::string>{"back"}));

    g_running = nullptr;
    keypad->dispatchKeypadMSG(kTypeKeyUp, kCCKeyUp); // no running screen: nothing
}

TEST_F(InputControllerTest, StartCentreAveragesCharactersOfInitSections)
{
    // Without sections there is nothing to average, and the centre is 0 rather than a division by
    // zero.
    EXPECT_EQ(QXPInputController::startCharactersCenter().x, 0.0f);
    auto section = [](bool init) {
        auto* s = new QXModelLevelSection();
        CCDictionary* entry = CCDictionary::create();
        entry->setObject(CCString::create(init ? "1" : "0"), "initSection");
        // The two sections need different ids to be kept apart in the model controller.
        entry->setObject(CCString::create(init ? "9001" : "9002"), "id");
        s->initWithDictionary(entry);
        QXModelController::sharedInstance()->addModel(s, -1);
        return s;
    };
    auto place = [](QXModelLevelSection* s, QXModelObject* object, float x, float y) {
        object->setPosition(ccp(x, y));
        // The section keeps its own reference, so the one from new is dropped right after.
        s->addChild(object);
        object->release();
    };
    QXModelLevelSection* start = section(true);
    QXModelLevelSection* later = section(false);
    place(start, new QXModelObjectAssetCharacter(), 100, 50);
    place(start, new QXModelObjectAssetCharacter(), 300, 150);
    // Not a character, so it must not count. With it, x would be 1400 / 3, about 467.
    place(start, new QXModelObject(), 1000, 1000);
    place(later, new QXModelObjectAssetCharacter(), 5000, 5000);
    const CCPoint centre = QXPInputController::startCharactersCenter();
    // The average of the two characters in the init section: (100 + 300) / 2 = 200 and (50 + 150)
    // / 2 = 100. The character at 5000 belongs to the other section and is left out.
    EXPECT_FLOAT_EQ(centre.x, 200.0f);
    EXPECT_FLOAT_EQ(centre.y, 100.0f);
    (void)later; // the registry owns both sections
}

} // namespace
