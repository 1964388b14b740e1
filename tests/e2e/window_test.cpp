// The engine in a real window under Xvfb: drawing checked on a screenshot, keys sent with
// xdotool through OIS, window modes, and the end of the loop. Run in this order; the last test
// closes the window.
#include <gtest/gtest.h>

#include <OIS.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>
#include "cocos2d.h"
#include "input/CCOISBridge.h"
#include "particles/CCParticleSystemQuad.h"
#include "render/gl/CCGLRenderer.h"

// Opens one SDL/GL window for the whole suite and drives the engine by hand: each step runs a
// director frame, polls the OIS bridge and sleeps briefly. Shell tools press keys, move the focus
// and photograph the screen, so the checks see what the X server delivers and shows. The view,
// director, caches and bridge are shared, so state passes from test to test: the first starts the
// director's scene and loads the sprite frames that the second takes by name. Tests that lend the
// bridge local listeners take them back before they return. Only the last test hands control to
// the application's own loop.
USING_NS_CC;

namespace {

// Both the frame and the design resolution take this size, so the scale is 1 and a design point is
// one pixel. Screenshot::at() relies on that and uses kHeight to turn y round.
const int kWidth = 640;
const int kHeight = 480;
const int kLeft = 100;
const int kTop = 100;

bool hasTool(const char* tool)
{
    const std::string command = std::string("command -v ") + tool + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// Returns what the command writes to standard output, with trailing newlines and spaces cut so
// that a window id or path can be pasted into the next command. The exit status is dropped and a
// failed popen gives an empty string, so callers have to judge by the text.
std::string run(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) {
            out += buffer;
        }
        pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) {
        out.pop_back();
    }
    return out;
}

struct KeyRecorder : OIS::KeyListener {
    int presses = 0;
    int releases = 0;
    std::vector<OIS::KeyCode> pressed;
    bool keyPressed(const OIS::KeyEvent& e) override
    {
        ++presses;
        pressed.push_back(e.key);
        return true;
    }
    bool keyReleased(const OIS::KeyEvent&) override
    {
        ++releases;
        return true;
    }
    // Assigning a fresh recorder resets the counts and the key list together, while the object
    // keeps its address, so a listener pointer already given to the bridge stays valid.
    void clear() { *this = KeyRecorder(); }
};

// A yellow filled rectangle, drawn with the primitives.
class RectNode : public CCNode {
public:
    // The node stays at the origin, so these are design points too; the rectangle's centre, (330,
    // 320), is the point the scene test samples.
    void draw() override { ccDrawSolidRect(ccp(300, 300), ccp(360, 340), ccc4f(1, 1, 0, 1)); }
};

class WindowTest : public ::testing::Test {
protected:
    // Runs once before the first test. Without a display it returns before the view is touched,
    // and without a GL context before the view is sized or shown; in both cases `ready` stays
    // false and SetUp() skips each test instead of failing it.
    static void SetUpTestSuite()
    {
        if (!std::getenv("DISPLAY")) {
            return;
        }
        CCFileUtils::sharedFileUtils()->setResourceRoot(QX_E2E_DIR "/fixtures");
        view = CCEGLView::sharedOpenGLView();
        if (!view->isOpenGLReady()) {
            return;
        }
        view->setFrameSize(kWidth, kHeight);
        view->setDesignResolutionSize(kWidth, kHeight, kResolutionExactFit);
        view->setPosition(kLeft, kTop);
        view->show();
        CCDirector::sharedDirector()->setOpenGLView(view);
        ready = true;
    }

    void SetUp() override
    {
        if (!ready) {
            GTEST_SKIP() << "no X display or no GL context";
        }
    }

