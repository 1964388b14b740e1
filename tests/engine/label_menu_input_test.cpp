/*
 * Drives bitmap-font labels, touch dispatch, menus, keys and the accelerometer through the engine
 * fixture and checks what each hands back. Mouse and key events are injected at the window in
 * pixels, and a call to stepFrame(0) carries them through the director to the dispatchers, which
 * call the registered listeners, menus or hooks. The recording classes append a word per call to a
 * string, so comparing the whole string checks order and absence of calls at once. Listeners live
 * on the stack while the dispatcher holds references to them, so they are taken out before a test
 * returns.
 */
#include "EngineFixture.h"

#include <string>

USING_NS_CC;

namespace {

using Labels = EngineTest;

TEST_F(Labels, LayoutWithKerningTrackingLinesAndAlignment)
{
    CCLabelBMFont* label = CCLabelBMFont::create("AB", "font.fnt");
    ASSERT_NE(label, nullptr);
    // Glyphs are quads of the label itself, not child sprites, so the label has no children and
    // cannot be cast to a sprite.
    EXPECT_EQ(dynamic_cast<CCSprite*>(static_cast<CCNode*>(label)), nullptr);
    EXPECT_EQ(label->getChildrenCount(), 0u);
    // A advances 10, kerning A-B -2, B advances 9.
    EXPECT_EQ(label->getContentSize(), CCSizeMake(17, 20));
    ASSERT_EQ(label->glyphQuads().size(), 2u);
    EXPECT_EQ(label->glyphQuads()[0].bl.vertices.x, 1);   // xoffset
    EXPECT_EQ(label->glyphQuads()[0].tl.vertices.y, 18);  // line top 20 - yoffset 2
    // A's advance of 10 and the kerning of -2 put the pen at 8. B starts exactly there, so its own
    // xoffset adds nothing.
    EXPECT_EQ(label->glyphQuads()[1].bl.vertices.x, 8);

    // Tracking goes between glyphs and not after the last one, so two glyphs get it once: 17 + 3 =
    // 20 and 17 - 4 = 13. The closing 0 must bring back 17, which shows the layout starts afresh
    // and does not add up.
    struct Case { int tracking; float width; };
    for (const Case& c : {Case{3, 20}, Case{-4, 13}, Case{0, 17}}) {
        label->setTracking(c.tracking);
        EXPECT_EQ(label->getContentSize().width, c.width) << c.tracking;
    }
    label->setTracking(0);

    label->setString("AB\nAZ"); // Z is unknown and skipped
    // The widest line sets the width, here AB with 17, and two lines of 20 make the height 40.
    EXPECT_EQ(label->getContentSize(), CCSizeMake(17, 40));
    label->setAlignment(kCCTextAlignmentCenter);
    // Quads run on across lines, so index 2 is the A of the second line. That line is 10 wide in a
    // 17 wide block, leaving 7 spare: centring shifts it by 3.5 and right alignment by 7, on top
    // of A's xoffset of 1.
    EXPECT_EQ(label->glyphQuads()[2].bl.vertices.x, 1 + 3.5f);
    label->setAlignment(kCCTextAlignmentRight);
    EXPECT_EQ(label->glyphQuads()[2].bl.vertices.x, 1 + 7);

    label->setString("\xc3\xa9 A"); // UTF-8 code points; the space is an empty glyph
    // The two bytes of the first character make one glyph, so four bytes give three quads, the
    // empty one for the space included.
    EXPECT_EQ(label->glyphQuads().size(), 3u);
    EXPECT_EQ(label->getContentSize().width, 7 + 5 + 10);

    // Opacity cascades to the glyphs.
    label->setOpacity(0);
    // No frame runs between the call and the check, so the new alpha must already be in the vertex
    // colours when the quads are read.
    EXPECT_EQ(label->glyphQuads()[0].tl.colors.a, 0);
}

TEST_F(Labels, InitFailsWithoutFontOrPageAndNeverReleasesItself)
{
    // Made with new, so the test holds the only reference. A failed init that released the label
    // would leave the count check reading a dead object.
    CCLabelBMFont* label = new CCLabelBMFont();
    EXPECT_FALSE(label->initWithString("A", "missing.fnt"));
    EXPECT_FALSE(label->initWithString("A", "font_no_page.fnt"));
    EXPECT_EQ(label->retainCount(), 1u);
    // Failed attempts leave the label fit for another init on the same object.
    EXPECT_TRUE(label->initWithString("A", "font.fnt", kCCLabelAutomaticWidth, kCCTextAlignmentLeft, CCPointZero));
    label->release();
    // Configurations are cached by path.
    EXPECT_EQ(FNTConfigLoadFile("font.fnt"), FNTConfigLoadFile("font.fnt"));
}

// A touch delegate that records what reached it.
class Listener : public CCObject, public CCTouchDelegate {
public:
    Listener(std::string* journal, const char* name, bool claim) : m_journal(journal), m_name(name), m_claim(claim) {}
    // The result decides what follows: a delegate that returns false gets no moved or ended for
    // that touch.
    bool ccTouchBegan(CCTouch*, CCEvent*) override
    {
        *m_journal += m_name + ".began ";
        // Runs in the middle of the dispatch, after the entry is written, so a test can change the
        // delegate list while it is being walked.
        if (onBegan) {
            onBegan();
        }
        return m_claim;
    }
    void ccTouchMoved(CCTouch* t, CCEvent*) override
    {
        *m_journal += m_name + ".moved ";
        // Positions are copied out during the call, and each move overwrites the last, so a test
        // sees those of the final move.
        moveInView = t->getLocationInView();
        moveDelta = t->getDelta();
        moveStart = t->getStartLocation();
    }
    void ccTouchEnded(CCTouch* t, CCEvent*) override
    {
        *m_journal += m_name + ".ended ";
        lastEnd = t->getLocation();
    }
    // Logs the size of the set, so one touch on a listener named "all" reads "all.all1".
    void ccTouchesBegan(CCSet* touches, CCEvent*) override { *m_journal += m_name + ".all" + std::to_string(touches->count()) + " "; }
    std::function<void()> onBegan;
    CCPoint lastEnd;
    CCPoint moveInView, moveDelta, moveStart;

private:
    std::string* m_journal;
    std::string m_name;
    bool m_claim;
};

class Input : public EngineTest {
protected:
    CCTouchDispatcher* touches() { return director()->getTouchDispatcher(); }
    // Takes window pixels with y down. Press and release are both injected before the single step,
    // so one frame handles the whole click.
    void click(float px, float py)
    {
        window()->injectMouseDown(px, py);
        window()->injectMouseUp(px, py);
        director()->stepFrame(0);
    }
    std::string journal;
};

TEST_F(Input, TargetedHandlersByPriorityNewestFirstThenStandard)
{
    Listener a(&journal, "a", true), b(&journal, "b", true), c(&journal, "c", false), all(&journal, "all", false);
    touches()->addTargetedDelegate(&a, 0, false);
    touches()->addTargetedDelegate(&b, 0, false);  // same priority, added later: first
    touches()->addTargetedDelegate(&c, -5, false); // lower priority value: before both
    touches()->addStandardDelegate(&all, -100);    // standard handlers always come last
    // One reference is the test's and one the dispatcher's, and removing the delegate gives the
    // second back.
    EXPECT_EQ(a.retainCount(), 2u);
    click(100, 100);
    // c declined the touch and so has no ended entry. The listener "all" records only the start of
    // a touch, so its end leaves no trace.
    EXPECT_EQ(journal, "c.began b.began a.began all.all1 b.ended a.ended ");

    // A swallowing claim hides the touch from later handlers.
    journal.clear();
    // Swallowing is set at registration, so b is removed and added again. It is still the newest
    // at priority 0 and stays ahead of a, and its claim now keeps the touch from the standard
    // handler too.
    touches()->removeDelegate(&b);
    touches()->addTargetedDelegate(&b, 0, true);
    click(100, 100);
    EXPECT_EQ(journal, "c.began b.began b.ended ");
    touches()->removeAllDelegates();
    EXPECT_EQ(a.retainCount(), 1u);
}

TEST_F(Input, ChangesDuringADispatchApplyAfterwards)
{
    Listener a(&journal, "a", false), late(&journal, "late", true), gone(&journal, "gone", true);
    touches()->addTargetedDelegate(&a, 0, false);
    touches()->addTargetedDelegate(&gone, 1, false);
    // By priority, late would come before a and gone after it. The addition waits until the
    // dispatch is over, while the removal already silences gone in this click.
    a.onBegan = [&] {
        touches()->addTargetedDelegate(&late, -1, false);
        touches()->removeDelegate(&gone);
    };
    click(10, 10);
    EXPECT_EQ(journal, "a.began ");
    journal.clear();
    // Without this the second click would register late again.
    a.onBegan = nullptr;
    click(10, 10);
    // late claims without swallowing, so a still sees the start, but only late has a claim and
    // gets the end.
    EXPECT_EQ(journal, "late.began a.began late.ended ");
    touches()->removeAllDelegates();
}

TEST_F(Input, MouseMapsToTouchZeroInDesignCoordinates)
{
    view->setFrameSize(2272, 1280);
    view->setDesignResolutionSize(1136, 640, kResolutionShowAll);
    Listener a(&journal, "a", true);
    touches()->addTargetedDelegate(&a, 0, false);
    window()->injectMouseDown(200, 100);
    window()->injectMouseMove(300, 100);
    window()->injectWindowMessage(QXWindowMessage::FocusLost); // the button state is lost
    window()->injectMouseUp(400, 100);
    director()->stepFrame(0);
    EXPECT_EQ(journal, "a.began a.moved a.ended ");
    // The frame is twice the design size, so pixels halve. Focus loss ends the touch where it last
    // was, at pixel (300, 100), which is (150, 50) from the top. The later release at 400 neither
    // moves that point nor adds a second ended.
    EXPECT_EQ(a.lastEnd, ccp(150, 640 - 50)); // y up in design points
    // View coordinates are design-scaled with y down; deltas and the start are design points.
    EXPECT_EQ(a.moveInView, ccp(150, 50));
    // From pixel 200 to 300 is 50 design points, and the start at pixel (200, 100) is (100, 50)
    // counted from the top.
    EXPECT_EQ(a.moveDelta, ccp(50, 0));
    EXPECT_EQ(a.moveStart, ccp(100, 640 - 50));
    touches()->removeDelegate(&a);
}

// Serves as its own target, so a test can count how often its selector was called.
class Pressable : public CCMenuItemSprite {
public:
    void pressed(CCObject*) { ++activations; }
    int activations = 0;
};

class Menus : public Input {
protected:
    // A 100x50 item at (200, 300) design, in a menu at (0, 0) in a running scene.
    Pressable* addItem(CCMenu* menu)
    {
        // A single white pixel is enough: the item's size comes from the texture rects set below,
        // so no image file is needed.
        const unsigned char white[4] = {255, 255, 255, 255};
        CCTexture2D* t = new CCTexture2D();
        t->initWithData(white, kCCTexture2DPixelFormat_RGBA8888, 1, 1, CCSizeMake(1, 1));
        CCSprite* normal = CCSprite::createWithTexture(t);
        normal->setTextureRect(CCRectMake(0, 0, 100, 50));
        CCSprite* selected = CCSprite::createWithTexture(t);
        selected->setTextureRect(CCRectMake(0, 0, 100, 50));
        t->release();
        Pressable* item = new Pressable();
        item->initWithNormalSprite(normal, selected, nullptr, item, menu_selector(Pressable::pressed));
        item->autorelease();
        // With the anchor at zero the position is the lower left corner, so the item covers x from
        // 200 to 300 and y from 300 to 350.
        item->setAnchorPoint(CCPointZero);
        item->setPosition(ccp(200, 300));
        menu->addChild(item);
        return item;
    }
    CCMenu* runningMenu(bool block)
    {
        CCScene* scene = CCScene::create();
        CCMenu* menu = CCMenu::create(block);
        menu->setAnchorPoint(CCPointZero);
        menu->setPosition(CCPointZero);
        scene->addChild(menu);
        director()->runWithScene(scene);
        // runWithScene only queues the scene. This step enters it, and the menu has to be entered
        // before it can receive touches.
        director()->stepFrame(0);
        return menu;
    }
    // Design point to window pixel (the 1136x640 frame maps 1:1).
    void press(float x, float y) { window()->injectMouseDown(x, 640 - y); }
    void move(float x, float y) { window()->injectMouseMove(x, 640 - y); }
    void release(float x, float y) { window()->injectMouseUp(x, 640 - y); }
};

TEST_F(Menus, HitSelectMoveAndActivate)
{
    CCMenu* menu = runningMenu(true);
    Pressable* item = addItem(menu);
    EXPECT_EQ(item->getContentSize(), CCSizeMake(100, 50));
    // A sprite's anchor starts at its centre, so init must have moved it for the images to line up
    // with the item's corner.
    EXPECT_TRUE(item->getSelectedImage()->getAnchorPoint().equals(CCPointZero));

    press(250, 320);
    director()->stepFrame(0);
    EXPECT_TRUE(item->isSelected());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    move(50, 50); // off the item: unselected
    director()->stepFrame(0);
    EXPECT_FALSE(item->isSelected());
    // Coming back onto the item while the button is still held selects it again, so the release
    // here activates it.
    move(299, 349); // the far corner is inside
    release(299, 349);
    director()->stepFrame(0);
    EXPECT_EQ(item->activations, 1);
    EXPECT_FALSE(item->isSelected());

    // Disabled items and invisible menus take nothing.
    item->setEnabled(false);
    press(250, 320);
    release(250, 320);
    director()->stepFrame(0);
    // Enabled again first, so that the second click can fail on visibility alone.
    item->setEnabled(true);
    // The scene is hidden, not the menu itself, so the menu has to take its ancestors into
    // account.
    menu->getParent()->setVisible(false);
    press(250, 320);
    release(250, 320);
    director()->stepFrame(0);
    EXPECT_EQ(item->activations, 1);
}

TEST_F(Menus, ItemImagesFollowTheStateAndAreReplacedByASecondInit)
{
    CCSprite* normal = CCSprite::create();
    CCSprite* selected = CCSprite::create();
    CCSprite* disabled = CCSprite::create();
    normal->setTextureRect(CCRectMake(0, 0, 30, 20));
    Pressable* item = new Pressable();
    item->autorelease();
    item->initWithNormalSprite(normal, selected, disabled, item, menu_selector(Pressable::pressed));
    EXPECT_EQ(item->getContentSize(), CCSizeMake(30, 20));
    // Returns the one visible image, or null when there is none, and fails the test if two show at
    // once. Missing images are skipped.
    auto shown = [&]() -> CCNode* {
        CCNode* visible = nullptr;
        for (CCNode* image : {item->getNormalImage(), item->getSelectedImage(), item->getDisabledImage()}) {
            if (image && image->isVisible()) {
                EXPECT_EQ(visible, nullptr) << "one image at a time";
                visible = image;
            }
        }
        return visible;
    };
    EXPECT_EQ(shown(), normal);
    item->selected();
    EXPECT_EQ(shown(), selected);
    item->unselected();
    item->setEnabled(false);
    EXPECT_EQ(shown(), disabled);
    item->activate();
    EXPECT_EQ(item->activations, 0) << "a disabled item does not call its selector";
    item->setEnabled(true);

    // Again with new images and none for selected or disabled: the old images leave.
    CCSprite* lock = CCSprite::create();
    lock->setTextureRect(CCRectMake(0, 0, 12, 14));
    item->initWithNormalSprite(lock, nullptr, nullptr, item, menu_selector(Pressable::pressed));
    EXPECT_EQ(item->getChildrenCount(), 1u);
    // The old images can still be asked for their parent because no frame has run since create(),
    // so the autorelease pool still holds them.
    EXPECT_EQ(normal->getParent(), nullptr);
    EXPECT_EQ(selected->getParent(), nullptr);
    EXPECT_EQ(item->getContentSize(), CCSizeMake(12, 14));
    item->selected();
    EXPECT_EQ(shown(), lock) << "no selected image: the normal one stays";
    item->setEnabled(false);
    // A missing disabled image falls back to the normal one in the same way.
    EXPECT_EQ(shown(), lock);
}

TEST_F(Menus, BlockingMenusSwallowHitsOthersShareThem)
{
    for (bool block : {true, false}) {
        SCOPED_TRACE(block);
        CCMenu* menu = runningMenu(block);
        Pressable* item = addItem(menu);
        Listener behind(&journal, "behind", true);
        touches()->addTargetedDelegate(&behind, 0, true);
        journal.clear();
        press(250, 320);
        release(250, 320);
        press(10, 10); // misses the item: always reaches the control behind
        release(10, 10);
        director()->stepFrame(0);
        EXPECT_EQ(item->activations, 1);
        // A blocking menu keeps the hit for itself, so the listener logs only the miss. A sharing
        // menu lets both clicks through, giving two pairs, and the item is activated once either
        // way.
        EXPECT_EQ(journal, block ? "behind.began behind.ended " : "behind.began behind.ended behind.began behind.ended ");
        touches()->removeDelegate(&behind);
    }
}

TEST_F(Menus, MenuLeavesTheDispatcherOnExitAndUnselects)
{
    CCMenu* menu = runningMenu(true);
    Pressable* item = addItem(menu);
    EXPECT_TRUE(touches()->hasDelegate(menu));
    press(250, 320);
    director()->stepFrame(0);
    EXPECT_TRUE(item->isSelected());
    menu->retain(); // the old scene dies at the switch
    // The button is still down here, so leaving the scene must clear the selection without any
    // release event.
    director()->replaceScene(CCScene::create());
    director()->stepFrame(0);
    EXPECT_FALSE(item->isSelected());
    EXPECT_FALSE(touches()->hasDelegate(menu));
    menu->release();
}

class Keys : public CCObject, public CCKeypadDelegate, public CCAccelerometerDelegate {
public:
    void keyBackClicked() override { journal += "back "; }
    void keyMenuClicked() override { journal += "menu "; }
    void onKeyDown(int key) override { journal += "down" + std::to_string(key) + " "; }
    void didAccelerate(CCAcceleration* a) override { journal += "acc" + std::to_string(static_cast<int>(a->x)) + " "; }
    std::string journal;
};

// The view makes no keypad codes of its own: every key, repeats included, goes to its hook
// (the input bridge's key stage holds the Shift+F1/F2 rule).
struct KeyJournal : CCKeyHook {
    std::string keys;
    void windowKey(const CCKeyEvent& k) override
    {
        // Key code, then d or u for down or up, then r for a repeat, so a repeated press ends in
        // "dr".
        keys += std::to_string(k.key) + (k.down ? "d" : "u") + (k.repeat ? "r " : " ");
    }
    void windowFocusChanged(bool focused) override { keys += focused ? "focus " : "blur "; }
    void windowClosing() override { keys += "closing "; }
};

TEST_F(Input, KeyHookKeypadAndAccelerometer)
{
    Keys keys, second;
    CCKeypadDispatcher* keypad = director()->getKeypadDispatcher();
    keypad->addDelegate(&keys);
    keypad->addDelegate(&second);
    KeyJournal hook;
    view->setKeyHook(&hook);
    CCKeyEvent shift;
    shift.key = OIS::KC_LSHIFT;
    shift.down = true;
    window()->injectKey(shift);
    CCKeyEvent f1 = shift;
    f1.key = OIS::KC_F1;
    window()->injectKey(f1);
    CCKeyEvent escape;
    escape.key = OIS::KC_ESCAPE;
    escape.down = true;
    window()->injectKey(escape);
    escape.repeat = true;
    window()->injectKey(escape);
    window()->injectWindowMessage(QXWindowMessage::FocusLost);
    director()->stepFrame(0);
    // Shift, F1 and Escape all reached the hook, but none became a keypad call.
    EXPECT_EQ(keys.journal, "");
    EXPECT_EQ(second.journal, "");
    EXPECT_EQ(hook.keys, std::to_string(OIS::KC_LSHIFT) + "d " + std::to_string(OIS::KC_F1) + "d " +
                             std::to_string(OIS::KC_ESCAPE) + "d " + std::to_string(OIS::KC_ESCAPE) +
                             "dr blur ");
    // The hook is a local, so the view must let go of it before the test returns.
    view->setKeyHook(nullptr);
    keypad->dispatchKeypadMSG(kTypeKeyDown, kCCKeyA);
    EXPECT_EQ(keys.journal, "down96 ");
    keypad->removeDelegate(&keys);
    keypad->removeDelegate(&second);

    CCAccelerometer* acc = director()->getAccelerometer();
    acc->update(1, 0, 0, 0); // no delegate: nothing happens
    acc->setDelegate(&keys);
    acc->update(2, 0, 0, 0);
    acc->setDelegate(nullptr);
    // Only the update made while the delegate was set is logged: no "acc1" from the one before it.
    EXPECT_EQ(keys.journal, "down96 acc2 ");
}

TEST_F(Input, LayersRegisterTouchesAndKeysOnlyWhileRunning)
{
    CCScene* scene = CCScene::create();
    CCLayer* layer = CCLayer::create();
    // Set while the layer is outside any scene, so the flags are only remembered. Entering the
    // scene registers the layer, and removal unregisters it at once, without another frame.
    layer->setTouchEnabled(true);
    layer->setKeypadEnabled(true);
    EXPECT_FALSE(touches()->hasDelegate(layer));
    scene->addChild(layer);
    director()->runWithScene(scene);
    director()->stepFrame(0);
    EXPECT_TRUE(touches()->hasDelegate(layer));
    EXPECT_EQ(director()->getKeypadDispatcher()->delegateCount(), 1u);
    layer->removeFromParent();
    EXPECT_FALSE(touches()->hasDelegate(layer));
    EXPECT_EQ(director()->getKeypadDispatcher()->delegateCount(), 0u);
}

}
