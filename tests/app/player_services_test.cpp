/*
 * Checks the connections that let screens reach the rest of the player through a shared table of
 * services. SetUp fills the table, and the tests call its entries as a screen would, watching the
 * controller, the window messages and the log for the effect. The table and the screen lookups
 * outlive a test, so TearDown puts them back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/QXPPlayerServices.h"
#include "cocos2d.h"
#include "model/QXModelController.h"
#include "runtime/QXPActionSubscriber.h"
#include "runtime/QXPInputController.h"
#include "runtime/QXPInputScreen.h"
#include "screens/QXPScreen.h"
#include "screens/QXPScreenServices.h"

USING_NS_CC;

namespace {

class PlayerServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ccResetEngine();
        setDebugLogSink([this](const char* line) { log.push_back(line); });
        view = CCEGLView::createHeadless(1136, 640);
        CCDirector::sharedDirector()->setOpenGLView(view);
        qxConnectPlayerServices();
    }
    void TearDown() override
    {
        // Assigning a fresh object drops the connected callbacks. The log sink goes last, since it
        // captures the fixture and the steps before it may still log.
        QXPScreenServices::shared() = QXPScreenServices();
        QXPInputScreen::setRunningScreenSource(nullptr);
        QXPInputScreen::setScreenFinder(nullptr);
        QXModelController::sharedInstance()->clean();
        ccResetEngine();
        setDebugLogSink(nullptr);
    }
    CCEGLView* view = nullptr;
    std::vector<std::string> log;
};

// One list for both kinds of event, so the order of press and release is checked too.
struct Recorder : QXPActionSubscriber {
    std::vector<std::string> seen;
    void actionPressed(int action, CCObject*) override { seen.push_back("+" + std::to_string(action)); }
    void actionReleased(int action, CCObject*) override { seen.push_back("-" + std::to_string(action)); }
};

TEST_F(PlayerServicesTest, ScreensReachTheControllerAndThePlatform)
{
    const QXPScreenServices& services = QXPScreenServices::shared();
    Recorder recorder;
    QXPInputController::sharedInputController()->subscribeAction(11, &recorder, 0);
    services.callActionPressed(11, nullptr);
    services.callActionReleased(11, nullptr);
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"+11", "-11"}));

    bool answered = false;
    // The answer is checked right after the call, so the confirmation has to call back before it
    // returns. Starting from false shows that the callback ran and said yes.
    services.callShowConfirmation("Reset?", [&answered](bool yes) { answered = yes; });
    EXPECT_TRUE(answered);

    std::vector<long> requests;
    // The fullscreen request travels as a window message, so it shows up when the events are
    // polled. Its wParam carries the wanted state, 1 for true.
    view->setWndProc([&requests](const QXWindowMessage& m, bool*) {
        if (m.type == QXWindowMessage::User) {
            requests.push_back(m.wParam);
        }
    });
    services.callRequestFullscreen(true);
    view->pollEvents();
    EXPECT_EQ(requests, (std::vector<long>{1}));

    services.callShowBanner("kAdMob");
    EXPECT_NE(std::find(log.begin(), log.end(), "[QXAdAdMob] show banner"), log.end());
}

TEST_F(PlayerServicesTest, ButtonsBelongToTheirNearestScreen)
{
    QXPScreen* outer = new QXPScreen();
    outer->CCLayer::init();
    QXPScreen* inner = new QXPScreen();
    inner->CCLayer::init();
    CCNode* holder = CCNode::create();
    CCMenuItem* button = CCMenuItem::create();
    holder->addChild(button);
    inner->addChild(holder);
    outer->addChild(inner);
    EXPECT_EQ(QXPInputScreen::enclosingScreen(button), inner);
    EXPECT_EQ(QXPInputScreen::enclosingScreen(inner), outer);
    EXPECT_EQ(QXPInputScreen::enclosingScreen(outer), nullptr);
    // No scene has been run, so the running screen is null even though screens exist.
    EXPECT_EQ(QXPInputScreen::runningScreen(), nullptr) << "no running scene";
    // The parents hold references of their own; these calls give up the ones that came from new.
    outer->release();
    inner->release();
}

} // namespace
