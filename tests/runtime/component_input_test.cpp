// Components subscribe to game actions through the input controller and leave the controller
// they subscribed to, whatever became of the shared one meanwhile.
#include "runtime_fixture.h"

#include "runtime/QXPActionSubscriber.h"
#include "runtime/QXPInputController.h"

// These tests check the link between a component and the input controller from both ends. A
// listening component logs the actions it receives; the tests press and release actions on a
// controller, then cut the link by releasing the component, purging the shared controller or
// unsubscribing, and expect silence afterwards.
USING_NS_CC;
using namespace qxrt;

namespace {

// Opens the component's subscription calls to the tests and logs each action with its number.
class ListeningComponent : public QXComponent, public QXPActionSubscriber {
public:
    void listen(int action) { subscribeAction(action, this); }
    void stopListening() { unsubscribeActions(); }
    QXPInputController* controller() const { return inputController(); }
    void actionPressed(int action, CCObject*) override { note("pressed " + std::to_string(action)); }
    void actionReleased(int action, CCObject*) override { note("released " + std::to_string(action)); }
};

class ComponentInput : public RuntimeTest {
protected:
    // The shared controller outlives a single test, so it is purged here to give the next test a
    // fresh one.
    void TearDown() override
    {
        QXPInputController::purgeSharedInstance();
        RuntimeTest::TearDown();
    }
};

TEST_F(ComponentInput, SubscribedActionsReachTheComponentUntilItGoes)
{
    auto* component = new ListeningComponent();
    component->listen(kActionButtonPressed);
    component->listen(kActionButtonReleased);
    QXPInputController* controller = QXPInputController::sharedInputController();
    EXPECT_EQ(component->controller(), controller);
    controller->actionPressed(kActionButtonPressed, nullptr);
    controller->actionReleased(kActionButtonReleased, nullptr);
    EXPECT_EQ(calls(), (std::vector<std::string>{"pressed 11", "released 12"}));

    // Gives up the only reference, the one from new. The component must drop its subscriptions as
    // it goes, or the controller would call a destroyed object.
    component->release();
    calls().clear();
    controller->actionPressed(kActionButtonPressed, nullptr);
    controller->actionReleased(kActionButtonReleased, nullptr);
    EXPECT_TRUE(calls().empty());
}

TEST_F(ComponentInput, TheComponentLeavesItsOwnControllerNotTheSharedOne)
{
    auto* component = new ListeningComponent();
    component->listen(kActionSwipeLeft);
    QXPInputController* first = component->controller();
    ASSERT_NE(first, nullptr);
    // The test needs its own reference, since the purge and the component's release would
    // otherwise leave this pointer dangling.
    first->retain();

    // The scene goes and purges the shared controller; the component still holds its own.
    QXPInputController::purgeSharedInstance();
    EXPECT_EQ(QXPInputController::currentInputController(), nullptr);
    first->actionPressed(kActionSwipeLeft, nullptr);
    EXPECT_EQ(calls(), std::vector<std::string>{"pressed 13"});

    // On its way out the component has to use the controller it stored. Asking for the shared one
    // would create a new controller and leave the old subscription in place.
    component->release();
    EXPECT_EQ(QXPInputController::currentInputController(), nullptr) << "no controller made on the way out";
    calls().clear();
    first->actionPressed(kActionSwipeLeft, nullptr);
    EXPECT_TRUE(calls().empty());
    first->release();
}

TEST_F(ComponentInput, UnsubscribingEarlyLetsTheControllerGo)
{
    auto* component = new ListeningComponent();
    component->listen(kActionButtonPressed);
    QXPInputController* controller = component->controller();
    // The count is taken while subscribed, so a drop of exactly one shows that the component gave
    // back its reference. The shared instance still keeps the controller alive for the press
    // below.
    const unsigned held = controller->retainCount();
    component->stopListening();
    EXPECT_EQ(component->controller(), nullptr);
    EXPECT_EQ(controller->retainCount(), held - 1);
    controller->actionPressed(kActionButtonPressed, nullptr);
    EXPECT_TRUE(calls().empty());
    component->release();
}

} // namespace
