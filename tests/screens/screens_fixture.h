/*
 * Drives the screen navigator from a small model graph to a running screen and lets a test read
 * back what happened. SetUp gives each test a clean engine, registry, temporary folder and fake
 * clock, and registers builders that turn object models into FakeObject and FakeButton views. A
 * test then makes screens, nodes and links, tells the navigator which link to follow, and calls
 * runCurrent to build and run the result. Views count the calls they get, while platform requests
 * and debug lines land in two ordered lists. Because navigator, settings and services are shared
 * by the whole process, the same clearing runs before and after each test.
 */
#pragma once
// A headless engine, a fresh model registry and navigator, stand-in UI objects and a stand-in
// gameplay scene, and builders for small screen-flow graphs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "audio/AudioEngine.h"
#include "audio/CCAudioDevice.h"
#include "audio/silent/CCSilentAudioDevice.h"
#include "cocos2d.h"
#include "host/store/QXPCheckpointRecord.h"
#include "host/store/QXPScoreRecord.h"
#include "host/store/QXPSettingsController.h"
#include "model/QXModelController.h"
#include "model/QXModelServices.h"
#include "model/attributes/QXPAttributeAction.h"
#include "model/attributes/QXPAttributeEnum.h"
#include "model/attributes/QXPAttributeString.h"
#include "model/catalog/QXLockMap.h"
#include "model/catalog/QXModelObjectButton.h"
#include "model/flow/QXModelScreen.h"
#include "model/flow/QXNode.h"
#include "platform/CCUserDefault.h"
#include "screens/QXPGameplayScene.h"
#include "screens/QXPScreen.h"
#include "screens/QXPScreenFlow.h"
#include "screens/QXPScreenServices.h"
#include "screens/QXPScreenUi.h"
#include "screens/QXPSwitchStates.h"
#include "screens/QXPUiObject.h"
#include "screens/QXPUiObjectFactory.h"