    // Frames of the real loop, with the devices polled as the host's capture object does.
    static void pump(int frames)
    {
        // Scene time and real time are separate: each round advances the scene by 1/60 s but
        // sleeps at least 15 ms. So pump(20) is a third of a second for the scene and at least 300
        // ms for X events to arrive.
        for (int i = 0; i < frames; ++i) {
            CCDirector::sharedDirector()->stepFrame(1.0f / 60.0f);
            CCOISBridge::sharedBridge()->capture();
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
    }

    static std::string windowId() { return std::to_string(view->getX11WindowId()); }

    static bool focus(const std::string& id)
    {
        // --sync waits until the window really has the focus, and the timeout turns a wait that
        // would never end into a failure status. The frames after it let the view and the bridge
        // handle the focus change before the caller checks anything.
        const bool ok = std::system(("timeout 5 xdotool windowfocus --sync " + id).c_str()) == 0;
        pump(5);
        return ok;
    }

    static void key(const char* name)
    {
        // The shell splits `name` at spaces, so one call can send several keys in turn, as in
        // "shift+F1 shift+F2 F1". The call returns when xdotool has finished, and the frames after
        // it deliver the events.
        std::system((std::string("xdotool key --delay 40 ") + name).c_str());
        pump(10);
    }

    static CCEGLView* view;
    static bool ready;
};

CCEGLView* WindowTest::view = nullptr;
bool WindowTest::ready = false;

// The screenshot of the whole screen, and a pixel of it by design point.
struct Screenshot {
    CCImage* image = nullptr;
    CCPoint origin;

    // `client` is where the window's client area lies on the screen.
    bool take(const CCPoint& client)
    {
        origin = client;
        // The process id keeps parallel runs from overwriting each other's picture, and the file
        // is removed as soon as it is decoded. If the capture fails, `image` stays null, and at()
        // reads it without a check, so a test must assert take() first.
        const std::string path = "/tmp/qx_e2e_screen_" + std::to_string(getpid()) + ".png";
        if (std::system(("import -window root " + path).c_str()) != 0) {
            return false;
        }
        image = new CCImage();
        const bool ok = image->initWithImageFile(path.c_str(), false);
        std::remove(path.c_str());
        return ok;
    }
    ~Screenshot() { CC_SAFE_RELEASE(image); }

