/*
 * These tests run the window mode, the window messages, the keyboard and gamepad routing and a
 * scheduled capture object against a headless view, with no real window or device. Each test
 * builds a view, feeds it through calls, posted messages or OIS events, and checks the resulting
 * geometry, selection, reference counts or recorded actions. Debug log lines go into the fixture's
 * list, which is how order and absence of effects are proved. The engine and the model controller
 * are process-wide, so the fixture resets both before and after each test.
 */
#include <gtest/gtest.h>

#include <OIS.h>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/QXPDeviceBridge.h"
#include "app/QXPWindowMode.h"
#include "cocos2d.h"
#include "model/QXModelController.h"
#include "model/QXModelGeneralSettings.h"
#include "model/attributes/QXPAttributeKey.h"
#include "platform/headless/CCHeadlessViewBackend.h"
#include "runtime/QXPActionSubscriber.h"
#include "runtime/QXPInputController.h"
#include "runtime/QXPInputScreen.h"

USING_NS_CC;

namespace {

// A window whose client area can shrink to nothing, as a window manager allows.
class ShrinkingWindow : public CCHeadlessViewBackend {
public:
    ShrinkingWindow() : CCHeadlessViewBackend(800, 600) {}
    // The base size is reported until shrinkTo() is first called; from then on the override stays
    // in force, even for a size of zero.
    CCSize getClientSize() const override { return m_override ? m_client : CCHeadlessViewBackend::getClientSize(); }
    void shrinkTo(float w, float h)
    {
        m_override = true;
        m_client = CCSize(w, h);
    }

private:
    bool m_override = false;
    CCSize m_client;
};

class AppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ccResetEngine();
        // The sink captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed. Installing it after the reset keeps that reset's own output out of the list.
        setDebugLogSink([this](const char* line) { log.push_back(line); });
        QXModelController::sharedInstance()->clean();
    }
    void TearDown() override
    {
        QXModelController::sharedInstance()->clean();
        // The reset runs while the sink is still installed, so lines logged during it land in a
        // list that still exists.
        ccResetEngine();
        setDebugLogSink(nullptr);
    }
    // Gives the position of the first line that starts with the prefix, or -1. Two positions can
    // be compared to tell which event was logged earlier.
    int indexOf(const std::string& prefix) const
    {
        for (size_t i = 0; i < log.size(); ++i) {
            if (log[i].compare(0, prefix.size(), prefix) == 0) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    std::vector<std::string> log;
};

CCHeadlessViewBackend* headlessOf(CCEGLView* view)
{
    return view->headless();
}

TEST_F(AppTest, ModesFollowTheMonitor)
{
    CCEGLView* view = CCEGLView::createHeadless(800, 600);
    CCHeadlessViewBackend* window = headlessOf(view);
    QXPWindowMode mode(view, CCSize(1136, 640));
    // A tenth of the design size with the fraction dropped: 1136 / 10 gives 113 and 640 / 10 gives
    // 64.
    EXPECT_EQ(window->minimumSize(), CCSize(113, 64));

    mode.setFullscreenMode(false, true);
    // The window takes 60% of the 1920 x 1080 monitor and is centred: (1920 - 1152) / 2 = 384 and
    // (1080 - 648) / 2 = 216.
    EXPECT_EQ(view->getFrameSize(), CCSize(1152, 648));
    EXPECT_EQ(view->getPosition(), CCPoint(384, 216));
    EXPECT_TRUE(window->isShown());
    EXPECT_TRUE(window->isBordered());

    mode.setFullscreenMode(true, false);
    EXPECT_EQ(view->getFrameSize(), CCSize(1920, 1080));
    EXPECT_EQ(view->getPosition(), CCPoint(0, 0));
    EXPECT_FALSE(window->isBordered());

    // A monitor that is not at the origin.
    window->setMonitorRect(CCRect(1920, 100, 1280, 1024));
    mode.setFullscreenMode(false, false);
    // 60% of 1280 x 1024 is 768 x 614.4, cut to 614. The position is the monitor's centre less
    // half the window, so its origin counts too: 2176 and 305.
    EXPECT_EQ(view->getFrameSize(), CCSize(768, 614));
    EXPECT_EQ(view->getPosition(), CCPoint(1920 + 640 - 384, 100 + 512 - 307));
    EXPECT_TRUE(window->isBordered());
}

TEST_F(AppTest, ModeRequestSavesTheStoreFirstAndTheSameModeChangesNothing)
{
    CCEGLView* view = CCEGLView::createHeadless(800, 600);
    CCDirector::sharedDirector()->setOpenGLView(view);
    QXPWindowMode mode(view, CCSize(640, 1136));
    // The handler holds a reference to the local mode object, so messages may be polled only while
    // that object lives.
    view->setWndProc([&mode](const QXWindowMessage& m, bool* handled) { mode.handleMessage(m, handled); });
    mode.setFullscreenMode(false, true);
    view->setDesignResolutionSize(640, 1136, kResolutionFixedHeight);

    // Lines logged by the first mode change would match the same prefixes, so they are dropped
    // before the request.
    log.clear();
    view->postMessage(1, 0);
    view->pollEvents();
    EXPECT_TRUE(mode.isFullscreen());
    const int saved = indexOf("[QXPSettingsController] - save");
    const int applied = indexOf("[QXPWindowMode] fullscreen");
    // Needed before the comparison, since a missing save would give -1 and still count as earlier.
    // A missing mode line fails the comparison itself.
    ASSERT_GE(saved, 0);
    EXPECT_LT(saved, applied) << "the store is saved before the mode changes";
    // The portrait design size stays after the switch.
    EXPECT_EQ(view->getDesignResolutionSize().height, 1136.0f);
    EXPECT_EQ(view->getFrameSize(), CCSize(1920, 1080));

    log.clear();
    view->postMessage(1, 0);
    view->pollEvents();
    EXPECT_GE(indexOf("[QXPSettingsController] - save"), 0) << "saved all the same";
    EXPECT_EQ(indexOf("[QXPWindowMode]"), -1) << "nothing else changes";
}

TEST_F(AppTest, UserResizeRefitsButNeverToAnEmptyClientArea)
{
    // The raw pointer is kept so the test can still change the client size and inject messages
    // once the view has the backend.
    auto* window = new ShrinkingWindow();
    CCEGLView* view = CCEGLView::createWithBackend(window);
    CCDirector::sharedDirector()->setOpenGLView(view);
    QXPWindowMode mode(view, CCSize(640, 1136));
    view->setWndProc([&mode](const QXWindowMessage& m, bool* handled) { mode.handleMessage(m, handled); });
    mode.setFullscreenMode(false, true);
    view->setDesignResolutionSize(640, 1136, kResolutionFixedWidth);
    // With the width fixed, the scale is 1152 / 640 = 1.8.
    const float scale = view->getScaleX();

    // Only the height is zero, so a check of the width alone would not catch this size. A refit to
    // it would spoil the frame size or the scale.
    window->shrinkTo(1000, 0);
    window->injectWindowMessage(QXWindowMessage::ResizeFinished);
    view->pollEvents();
    EXPECT_EQ(view->getFrameSize(), CCSize(1152, 648)) << "the last frame stays";
    EXPECT_FLOAT_EQ(view->getScaleX(), scale);
    EXPECT_TRUE(std::isfinite(view->getScaleY()));

    window->shrinkTo(320, 800);
    window->injectWindowMessage(QXWindowMessage::ResizeFinished);
    view->pollEvents();
    EXPECT_EQ(view->getFrameSize(), CCSize(320, 800));
    // The new width over the design width: 320 / 640 = 0.5.
    EXPECT_FLOAT_EQ(view->getScaleX(), 0.5f);
    EXPECT_EQ(view->getDesignResolutionSize().width, 640.0f) << "the portrait design width stays";
}

// Presses and releases share one list, as "+5" and "-5", so a comparison checks their order and
// that nothing extra arrived.
struct Recorder : QXPActionSubscriber {
    std::vector<std::string> seen;
    void actionPressed(int action, CCObject*) override { seen.push_back("+" + std::to_string(action)); }
    void actionReleased(int action, CCObject*) override { seen.push_back("-" + std::to_string(action)); }
};

class TopScreen : public CCLayer, public QXPInputScreen {
public:
    void activateHighlightedButton() override {}
    void moveHighlight(int) override {}
    CCLayer* inputLayer() override { return this; }
};

TEST_F(AppTest, KeysTravelTheTableToButtonsOrBindings)
{
    CCDirector::sharedDirector()->setOpenGLView(CCEGLView::createHeadless(800, 600));
    QXModelGeneralSettings* settings = new QXModelGeneralSettings();
    // Two actions share W on purpose, so the expected "+1" alone shows that one key press fires a
    // single binding. Shoot is set to 0 to catch a key that reads as 0.
    static_cast<QXPAttributeKey*>(settings->slot(QXModelGeneralSettings::MoveUpKey))->setValue('W');
    static_cast<QXPAttributeKey*>(settings->slot(QXModelGeneralSettings::JumpKey))->setValue('W');
    static_cast<QXPAttributeKey*>(settings->slot(QXModelGeneralSettings::ShootKey))->setValue(0);
    Recorder recorder;
    QXPInputController* shared = QXPInputController::sharedInputController();
    // The recorder listens to actions 1 to 10, so a wrongly fired one among them would appear in
    // the list.
    for (int action = 1; action <= 10; ++action) {
        shared->subscribeAction(action, &recorder, 0);
    }
    TopScreen* top = new TopScreen();
    top->init();
    EventHandler handler(QXPInputRoutes{[top]() -> CCNode* { return top; }, {}});

    const OIS::KeyEvent w(nullptr, OIS::KC_W, 'w');
    handler.keyPressed(w);
    handler.keyReleased(w);
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"+1", "-1"})) << "the first binding wins";
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) {
        return l.rfind(" KeyPressed {17, ", 0) == 0 && l.find("Character (w)") != std::string::npos;
    }));

    // Return has no table entry: it reads 0, and 0 is the shoot binding here.
    recorder.seen.clear();
    handler.keyPressed(OIS::KeyEvent(nullptr, OIS::KC_RETURN, '\r'));
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"+8"}));
    handler.keyReleased(OIS::KeyEvent(nullptr, OIS::KC_RETURN, 0));

    // A button of the top-most screen bound to W takes the key.
    recorder.seen.clear();
    CCMenuItem* button = CCMenuItem::create();
    top->addChild(button);
    QXPInputController::registerKeyButton('W', button);
    handler.keyPressed(w);
    EXPECT_TRUE(button->isSelected());
    handler.keyReleased(w);
    EXPECT_TRUE(recorder.seen.empty());
    // The registration is made through a static call, so it is undone while the button is still
    // alive, before the screen that holds it is released.
    QXPInputController::unregisterKeyButton('W', button);
    top->release();
    settings->release();
}