namespace qxscreens {

// What a stand-in object was asked to do.
struct Calls {
    std::vector<int> tracks;
    int resetTimers = 0;
    int resetObjects = 0;
    // Updates with a step of exactly 0 leave the sum below unchanged, so they are counted apart.
    // Steps of 0, 0.5 and 0.25 give zeroUpdates 1 and updated 0.75.
    int zeroUpdates = 0;
    float updated = 0.0f;
};

// Stands in for the views that are not buttons. It never looks at a model, so a test finds the one
// it wants through the screen's objectForModel.
class FakeObject : public cocos2d::CCNode, public QXPUiObject {
public:
    // The object comes back autoreleased: a caller that neither adds it to a parent nor retains it
    // loses it when the pool drains.
    static FakeObject* create()
    {
        FakeObject* object = new FakeObject();
        object->init();
        object->autorelease();
        return object;
    }
    void setAnimationTrack(int track) override { calls.tracks.push_back(track); }
    void resetTimer() override { ++calls.resetTimers; }
    void resetObject() override { ++calls.resetObjects; }
    void update(float dt) override
    {
        if (dt == 0.0f)
            ++calls.zeroUpdates;
        calls.updated += dt;
    }
    Calls calls;
};

// A button whose own selected / unselected are its press and release, as the real ones are.
class FakeButton : public cocos2d::CCMenuItemSprite, public QXPUiButton {
public:
    static FakeButton* create(QXModel* model)
    {
        FakeButton* button = new FakeButton();
        // Three null images, then a null target and selector: the item draws nothing and reports
        // to nobody until a setter below is called.
        button->initWithNormalSprite(nullptr, nullptr, nullptr, nullptr, nullptr);
        // The model travels as the node's user object, which is where buttonModel reads it back.
        button->setUserObject(model);
        button->autorelease();
        return button;
    }
    // Null when the user object is missing or is not a button model, so callers have to check.
    QXModelObjectButton* buttonModel() const override { return dynamic_cast<QXModelObjectButton*>(getUserObject()); }
    cocos2d::CCMenuItem* menuItem() override { return this; }
    // A click target replaces any press and release pair, so after this call selected and
    // unselected only count and change the look. The reverse does not hold:
    // setPressReleaseCallbacks leaves the click target in place.
    void setTarget(cocos2d::CCObject* target, cocos2d::SEL_MenuHandler selector) override
    {
        m_pressTarget = nullptr;
        m_press = m_release = nullptr;
        CCMenuItem::setTarget(target, selector);
    }
    void setPressReleaseCallbacks(cocos2d::CCObject* target, cocos2d::SEL_MenuHandler press,
                                  cocos2d::SEL_MenuHandler release) override
    {
        // Kept as a plain pointer without a retain, so the target has to outlive the button or be
        // replaced before it goes.
        m_pressTarget = target;
        m_press = press;
        m_release = release;
    }
    void selected() override
    {
        ++presses;
        // The base class changes state before the callback runs, so a press handler already sees
        // the item as selected. unselected keeps the same order for the release handler.
        CCMenuItemSprite::selected();
        if (m_pressTarget && m_press)
            (m_pressTarget->*m_press)(this);
    }
    void unselected() override
    {
        ++releases;
        CCMenuItemSprite::unselected();
        if (m_pressTarget && m_release)
            (m_pressTarget->*m_release)(this);
    }
    void activate() override
    {
        // Counted before the base call, so an activation of a disabled item still shows here
        // although CCMenuItem runs no handler for it.
        ++activations;
        CCMenuItem::activate();
    }
    void setAnimationTrack(int track) override { calls.tracks.push_back(track); }
    void resetTimer() override { ++calls.resetTimers; }
    void update(float dt) override
    {
        if (dt == 0.0f)
            ++calls.zeroUpdates;
        calls.updated += dt;
    }
    // Presses the button as a touch or a bound key does: press, release, activate.
    void click()
    {
        // The order is what handlers depend on: the release is reported before the activation.
        // With only a press and release pair set, the first two calls report; with only a click
        // target, the last one does.
        selected();
        unselected();
        activate();
    }

    Calls calls;
    int presses = 0;
    int releases = 0;
    int activations = 0;

private:
    cocos2d::CCObject* m_pressTarget = nullptr;
    cocos2d::SEL_MenuHandler m_press = nullptr;
    cocos2d::SEL_MenuHandler m_release = nullptr;
};

// A gameplay scene that records what the screens ask of it.
class FakeScene : public QXPScreen, public QXPGameplayScene {
public:
    static FakeScene* create()
    {
        FakeScene* scene = new FakeScene();
        // The key is the navigator's current scene key, so the navigator has to be on a scene node
        // before a FakeScene is made.
        scene->initWithKey(QXPScreenFlow::sharedScreenFlow()->sceneKey().c_str());
        scene->init();
        scene->autorelease();
        return scene;
    }
    // Has the shape of a gameplay scene builder, and SetUp hands its address to the navigator. The
    // layer sits inside a plain CCScene, as the director runs scenes and not layers.
    static cocos2d::CCScene* build()
    {
        ++builds;
        cocos2d::CCScene* scene = cocos2d::CCScene::create();
        FakeScene* game = create();
        // The last argument is the tag, so the layer can be found with getChildByTag(0).
        scene->addChild(game, 0, 0);
        return scene;
    }
    QXModel* screenModelForKey(const char* key) override { return QXModelScreenScene::sceneForKey(key); }
    // The log tells a call with a sender from one with null, so a test can check which path asked
    // for the pause.
    void pauseGame(cocos2d::CCObject* button) override { log.push_back(button ? "pause(button)" : "pause"); }
    bool isPaused() const override { return paused; }
    void setPaused(bool value) override
    {
        // Only the flag and the log change; no game is halted. A test may also set the flag
        // directly, which leaves no log entry.
        paused = value;
        log.push_back(value ? "setPaused(1)" : "setPaused(0)");
    }
    void restartGame(bool fromButton) override { log.push_back(fromButton ? "restart(1)" : "restart(0)"); }
    void setGameOver(bool value) override
    {
        gameOver = value;
        log.push_back(value ? "gameOver(1)" : "gameOver(0)");
    }
    bool isGameOver() const override { return gameOver; }
    void goBack() override { log.push_back("goBack"); }
    void resume() override { log.push_back("resume"); }
    void refreshUi() override { log.push_back("refreshUi"); }
    QXPScreen* uiScreen() const override { return ui; }
    void resetAnimations() override
    {
        // The real reset runs first, so the views still get their calls, and the entry is logged
        // once it is done.
        QXPScreen::resetAnimations();
        log.push_back("resetAnimations");
    }