    // Colour at design point (x, y): y up, 1 point = 1 pixel in this view.
    ccColor3B at(float x, float y) const
    {
        // With the client area at (100, 100), design point (100, 100) becomes column 200 and row
        // 100 + (480 - 100) = 480: the picture's rows run downwards while design y runs up. The
        // offset below counts four bytes a pixel.
        const int px = static_cast<int>(origin.x + x);
        const int py = static_cast<int>(origin.y + (kHeight - y));
        const unsigned char* p = image->getData() + (static_cast<size_t>(py) * image->getWidth() + px) * 4;
        return ccc3(p[0], p[1], p[2]);
    }
};

::testing::AssertionResult near(const ccColor3B& got, const ccColor3B& want)
{
    // Leaves room for rounding in blending and scaling: half of 255 is 127.5, which may come out
    // as 127 or 128. The channels are promoted to int before the subtraction, so a difference can
    // be negative without wrapping.
    const int tolerance = 8;
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    // The casts make the channels print as numbers; an unsigned char would be streamed as a
    // character.
    return ::testing::AssertionFailure() << "got (" << int(got.r) << ", " << int(got.g) << ", "
                                         << int(got.b) << "), want (" << int(want.r) << ", "
                                         << int(want.g) << ", " << int(want.b) << ")";
}

TEST_F(WindowTest, DrawsAKnownScene)
{
    if (!hasTool("import")) {
        GTEST_SKIP() << "ImageMagick's import is missing";
    }
    // The draw call and quad counters are read through the concrete GL renderer. If another
    // renderer were installed, the cast would give null and the test would stop here.
    auto* renderer = dynamic_cast<CCGLRenderer*>(ccRenderer());
    ASSERT_NE(renderer, nullptr) << "the GL renderer is installed with the view";

    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("atlas.plist");
    CCScene* scene = CCScene::create();
    CCSprite* red = CCSprite::createWithSpriteFrameName("red");
    CCSprite* blue = CCSprite::createWithSpriteFrameName("blue");
    ASSERT_TRUE(red && blue);
    red->setPosition(ccp(100, 100));
    // The doubled sprite has to cover (125, 125), 25 points from its centre both ways, yet leave
    // (150, 100) black, so the two samples together check the scale from inside and outside.
    red->setScale(2.0f);
    blue->setPosition(ccp(200, 100));
    scene->addChild(red);
    scene->addChild(blue);
    // A row of sprites from the same atlas: they must share the first batch.
    for (int i = 0; i < 100; ++i) {
        // Even steps are blue, so the first, at x = 20, is the blue one sampled below; the last
        // sits at 20 + 99 * 6 = 614, still inside the 640 points. Alternating the frames shows
        // that a change of frame within one atlas does not split the batch.
        CCSprite* s = CCSprite::createWithSpriteFrameName(i % 2 ? "red" : "blue");
        s->setPosition(ccp(20 + i * 6, 440));
        s->setScale(0.25f);
        scene->addChild(s);
    }
    CCLabelBMFont* label = CCLabelBMFont::create("AA", "font.fnt");
    ASSERT_NE(label, nullptr);
    label->setColor(ccc3(0, 255, 0));
    label->setPosition(ccp(400, 100));
    scene->addChild(label);
    RectNode* rect = new RectNode();
    rect->init();
    scene->addChild(rect);
    // `new` gave one reference and addChild took another; dropping the first leaves the scene as
    // the owner. The particles and the nodes of the next test are handed over in the same way.
    rect->release();
    CCParticleSystemQuad* particles = new CCParticleSystemQuad();
    ASSERT_TRUE(particles->initWithTotalParticles(10));
    // One particle is due every 0.01 s, so a single 1/60 s step is enough for the first. The long
    // life keeps it alive through the 20 frames and the equal start and end colours keep its
    // colour fixed. The number alive is read back, not assumed.
    particles->setEmissionRate(100.0f);
    particles->setLife(1000.0f);
    particles->setStartSize(30.0f);
    particles->setStartColor(ccc4f(1, 0, 1, 1));
    particles->setEndColor(ccc4f(1, 0, 1, 1));
    particles->setPosition(ccp(500, 300));
    scene->addChild(particles);
    particles->release();

    CCDirector::sharedDirector()->runWithScene(scene);
    pump(20);
    EXPECT_GT(particles->getParticleCount(), 0u);
    // Atlas sprites, label, rectangle, particles.
    EXPECT_EQ(renderer->lastFrameDrawCalls(), 4u);
    // 102 sprites, two glyphs and every live particle; the rectangle is no quad.
    EXPECT_EQ(renderer->lastFrameQuads(), 104u + particles->getParticleCount());

    Screenshot shot;
    ASSERT_TRUE(shot.take(view->getPosition()));
    EXPECT_TRUE(near(shot.at(100, 100), ccc3(255, 0, 0))) << "red sprite";
    EXPECT_TRUE(near(shot.at(125, 125), ccc3(255, 0, 0))) << "scaled red sprite corner";
    EXPECT_TRUE(near(shot.at(200, 100), ccc3(0, 0, 255))) << "blue sprite";
    EXPECT_TRUE(near(shot.at(150, 100), ccc3(0, 0, 0))) << "between the sprites";
    EXPECT_TRUE(near(shot.at(392, 100), ccc3(0, 255, 0))) << "label glyph";
    EXPECT_TRUE(near(shot.at(330, 320), ccc3(255, 255, 0))) << "rectangle";
    EXPECT_TRUE(near(shot.at(500, 300), ccc3(255, 0, 255))) << "particles";
    EXPECT_TRUE(near(shot.at(20, 440), ccc3(0, 0, 255))) << "first of the row";

    std::vector<unsigned char> frame;
    int w = 0, h = 0;
    // This reads the frame from the view itself, not from the screen; only success and the size
    // are checked here.
    EXPECT_TRUE(view->captureFrame(frame, w, h));
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
}

// Game code's own draws through the renderer: a fan in "ShaderPosition_uColor" and a textured strip in
// "ShaderPositionTexture_uColor", both coloured by "u_color", as lights and the debug draw do.
class RawGLNode : public CCNode {
public:
    // A plain pointer that the node does not retain. draw() uses it without a check, so it must be
    // set before the first frame; the texture cache keeps the texture.
    CCTexture2D* texture = nullptr;
    void draw() override
    {
        CCGLProgram* flat = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_Position_uColor);
        // The program must be in use before its uniforms are set, since GL uniform calls act on
        // the current program. The built-in uniforms carry the node's transform, without which the
        // points below would not land at their design positions.
        flat->use();
        flat->setUniformsForBuiltins();
        ccRenderer()->uniform4f(ccRenderer()->getUniformLocation(flat->getProgram(), "u_color"), 0, 1, 1, 1);
        ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position);
        // The corners go round the square, as a fan needs; its centre is the sampled point (70,
        // 270). The array is a local, so the draw call has to come before draw() returns.
        const GLfloat fan[] = {50, 250, 90, 250, 90, 290, 50, 290};
        ccRenderer()->vertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, fan);
        ccRenderer()->drawArrays(GL_TRIANGLE_FAN, 0, 4);

        CCGLProgram* tinted = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture_uColor);
        tinted->use();
        tinted->setUniformsForBuiltins();
        // Here the colour goes through the program's own helper, where the fan set it through the
        // renderer, so both routes are tested. Red 1 and green 0.5 over a white texel give the
        // expected (255, 128, 0).
        tinted->setUniformLocationWith4f(tinted->getUniformLocationForName("u_color"), 1, 0.5f, 0, 1);
        ccGLBindTexture2D(texture->getName());
        ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position | kCCVertexAttribFlag_TexCoords);
        const GLfloat strip[] = {150, 250, 190, 250, 150, 290, 190, 290};
        // The strip runs bottom left, bottom right, top left, top right. v is 1 at the bottom and
        // 0 at the top because the image's first row is its top.
        const GLfloat uv[] = {0, 1, 1, 1, 0, 0, 1, 0};
        ccRenderer()->vertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, strip);
        ccRenderer()->vertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, 0, uv);
        ccRenderer()->drawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
};

