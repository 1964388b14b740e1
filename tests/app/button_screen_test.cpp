/*
 * Checks that a button finds its screen by walking up through its parents, using screens built by
 * hand in a headless view with no game data loaded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cocos2d.h"
#include "model/QXModelController.h"
#include "runtime/QXPInputScreen.h"
#include "screens/QXPScreen.h"

USING_NS_CC;

namespace {

class ButtonScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ccResetEngine();
        setDebugLogSink([this](const char* line) { log.push_back(line); });
        view = CCEGLView::createHeadless(1136, 640);
        CCDirector::sharedDirector()->setOpenGLView(view);
    }
    // The log sink is removed last because it captures the fixture, and the engine reset before it
    // may still log.
    void TearDown() override
    {
        QXModelController::sharedInstance()->clean();
        ccResetEngine();
        setDebugLogSink(nullptr);
    }
    CCEGLView* view = nullptr;
    std::vector<std::string> log;
};

TEST_F(ButtonScreenTest, ButtonsBelongToTheirNearestScreen)
{
    QXPScreen* outer = new QXPScreen();
    // The qualified call runs the layer's own init and bypasses an override in the screen class.
    outer->CCLayer::init();
    QXPScreen* inner = new QXPScreen();
    inner->CCLayer::init();
    CCNode* holder = CCNode::create();
    CCMenuItem* button = CCMenuItem::create();
    holder->addChild(button);
    inner->addChild(holder);
    outer->addChild(inner);
    // The plain holder node between the button and the inner screen is passed over. The search
    // starts above the given node, so a screen is not its own answer.
    EXPECT_EQ(QXPInputScreen::enclosingScreen(button), inner);
    EXPECT_EQ(QXPInputScreen::enclosingScreen(inner), outer);
    EXPECT_EQ(QXPInputScreen::enclosingScreen(outer), nullptr);
    // Adding a child takes a reference of its own, so the test still has to give up the ones it
    // got from new.
    outer->release();
    inner->release();
}

} // namespace