    std::vector<std::string> log;
    bool paused = false;
    bool gameOver = false;
    // Null until a test assigns it; uiScreen hands it to the screens as it is, and nothing here
    // owns it.
    QXPScreen* ui = nullptr;
    // Static, since the builder runs without an object. It outlives a test, so SetUp puts it back
    // to 0.
    static inline int builds = 0;
};

class ScreensTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        cocos2d::ccResetEngine();
        cocos2d::ccSetClock(&clock);
        setDebugLogSink([this](const char* line) { log.emplace_back(line); });
        cocos2d::CCFileUtils::sharedFileUtils()->setResourceRoot(QX_TEST_DIR "/screens/fixtures");
        // mkdtemp writes the chosen name over the six X characters, so this has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/qx-screens-XXXXXX";
        // A failure returns from this SetUp only and skips the rest of it, while TearDown still
        // runs, then with an empty m_dir.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        cocos2d::CCFileUtils::sharedFileUtils()->setWritablePath(m_dir.string());
        cocos2d::experimental::AudioEngine::setDevice(new cocos2d::CCSilentAudioDevice());
        view = cocos2d::CCEGLView::createHeadless(1136, 640);
        // View and design size are equal, so the scale is 1 and only the y axis differs: design y
        // 200 is view y 640 - 200 = 440.
        view->setDesignResolutionSize(1136, 640, cocos2d::kResolutionNoBorder);
        director()->setOpenGLView(view);
        // Comes before the services and builders are installed below, since it would wipe them,
        // and before clean(), so that screens left by an earlier test go before their models.
        forget();
        controller()->clean();
        registerFakes();
        FakeScene::builds = 0;
        QXPScreenFlow::setGameplaySceneBuilder(&FakeScene::build);
        QXPScreenFlow::setSnapshotDepthReset(&countSnapshotReset);
        snapshotResets() = 0;
        // These callbacks capture the fixture but are stored in a shared object that outlives it.
        // forget() in TearDown has to drop them before the fixture is destroyed.
        services().requestFullscreen = [this](bool on) { platform.push_back(on ? "fullscreen" : "windowed"); };
        services().exit = [this]() { platform.push_back("exit"); };
        services().showMessage = [this](const std::string& text) { platform.push_back("message: " + text); };
        services().showBanner = [this](const std::string& key) { platform.push_back("banner " + key); };
        services().showInterstitial = [this](const std::string& key) { platform.push_back("interstitial " + key); };
        // Only the presence of a sender is kept: action 13 sent by a button is recorded as "press
        // 13 with button", and without one as "press 13".
        services().actionPressed = [this](int action, cocos2d::CCObject* button) {
            platform.push_back("press " + std::to_string(action) + (button ? " with button" : ""));
        };
        services().actionReleased = [this](int action, cocos2d::CCObject* button) {
            platform.push_back("release " + std::to_string(action) + (button ? " with button" : ""));
        };
    }

    void TearDown() override
    {
        // Screens go before the models they point at.
        forget();
        cocos2d::ccResetEngine();
        cocos2d::experimental::AudioEngine::setDevice(nullptr);
        controller()->clean();
        QXPUiObjectFactory::clear();
        QXPScreenFlow::setGameplaySceneBuilder(nullptr);
        QXPScreenFlow::setSnapshotDepthReset(nullptr);
        cocos2d::CCFileUtils::sharedFileUtils()->setResourceRoot("");
        cocos2d::CCFileUtils::sharedFileUtils()->setWritablePath("");
        // The clock is a member of the fixture, so the engine must let go of its address before
        // the fixture is destroyed. The same holds for the log sink, which captures the fixture.
        cocos2d::ccSetClock(nullptr);
        setDebugLogSink(nullptr);
        std::error_code ignored;
        // The error code overload does not throw on a file system error, so a folder that cannot
        // be removed does not fail the test.
        std::filesystem::remove_all(m_dir, ignored);
    }

    // Drops what the shared objects remember between tests. Pointers to the navigator or the
    // settings taken before this call are no longer valid after it.
    static void forget()
    {
        QXPScreenFlow::purgeSharedScreenFlow();
        QXPScreenUi::setLoadingStep(nullptr);
        // Assigning a default object clears every callback at once, including fields that a test
        // set on its own.
        services() = QXPScreenServices();
        QXPSettingsController::purgeSharedInstance();
        cocos2d::CCUserDefault::purgeSharedUserDefault();
        clearScoreRecords();
        clearCheckpointRecords();
        QXLockMap::shared().clear();
        QXPSwitchStates::clear();
    }

    static void registerFakes()
    {
        QXPUiObjectFactory::clear();
        // The declared return type makes the lambda yield a CCNode, the type a builder returns.
        // Without it the lambda would return FakeButton.
        auto button = [](QXModel* model, QXPScreen*) -> cocos2d::CCNode* { return FakeButton::create(model); };
        auto object = [](QXModel*, QXPScreen*) -> cocos2d::CCNode* { return FakeObject::create(); };
        // The key is the model's class name. A test that needs a real view for some class
        // registers it after SetUp, because this function starts by clearing the factory.
        for (const char* name : {"QXModelObjectButton", "QXModelObjectButtonPurchase", "QXModelObjectButtonSwitch",
                                 "QXModelObjectLockButton"})
            QXPUiObjectFactory::registerClass(name, QXPUiPlacement::kButton, button);
        for (const char* name : {"QXModelObjectImage", "QXModelObjectLabel", "QXModelObjectLoadingBar"})
            QXPUiObjectFactory::registerClass(name, QXPUiPlacement::kRoot, object);
    }

    // The navigator gets countSnapshotReset by address, without an object, so the count lives in a
    // static and not in the fixture. It returns a reference so that SetUp can zero it.
    static int& snapshotResets()
    {
        static int count = 0;
        return count;
    }
    static void countSnapshotReset() { ++snapshotResets(); }

    static cocos2d::CCDirector* director() { return cocos2d::CCDirector::sharedDirector(); }
    static QXModelController* controller() { return QXModelController::sharedInstance(); }
    // Fetched on each call and not kept in a field, since forget() purges the instance and a kept
    // pointer would dangle.
    static QXPScreenFlow* flow() { return QXPScreenFlow::sharedScreenFlow(); }
    static QXPScreenServices& services() { return QXPScreenServices::shared(); }

    // Finds a piece of text anywhere in any line since SetUp, so an early line can satisfy a later
    // check unless the test clears log in between.
    bool logged(const std::string& part) const
    {
        for (const std::string& line : log) {
            if (line.find(part) != std::string::npos)
                return true;
        }
        return false;
    }

    // Graph builders.
    static QXModelScreen* uiScreen(const std::string& key, int closeFrames = 0)
    {
        // The cast is unchecked, here and in the builders below: the class name in the string has
        // to agree with the type it is cast to.
        auto* screen = static_cast<QXModelScreen*>(controller()->createModel("QXModelScreen"));
        screen->setKey(key);
        screen->setFrames(0, 40, closeFrames);
        return screen;
    }
    // Uses the scene class of screen, the one FakeScene::screenModelForKey searches by key.
    static QXModelScreenScene* sceneScreen(const std::string& key)
    {
        auto* screen = static_cast<QXModelScreenScene*>(controller()->createModel("QXModelScreenScene"));
        screen->setKey(key);
        screen->setFrames(0, 40, 0);
        return screen;
    }
    static QXNode* node(const char* className, QXModelScreen* screen)
    {
        auto* made = static_cast<QXNode*>(controller()->createModel(className));
        made->setLinkedModel(screen);
        return made;
    }
    // An input side named `name` on `from` (made when missing) linked to `to`'s "Load".
    static void link(QXNode* from, const std::string& name, QXNode* to)
    {
        // A side that already exists is reused, so linking twice under one name works on the same
        // attribute. A missing one is restored from a dictionary as if read from a file, then
        // fetched by name.
        if (!from->attributeNamed(name))
            from->restoreActionAttribute(name, dictWith("isAction", "1"));
        // Unchecked as well: a name that belongs to an attribute of another kind must not be
        // passed.
        auto* side = static_cast<QXPAttributeAction*>(from->attributeNamed(name));
        side->linkTo(to->inputAttribute());
    }
    static cocos2d::CCDictionary* dictWith(const char* key, const char* text)
    {
        cocos2d::CCDictionary* dictionary = cocos2d::CCDictionary::create();
        dictionary->setObject(cocos2d::CCString::create(text), key);
        return dictionary;
    }
    // A button model of the class on the screen, with its function key and name.
    static QXModelObjectButton* button(QXModelScreen* screen, const std::string& function, const std::string& name = "",
                                       const char* className = "QXModelObjectButton", int zDepth = 0)
    {
        auto* model = static_cast<QXModelObjectButton*>(controller()->createModel(className));
        model->actionAttribute()->setValue(function);
        // An empty name leaves the one the new model came with.
        if (!name.empty())
            model->nameAttribute()->setValue(name);
        model->setZDepth(zDepth);
        screen->addChild(model);
        return model;
    }

    // The start node linked by "Load" to `first`.
    static QXNode* startGraph(QXNode* first)
    {
        // Callers may ignore the returned node: a later pushUi("Load", false) follows this link by
        // its name.
        QXNode* start = node("QXNodeUIStart", uiScreen(kQXPScreenStart));
        link(start, "Load", first);
        return start;
    }

    // Builds the current node and lets it run.
    void runCurrent()
    {
        cocos2d::CCScene* scene = flow()->currentNode();
        // A failure leaves this helper only. The calling test goes on, so it should check
        // running() before it relies on it.
        ASSERT_NE(scene, nullptr);
        // runWithScene is for a director that has no scene yet. Later switches go through
        // replaceScene, which takes effect on the next frame.
        if (director()->getRunningScene())
            director()->replaceScene(scene);
        else
            director()->runWithScene(scene);
        // This one frame makes the replacement happen, so running() answers with the new screen
        // when the helper returns.
        frame();
    }
    void frame(float dt = 1.0f / 30.0f) { director()->stepFrame(dt); }
    void frames(int count, float dt = 1.0f / 30.0f)
    {
        for (int i = 0; i < count; ++i)
            frame(dt);
    }
    static QXPScreen* running() { return QXPScreen::runningScreen(); }
    // The stand-in button of a model on the running screen.
    static FakeButton* fakeFor(QXModel* model)
    {
        QXPScreen* screen = running();
        // Null when no screen runs, the model has no view, or the view is not a FakeButton.
        return screen ? dynamic_cast<FakeButton*>(screen->objectForModel(model)) : nullptr;
    }

    // Tests move it with advance(), so limits measured in time need no real waiting.
    cocos2d::CCFakeClock clock;
    cocos2d::CCEGLView* view = nullptr;
    std::vector<std::string> log;
    // Requests to the platform in the order they were made, as short texts such as "banner " plus
    // the key.
    std::vector<std::string> platform;
    std::filesystem::path m_dir;
};

}  // namespace qxscreens