// Captures a sprite into a render texture during the visit.
class CaptureNode : public CCNode {
public:
    CCRenderTexture* target = nullptr; // a sibling, kept by the scene
    CCSprite* subject = nullptr;       // owned
    ~CaptureNode() override { CC_SAFE_RELEASE(subject); }
    void draw() override
    {
        // Between begin and end, drawing goes to the texture and not to the window. The subject is
        // no child of any node, so it is visited by hand and appears only in the capture.
        target->beginWithClear(0, 0, 0, 0);
        subject->visit();
        target->end();
    }
};

TEST_F(WindowTest, RawGLAndRenderTextures)
{
    if (!hasTool("import")) {
        GTEST_SKIP() << "ImageMagick's import is missing";
    }
    CCScene* scene = CCScene::create();
    RawGLNode* raw = new RawGLNode();
    raw->init();
    raw->texture = CCTextureCache::sharedTextureCache()->addImage("font.png");
    ASSERT_NE(raw->texture, nullptr);
    scene->addChild(raw);
    raw->release();

    CCRenderTexture* target = CCRenderTexture::create(64, 64);
    ASSERT_NE(target, nullptr) << "framebuffers are available";
    CCSprite* subject = CCSprite::createWithSpriteFrameName("blue");
    subject->setPosition(ccp(16, 48)); // top-left quarter of the capture
    // create gives an autoreleased sprite and no parent will hold this one; this reference is the
    // one CaptureNode's destructor releases.
    subject->retain();
    CaptureNode* capture = new CaptureNode();
    capture->init();
    capture->target = target;
    capture->subject = subject;
    // Added before the target, so that in each frame the texture is filled before the target is
    // drawn.
    scene->addChild(capture);
    capture->release();
    target->setPosition(ccp(500, 100));
    scene->addChild(target);
    // An atlas sprite after the raw draws: the default blend is back.
    CCSprite* red = CCSprite::createWithSpriteFrameName("red");
    red->setPosition(ccp(100, 100));
    scene->addChild(red);

    CCDirector::sharedDirector()->replaceScene(scene);
    pump(10);
    Screenshot shot;
    ASSERT_TRUE(shot.take(view->getPosition()));
    EXPECT_TRUE(near(shot.at(70, 270), ccc3(0, 255, 255))) << "fan with u_color";
    EXPECT_TRUE(near(shot.at(170, 270), ccc3(255, 128, 0))) << "texture times u_color";
    EXPECT_TRUE(near(shot.at(100, 100), ccc3(255, 0, 0))) << "sprite after raw GL";
    // The target's centre (500, 100) shows texture point (32, 32), so the sprite at (16, 48)
    // appears 16 left and 16 up, at (484, 116). A capture turned upside down would put it at (484,
    // 84).
    EXPECT_TRUE(near(shot.at(500 - 16, 100 + 16), ccc3(0, 0, 255))) << "captured sprite, upright";
    EXPECT_TRUE(near(shot.at(500 + 16, 100 - 16), ccc3(0, 0, 0))) << "rest of the capture is clear";
}