TEST_F(AppTest, GamepadReachesOnlyTheRunningScenesController)
{
    CCDirector::sharedDirector()->setOpenGLView(CCEGLView::createHeadless(800, 600));
    QXPInputController* scene = nullptr;
    // The route captures the variable by reference, so the same handler sees no controller at
    // first and the new one once it is assigned.
    EventHandler handler(QXPInputRoutes{{}, [&scene] { return scene; }});
    OIS::JoyStickState state;
    state.mAxes.resize(2);
    state.mAxes[1].abs = 12000;
    const OIS::JoyStickEvent event(nullptr, state);

    handler.buttonPressed(event, 0);
    // The raw event is logged even without a controller; the missing second line shows that it
    // went no further.
    EXPECT_NE(std::find(log.begin(), log.end(), "Button Pressed : 0"), log.end());
    EXPECT_EQ(std::find(log.begin(), log.end(), "Gamepad press button: 0"), log.end()) << "dropped on UI screens";

    scene = new QXPInputController();
    Recorder recorder;
    scene->subscribeAction(5, &recorder, 0);
    handler.buttonPressed(event, 0);
    handler.buttonReleased(event, 0);
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"+5", "-5"}));
    handler.axisMoved(event, 1);
    EXPECT_NE(std::find(log.begin(), log.end(), "Axis Moved : 12000 - 1"), log.end());
    // The state holds two axes, so index 7 is out of range and must be logged with the value 0.
    handler.axisMoved(event, 7); // no such axis on this pad
    EXPECT_NE(std::find(log.begin(), log.end(), "Axis Moved : 0 - 7"), log.end());
    QXPInputController::purgeSharedInstance();
}

TEST_F(AppTest, CaptureObjectLeavesTheSchedulerBeforeItGoes)
{
    CCDirector::sharedDirector()->setOpenGLView(CCEGLView::createHeadless(800, 600));
    CaptureObject* capture = CaptureObject::schedule();
    CCDirector::sharedDirector()->runWithScene(CCScene::create());
    CCDirector::sharedDirector()->stepFrame(1.0f / 60.0f);
    const unsigned int scheduled = capture->retainCount();
    EXPECT_GT(scheduled, 1u) << "the scheduler holds it while it runs";
    // This extra reference keeps the object alive through the unscheduling, so its count can still
    // be read.
    capture->retain();
    CaptureObject::unscheduleAndRelease(capture);
    // Another frame runs before the count is read, so the object must get through an update after
    // leaving the scheduler.
    CCDirector::sharedDirector()->stepFrame(1.0f / 60.0f);
    EXPECT_EQ(capture->retainCount(), 1u) << "only the test's reference is left";
    capture->release();
    // The scheduler goes with the director and must not release it again.
    ccResetEngine();
}

} // namespace