// What OIS 1.3 itself delivers on this window, with its keyboard grab off and on.
TEST_F(WindowTest, OISDeliversPressesOnlyWhileGrabbing)
{
    if (!hasTool("xdotool")) {
        GTEST_SKIP() << "xdotool is missing";
    }
    // The test opens its own OIS system on this window, so the bridge first gives up any it may
    // hold.
    CCOISBridge::sharedBridge()->shutdown();
    ASSERT_TRUE(focus(windowId()));
    struct Measure {
        int presses, releases, windowKeys;
    };
    // Sends three keys and counts them at both ends: what OIS hands to its listener and what still
    // reaches the window through the view's key hook. Each call builds and destroys its own OIS
    // system, so the two settings do not affect each other.
    auto measure = [](const char* grab) {
        KeyRecorder keys;
        struct : CCKeyHook {
            int keys = 0;
            void windowKey(const CCKeyEvent&) override { ++keys; }
            void windowFocusChanged(bool) override {}
            void windowClosing() override {}
        } counter;
        int& windowKeys = counter.keys;
        view->setKeyHook(&counter);
        OIS::ParamList params;
        params.insert(std::make_pair(std::string("WINDOW"), windowId()));
        params.insert(std::make_pair(std::string("x11_keyboard_grab"), std::string(grab)));
        OIS::InputManager* system = OIS::InputManager::createInputSystem(params);
        // `true` asks for buffered input; OIS calls the listener only in that mode.
        auto* keyboard = static_cast<OIS::Keyboard*>(system->createInputObject(OIS::OISKeyboard, true));
        keyboard->setEventCallback(&keys);
        keyboard->capture(); // flushes OIS's event selection to the server
        std::system("xdotool key --delay 40 a b c");
        for (int i = 0; i < 20; ++i) {
            pump(1);
            keyboard->capture();
        }
        system->destroyInputObject(keyboard);
        OIS::InputManager::destroyInputSystem(system);
        // The hook is a local of this lambda, and the frames that follow still process window
        // events, so the view must let go of it first.
        view->setKeyHook(nullptr);
        pump(2);
        return Measure{keys.presses, keys.releases, windowKeys};
    };
    const Measure off = measure("false");
    const Measure on = measure("true");
    std::printf("OIS x11_keyboard_grab=false: %d presses, %d releases, %d window key events\n",
                off.presses, off.releases, off.windowKeys);
    std::printf("OIS x11_keyboard_grab=true:  %d presses, %d releases, %d window key events\n",
                on.presses, on.releases, on.windowKeys);
    EXPECT_EQ(off.releases, 3);
    EXPECT_LT(off.presses, 3) << "OIS's repeat filter took this X server's events for repeats";
    EXPECT_GT(off.windowKeys, 0) << "without the grab the window sees its keys";
    EXPECT_EQ(on.presses, 3);
    EXPECT_EQ(on.releases, 3);
    EXPECT_EQ(on.windowKeys, 0) << "the grab takes the keys from every other client";
}

// The bridge's arrangement: the grab only while the window has the focus.
TEST_F(WindowTest, OISKeysArriveWithoutKeepingTheKeyboard)
{
    if (!hasTool("xdotool")) {
        GTEST_SKIP() << "xdotool is missing";
    }
    KeyRecorder keys;
    CCOISBridge* bridge = CCOISBridge::sharedBridge();
    bridge->shutdown();
    CCInputListeners listeners;
    listeners.keys = &keys;
    listeners.keypad = [](ccKeypadMSGType type) {
        CCDirector::sharedDirector()->getKeypadDispatcher()->dispatchKeypadMSG(type);
    };
    // The bridge holds the keyboard only while the window has the focus, so the focus comes first
    // for hasKeyboard() to be true straight after start().
    ASSERT_TRUE(focus(windowId()));
    ASSERT_TRUE(bridge->start(view, listeners));
    EXPECT_TRUE(bridge->usesOIS());
    EXPECT_TRUE(bridge->hasKeyboard());

    key("a");
    EXPECT_EQ(keys.presses, 1);
    EXPECT_EQ(keys.releases, 1);
    ASSERT_EQ(keys.pressed.size(), 1u);
    EXPECT_EQ(keys.pressed[0], OIS::KC_A);
    EXPECT_EQ(bridge->keyName(OIS::KC_A), "a");

    // Another client's window takes the focus and gets its keys; the player gets none.
    const std::string log = "/tmp/qx_e2e_other_" + std::to_string(getpid()) + ".log";
    // The helper appends to its log and ends as soon as the stop file exists, so leftovers from an
    // earlier run would spoil the counts or end it at once.
    std::remove(log.c_str());
    std::remove((log + ".stop").c_str());
    // The helper is this same executable, found through /proc and started in the background so
    // that the shell returns at once.
    const std::string self = run("readlink /proc/" + std::to_string(getpid()) + "/exe");
    std::system((self + " --other-window " + log + " &").c_str());
    const std::string other = run("timeout 5 xdotool search --sync --name qx-other-window | head -1");
    ASSERT_FALSE(other.empty());
    std::system("xdotool keydown Left"); // held while the focus goes
    pump(5);
    ASSERT_TRUE(focus(other));
    EXPECT_FALSE(bridge->hasKeyboard()) << "the focus left, so did the grab";
    EXPECT_EQ(keys.presses, 2);
    // The key is still physically down at this point, so the second release can only come from the
    // bridge when the focus leaves.
    EXPECT_EQ(keys.releases, 2) << "a key held when the focus goes is released";
    keys.clear();
    key("b");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::ifstream in(log);
    int otherPresses = 0, otherReleases = 0;
    // Each log line is a word and a key code, read as a pair; a comparison adds 1 when it holds
    // and 0 otherwise.
    for (std::string word, code; in >> word >> code;) {
        otherPresses += word == "press";
        otherReleases += word == "release";
    }
    EXPECT_EQ(otherPresses, 1);
    EXPECT_EQ(otherReleases, 1);
    EXPECT_EQ(keys.presses + keys.releases, 0);
    // Let go only after the log has been read: the helper has the focus, and this release would
    // otherwise add to its count.
    std::system("xdotool keyup Left");
    std::ofstream(log + ".stop").put('\n');
    std::this_thread::sleep_for(std::chrono::milliseconds(100)); // the helper sees it and exits
    std::remove(log.c_str());
    std::remove((log + ".stop").c_str());

    // Back to the player: keys arrive again, both ways.
    ASSERT_TRUE(focus(windowId()));
    EXPECT_TRUE(bridge->hasKeyboard());
    key("c");
    EXPECT_EQ(keys.presses, 1);
    EXPECT_EQ(keys.releases, 1);

    // The grab hides keys from the window, so the keypad shortcuts come through OIS.
    struct Keypad : CCKeypadDelegate {
        int back = 0, menu = 0;
        void keyBackClicked() override { ++back; }
        void keyMenuClicked() override { ++menu; }
    } keypad;
    CCKeypadDispatcher* dispatcher = CCDirector::sharedDirector()->getKeypadDispatcher();
    dispatcher->addDelegate(&keypad);
    pump(1);
    // The two shifted keys must give one back and one menu; F1 without shift must give neither,
    // which the counts of exactly 1 confirm.
    key("shift+F1 shift+F2 F1");
    dispatcher->removeDelegate(&keypad);
    pump(1);
    EXPECT_EQ(keypad.back, 1);
    EXPECT_EQ(keypad.menu, 1);
    // The bridge is shared and outlives this test, while the recorder is a local, so its pointer
    // must not stay behind.
    bridge->setListeners(nullptr, nullptr);
    bridge->setKeypadShortcut(nullptr);
}

// Without OIS the window's own key events take the same route: SDL view -> key hook ->
// bridge key stage -> listener and keypad shortcut. A key held across frames (X autorepeat)
// reaches the listener once.
TEST_F(WindowTest, WindowKeysTakeTheBridgeRouteWithoutOIS)
{
    if (!hasTool("xdotool")) {
        GTEST_SKIP() << "xdotool is missing";
    }
    KeyRecorder keys;
    struct Keypad : CCKeypadDelegate {
        int back = 0, menu = 0;
        void keyBackClicked() override { ++back; }
        void keyMenuClicked() override { ++menu; }
    } keypad;
    CCOISBridge* bridge = CCOISBridge::sharedBridge();
    bridge->shutdown();
    CCInputListeners listeners;
    listeners.keys = &keys;
    listeners.keypad = [](ccKeypadMSGType type) {
        CCDirector::sharedDirector()->getKeypadDispatcher()->dispatchKeypadMSG(type);
    };
    // OIS finds no display, so the bridge falls back to the window's keys.
    const std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    unsetenv("DISPLAY");
    const bool ois = bridge->start(view, listeners);
    setenv("DISPLAY", display.c_str(), 1);
    ASSERT_FALSE(ois);
    ASSERT_TRUE(focus(windowId()));

    std::system("xdotool keydown a");
    // 60 rounds of at least 15 ms are 900 ms or more with the key held, so the single press
    // expected below shows that the repeats were filtered out.
    pump(60); // about a second: past the server's autorepeat delay
    std::system("xdotool keyup a");
    pump(5);
    EXPECT_EQ(keys.presses, 1);
    EXPECT_EQ(keys.releases, 1);
    ASSERT_EQ(keys.pressed.size(), 1u);
    EXPECT_EQ(keys.pressed[0], OIS::KC_A);
    EXPECT_EQ(bridge->keyName(OIS::KC_A), "A") << "SDL's name, from the view";

    CCKeypadDispatcher* dispatcher = CCDirector::sharedDirector()->getKeypadDispatcher();
    dispatcher->addDelegate(&keypad);
    pump(1);
    // F1 alone, Escape and BackSpace are there to prove that they trigger neither shortcut.
    key("shift+F1 shift+F2 F1 Escape BackSpace");
    dispatcher->removeDelegate(&keypad);
    pump(1);
    EXPECT_EQ(keypad.back, 1);
    EXPECT_EQ(keypad.menu, 1);
    bridge->shutdown();
    bridge->setListeners(nullptr, nullptr);
    bridge->setKeypadShortcut(nullptr);
}

TEST_F(WindowTest, WindowModesFollowTheMonitor)
{
    const CCRect monitor = view->getMonitorRect();
    ASSERT_GT(monitor.size.width, 0);
    const int L = static_cast<int>(monitor.origin.x), T = static_cast<int>(monitor.origin.y);
    const int W = static_cast<int>(monitor.size.width), H = static_cast<int>(monitor.size.height);

    view->setFullscreenDesktop(true);
    view->setFrameSize(static_cast<float>(W), static_cast<float>(H));
    pump(10);
    EXPECT_EQ(view->getClientSize(), CCSize(static_cast<float>(W), static_cast<float>(H)));
    EXPECT_EQ(view->getPosition(), CCPoint(static_cast<float>(L), static_cast<float>(T)));

    // Windowed: 60% of the monitor, centred.
    const int w = static_cast<int>(W * 0.6), h = static_cast<int>(H * 0.6);
    view->setFullscreenDesktop(false);
    view->setFrameSize(static_cast<float>(w), static_cast<float>(h));
    // For a 1920 x 1080 monitor: 960 - 576 = 384 and 540 - 324 = 216. Each half is truncated on
    // its own, so the order matters: width 1366 gives 683 - 409 = 274, where (1366 - 819) / 2
    // would give 273. The monitor's origin is added because it need not be (0, 0).
    view->setPosition(L + W / 2 - w / 2, T + H / 2 - h / 2);
    pump(10);
    EXPECT_EQ(view->getClientSize(), CCSize(static_cast<float>(w), static_cast<float>(h)));
    EXPECT_EQ(view->getPosition(), CCPoint(static_cast<float>(L + W / 2 - w / 2), static_cast<float>(T + H / 2 - h / 2)));
    if (W == 1920 && H == 1080) {
        EXPECT_EQ(view->getClientSize(), CCSize(1152, 648));
        EXPECT_EQ(view->getPosition(), CCPoint(384, 216));
    }
}

class LoopApp : public CCApplication, public CCApplicationProtocol {
public:
    // The window and director are already set up, so there is nothing to launch; true lets run()
    // go on into the loop.
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// Posts a close from inside a frame after a few frames.
class Closer : public CCObject {
public:
    int frames = 0;
    void update(float) override
    {
        // Testing for equality posts the close once, even if more updates follow before the loop
        // ends.
        if (++frames == 5) {
            CCEGLView::sharedOpenGLView()->postClose();
        }
    }
};

TEST_F(WindowTest, ClosingEndsTheLoop)
{
    LoopApp app;
    Closer* closer = new Closer();
    CCDirector::sharedDirector()->getScheduler()->scheduleUpdateForTarget(closer, 0, false);
    EXPECT_EQ(app.run(), 0);
    EXPECT_GE(closer->frames, 5);
    // The close is posted during update 5, so up to two more updates are accepted before the loop
    // notices it.
    EXPECT_LE(closer->frames, 7) << "the close arrives at the next pump";
    EXPECT_TRUE(CCDirector::sharedDirector()->hasEnded());
    // The scheduler has to forget the target before the last line drops the reference from `new`;
    // that reference also keeps `frames` readable after the loop.
    CCDirector::sharedDirector()->getScheduler()->unscheduleAllForTarget(closer);
    closer->release();
}

} // namespace
