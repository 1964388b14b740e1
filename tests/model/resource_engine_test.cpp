// Resource models that make engine objects: sprites and frame animations from the sprite-frame
// cache, the re-anchored screen position, and sounds over the silent audio device.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "resource_test_support.h"
#include "actions/CCAction.h"
#include "audio/AudioEngine.h"
#include "audio/CCAudioDevice.h"
#include "audio/silent/CCSilentAudioDevice.h"
#include "audio/SimpleAudioEngine.h"
#include "director/CCDirector.h"
#include "director/CCEngineReset.h"
#include "platform/CCEGLView.h"
#include "render/CCTexture2D.h"
#include "sprite/CCAnimation.h"
#include "sprite/CCSprite.h"
#include "sprite/CCSpriteFrameCache.h"
#include "label/CCLabelBMFont.h"
#include "model/resources/QXModelFont.h"
#include "model/QXModelGeneralSettings.h"
#include "model/flow/QXModelObject.h"
#include "model/resources/QXModelSound.h"
#include "model/resources/QXModelSprite.h"
#include "model/resources/QXModelSpriteContainer.h"

USING_NS_CC;
using cocos2d::experimental::AudioEngine;
using CocosDenshion::SimpleAudioEngine;

namespace {

// Starts each test with a reset engine and a small texture, from which container() makes the
// cached frames.
class ResourceEngineTest : public ResourceModelTest {
protected:
    void SetUp() override
    {
        ResourceModelTest::SetUp();
        // The sprite-frame cache is shared by the whole process, so the engine is reset before
        // each test as well as after it. The texture is created after the reset and so belongs to
        // the new state.
        ccResetEngine();
        // 4 by 4 pixels with 4 bytes each, 64 bytes in all; the content does not matter because
        // frames are compared by pointer.
        const unsigned char pixels[4 * 4 * 4] = {};
        m_texture = new CCTexture2D();
        m_texture->initWithData(pixels, kCCTexture2DPixelFormat_RGBA8888, 4, 4, CCSize(4, 4));
    }
    void TearDown() override
    {
        // Gives up only the reference from new. Sprite frames made from the texture hold their
        // own.
        m_texture->release();
        ccResetEngine();
        ResourceModelTest::TearDown();
    }

    // A container of `count` sprites; those listed in `withFrame` get a frame in the cache.
    QXModelSpriteContainer* container(int count, std::vector<int> withFrame)
    {
        auto* box = make<QXModelSpriteContainer>("QXModelSpriteContainer");
        for (int i = 0; i < count; ++i) {
            auto* sprite = make<QXModelSprite>("QXModelSprite");
            box->addSprite(sprite);
            // A sprite that is not listed still joins the container but has no frame in the cache,
            // which is how tests produce a missing frame. The key has to be frameName(), the name
            // that frameOf() looks up as well.
            if (std::find(withFrame.begin(), withFrame.end(), i) != withFrame.end()) {
                CCSpriteFrame* frame = CCSpriteFrame::createWithTexture(m_texture, CCRect(0, 0, 4, 4));
                CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(frame, sprite->frameName().c_str());
            }
        }
        return box;
    }
    static CCSpriteFrame* frameOf(QXModelSprite* sprite)
    {
        return CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(sprite->frameName().c_str());
    }

    CCTexture2D* m_texture = nullptr;
};

}  // namespace

TEST_F(ResourceEngineTest, SpriteFramesByIndex)
{
    QXModelSpriteContainer* box = container(4, {0, 1, 2, 3});
    // A negative index gives the first sprite, where wrapping -3 over four sprites would give
    // sprite 1. An index past the end does wrap: 9 % 4 = 1.
    EXPECT_EQ(box->spriteFrameAt(-3), frameOf(box->spriteAt(0)));
    EXPECT_EQ(box->spriteFrameAt(9), frameOf(box->spriteAt(1)));
    CCSprite* sprite = box->spriteAt(2)->createSprite();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getAnchorPoint(), ccp(0.5, 0.5));
    // Without a cached frame there is nothing to show, and the result is null rather than an empty
    // sprite.
    EXPECT_EQ(container(1, {})->spriteAt(0)->createSprite(), nullptr);
}

TEST_F(ResourceEngineTest, FrameAnimationLeavesOutMissingFramesAndNeverRunsBackwards)
{
    struct Case {
        const char* what;
        int count;
        std::vector<int> frames;
        float speed, animationSpeed;
        int animatedFrames;  // 0: a still sprite; -1: none
        float delay;
    };
    // The delay is 1 / (30 * speed * animation speed), with the sign dropped: speeds 2 and 1 give
    // 1/60, and so do 1 and -2. A product of zero would divide by zero, so that case falls back to
    // 1/30. The frame count follows the usable frames and not the sprites: four sprites with one
    // frame missing animate three. With a single usable frame there is no action at all.
    const Case cases[] = {
        {"four frames at double speed", 4, {0, 1, 2, 3}, 2, 1, 4, 1.0f / 60},
        {"a missing frame is left out", 4, {0, 2, 3}, 1, 1, 3, 1.0f / 30},
        {"negative speed", 3, {0, 1, 2}, 1, -2, 3, 1.0f / 60},
        {"zero speed", 3, {0, 1, 2}, 0, 1, 3, 1.0f / 30},
        {"one usable frame is a still", 3, {1}, 1, 1, 0, 0},
        {"one sprite is a still", 1, {0}, 1, 1, 0, 0},
        {"no frame at all", 2, {}, 1, 1, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QXModelSpriteContainer* box = container(c.count, c.frames);
        box->setAnimationSpeed(c.animationSpeed);
        CCSprite* sprite = box->createAnimation(c.speed, true);
        if (c.animatedFrames < 0) {
            EXPECT_EQ(sprite, nullptr);
            continue;
        }
        ASSERT_NE(sprite, nullptr);
        // The animation runs under tag 76, so finding no action with that tag identifies a still
        // sprite.
        CCAction* action = sprite->getActionByTag(76);
        if (c.animatedFrames == 0) {
            EXPECT_EQ(action, nullptr);
        } else {
            // Looping wraps the CCAnimate in a CCRepeatForever, and the frames and the delay sit
            // on the inner action.
            auto* forever = dynamic_cast<CCRepeatForever*>(action);
            ASSERT_NE(forever, nullptr);
            auto* animate = dynamic_cast<CCAnimate*>(forever->getInnerAction());
            ASSERT_NE(animate, nullptr);
            EXPECT_EQ(static_cast<int>(animate->getAnimation()->getFrames()->count()), c.animatedFrames);
            EXPECT_FLOAT_EQ(animate->getAnimation()->getDelayPerUnit(), c.delay);
        }
        sprite->release();  // the caller owns one reference
    }
    // Looked for once after the loop, so it does not tell which case wrote the message.
    EXPECT_TRUE(logged("null sprite model"));

    QXModelSpriteContainer* once = container(2, {0, 1});
    // Without looping the same tag holds a CCRepeat, which ends after a finite number of runs.
    CCSprite* sprite = once->createAnimation(1, false);
    ASSERT_NE(sprite, nullptr);
    EXPECT_NE(dynamic_cast<CCRepeat*>(sprite->getActionByTag(76)), nullptr);
    sprite->release();
}

TEST_F(ResourceEngineTest, ScreenPositionKeepsDistancesToTheVisibleEdges)
{
    // View and design resolution have the same size, so nothing is scaled or cropped and the
    // visible size is the full 1280 by 640 that the expected positions rely on.
    CCEGLView* view = CCEGLView::createHeadless(1280, 640);
    view->setDesignResolutionSize(1280, 640, kResolutionExactFit);
    CCDirector::sharedDirector()->setOpenGLView(view);
    ASSERT_EQ(CCDirector::sharedDirector()->getVisibleSize(), CCSize(1280, 640));
    auto* settings = make<QXModelGeneralSettings>("QXModelGeneralSettings");
    // The dictionary carries the model's current id, so reading it cannot change the id under
    // which the model is registered.
    settings->initWithDictionary(dict({{"id", std::to_string(settings->id()).c_str()},
                                       {"orientation", "QXPScreenOrientationLandscape"}}));

    auto* object = make<QXModelObject>("QXModelObject");
    struct Case {
        CCPoint position, screen;
    };
    // Only the first object moves: x goes from 1000 to 1144, which leaves 136 to the right edge at
    // 1280. Objects at 200 and 500 keep their x, and y stays the same in all five cases, near the
    // top and bottom too.
    const Case cases[] = {
        {{1000, 320}, {1144, 320}}, {{200, 320}, {200, 320}}, {{500, 320}, {500, 320}},
        {{500, 600}, {500, 600}},   {{500, 100}, {500, 100}},
    };
    for (const Case& c : cases) {
        object->setPosition(c.position);
        EXPECT_EQ(object->screenPosition(0, 0), c.screen) << c.position.x << "," << c.position.y;
    }
}

namespace {

// Plays sounds from a temporary folder over a silent device, so tests can end a play when they
// want to and need not wait for it.
class SoundEngineTest : public ResourceModelTest {
protected:
    void SetUp() override
    {
        ResourceModelTest::SetUp();
        // mkdtemp() writes the generated name over the X characters, so the pattern has to be a
        // writable array and not a string literal.
        char pattern[] = "/tmp/qx_sound_XXXXXX";
        m_root = mkdtemp(pattern);
        std::system(("mkdir -p '" + m_root + "/data/sounds'").c_str());
        CCFileUtils::sharedFileUtils()->setResourceRoot(m_root);
        m_device = new CCSilentAudioDevice();
        AudioEngine::setDevice(m_device);
    }
    void TearDown() override
    {
        // Models go first, while the engine and the device still exist, because destroying the
        // model of the current music stops that music. The device is detached next, and the folder
        // is deleted last.
        QXModelController::sharedInstance()->clean();
        SimpleAudioEngine::getInstance()->stopBackgroundMusic(true);
        AudioEngine::setDevice(nullptr);
        CCFileUtils::sharedFileUtils()->setResourceRoot("");
        std::system(("rm -rf '" + m_root + "'").c_str());
        ResourceModelTest::TearDown();
    }

    // A registered sound model with a silent one-second WAV file of its own.
    QXModelSound* sound()
    {
        auto* s = make<QXModelSound>("QXModelSound");
        // Set before filePath() is read below, so that the file is written where the model will
        // look for it.
        s->setFileFormat("wav");
        // One second of mono sound at 8000 samples with 2 bytes each makes 16000 bytes.
        const unsigned rate = 8000, bytes = rate * 2;
        std::FILE* f = std::fopen((m_root + "/" + s->filePath()).c_str(), "wb");
        // Both helpers write the bytes in host order, which is the order WAV expects on a
        // little-endian machine.
        auto put32 = [&](unsigned v) { std::fwrite(&v, 4, 1, f); };
        auto put16 = [&](unsigned short v) { std::fwrite(&v, 2, 1, f); };
        std::fputs("RIFF", f);
        // The RIFF size leaves out its own first 8 bytes: the 44-byte header counts as 36, which
        // gives 16036 here.
        put32(36 + bytes);
        std::fputs("WAVEfmt ", f);
        // The format block is 16 bytes long: PCM, one channel, the sample rate, 16000 bytes a
        // second, 2 bytes per sample frame and 16 bits per sample. These values have to agree with
        // the data size computed above.
        put32(16);
        put16(1);
        put16(1);
        put32(rate);
        put32(rate * 2);
        put16(2);
        put16(16);
        std::fputs("data", f);
        put32(bytes);
        std::vector<char> silence(bytes, 0);
        std::fwrite(silence.data(), 1, silence.size(), f);
        std::fclose(f);
        return s;
    }
    static bool musicPlaying() { return SimpleAudioEngine::getInstance()->isBackgroundMusicPlaying(); }

    std::string m_root;
    CCSilentAudioDevice* m_device = nullptr;
};

}  // namespace

TEST_F(SoundEngineTest, AnEffectThatEndsByItselfLetsMusicPlayAgain)
{
    QXModelSound* s = sound();
    const int id = s->play(false);
    ASSERT_GE(id, 0);
    EXPECT_TRUE(s->isEffectPlaying());
    s->playMusic(false);  // still playing as an effect: nothing
    EXPECT_FALSE(s->isMusic());

    // Ending a play takes two steps. forceFinish() ends it in the engine, and dispatchFinished()
    // runs the callbacks, through which the model resets its id to -1. Until then playMusic()
    // would still be ignored.
    ASSERT_TRUE(AudioEngine::forceFinish(id));
    AudioEngine::dispatchFinished();
    EXPECT_EQ(s->playId(), -1);
    EXPECT_FALSE(s->isEffectPlaying());
    s->playMusic(true);
    EXPECT_TRUE(s->isMusic());
    EXPECT_TRUE(musicPlaying());
    EXPECT_EQ(QXModelSound::currentMusic(), s);
}

TEST_F(SoundEngineTest, AStaleMusicModelLeavesTheCurrentMusicAlone)
{
    QXModelSound* a = sound();
    QXModelSound* b = sound();
    a->playMusic(true);
    b->playMusic(true);
    EXPECT_TRUE(a->isMusic());  // marked until played as an effect
    EXPECT_EQ(QXModelSound::currentMusic(), b);
    // The music mark alone does not decide. a is still marked, but the current music belongs to b,
    // so stopping a leaves it running.
    a->stop(-1);
    EXPECT_TRUE(musicPlaying());
    b->stop(-1);
    EXPECT_FALSE(musicPlaying());

    // Destroying a stale music model does not stop the music either.
    QXModelSound* c = sound();
    c->playMusic(true);
    a->remove();
    a->release();
    EXPECT_TRUE(musicPlaying());
    c->remove();
    c->release();
    EXPECT_FALSE(musicPlaying());
}

TEST_F(SoundEngineTest, StoppingAnotherIdKeepsTheOwnPlay)
{
    QXModelSound* s = sound();
    // The model remembers only its latest play. The first one goes on under its own id, and
    // stopping it by that id must not reset the remembered one.
    const int other = s->play(true);
    const int own = s->play(true);
    ASSERT_GE(other, 0);
    ASSERT_NE(own, other);
    s->stop(other);
    EXPECT_EQ(s->playId(), own);
    EXPECT_TRUE(AudioEngine::isLoop(own));

    // A loop told to stop at its end keeps its id until the pass ends.
    s->stopLoopAtEnd();
    // Only the loop flag is cleared at this point. The id is reset by the finish callback, as
    // after any play that ends by itself.
    EXPECT_FALSE(AudioEngine::isLoop(own));
    EXPECT_EQ(s->playId(), own);
    ASSERT_TRUE(AudioEngine::forceFinish(own));
    AudioEngine::dispatchFinished();
    EXPECT_EQ(s->playId(), -1);

    const int again = s->play(true);
    // -1 stands for the model's own play. Unlike the loop above, the id is reset at once, without
    // waiting for a callback.
    s->stop(-1);
    EXPECT_EQ(s->playId(), -1);
    EXPECT_FALSE(AudioEngine::isLoop(again));
}

TEST_F(SoundEngineTest, FinishCallbacksOutliveNoModel)
{
    QXModelSound* s = sound();
    const int id = s->play(false);
    ASSERT_GE(id, 0);
    s->remove();
    s->release();  // uncaches its file
    // The result is not checked, because uncaching the file may already have ended this play. What
    // counts is that a callback still pending finds no model.
    AudioEngine::forceFinish(id);
    AudioEngine::dispatchFinished();  // must not touch the freed model
    SUCCEED();
}

TEST_F(ResourceEngineTest, EffectTextureFromEffectsThenImages)
{
    // The same bytes go into both folders, so the two textures can be told apart only by their
    // pointers.
    static const unsigned char png[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
        0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00,
        0x0d, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x00, 0x05, 0x00, 0x01, 0xff,
        0x89, 0x99, 0x3d, 0x1d, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    char pattern[] = "/tmp/qx_texture_XXXXXX";
    const std::string root = mkdtemp(pattern);
    std::system(("mkdir -p '" + root + "/data/images' '" + root + "/data/effects'").c_str());
    CCFileUtils::sharedFileUtils()->setResourceRoot(root);
    auto write = [&](const std::string& name) {
        std::FILE* f = std::fopen((root + "/" + name).c_str(), "wb");
        std::fwrite(png, 1, sizeof(png), f);
        std::fclose(f);
    };

    QXModelSpriteContainer* box = container(2, {});
    const std::string id = std::to_string(box->spriteAt(0)->id());
    // The file carries the id of the container's first sprite; the second sprite gets no file and
    // is not needed.
    write("data/images/QXModelSprite_ID" + id + ".png");
    EXPECT_EQ(box->texture(), nullptr);  // no texture flag
    box->setTextureFlag(true);
    CCTexture2D* fromImages = box->texture();
    ASSERT_NE(fromImages, nullptr);
    // Added after the image version has already been returned. The next call has to prefer the
    // effects folder, so a texture found in images does not end the search there.
    write("data/effects/QXModelSprite_ID" + id + ".png");
    CCTexture2D* fromEffects = box->texture();
    ASSERT_NE(fromEffects, nullptr);
    EXPECT_NE(fromEffects, fromImages);
    EXPECT_EQ(box->texture(), fromEffects);  // cached

    QXModelSpriteContainer* bare = container(1, {});
    // With the flag set but no file in either folder the result is still null.
    bare->setTextureFlag(true);
    EXPECT_EQ(bare->texture(), nullptr);
    CCFileUtils::sharedFileUtils()->setResourceRoot("");
    std::system(("rm -rf '" + root + "'").c_str());
}

TEST_F(ResourceEngineTest, FontLabelShowsZeroUntilTheCallerSetsAText)
{
    char pattern[] = "/tmp/qx_font_XXXXXX";
    const std::string root = mkdtemp(pattern);
    CCFileUtils::sharedFileUtils()->setResourceRoot(root);
    auto* font = make<QXModelFont>("QXModelFont");
    EXPECT_EQ(font->createLabel(), nullptr);  // no font file

    const std::string fixtures = std::string(QX_SOURCE_DIR) + "/tests/engine/fixtures/";
    // The .fnt file is stored under the name that the model asks for. The image keeps its own
    // name, because the .fnt refers to it as font.png.
    std::system(("mkdir -p '" + root + "/data/fonts' && cp '" + fixtures + "font.png' '" + root +
                 "/data/fonts/' && cp '" + fixtures + "font.fnt' '" + root + "/" + font->fontFilePath() + "'")
                    .c_str());
    CCLabelBMFont* label = font->createLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_STREQ(label->getString(), "0");
    EXPECT_EQ(label->getAnchorPoint(), ccp(0, 0.5));
    EXPECT_EQ(label->retainCount(), 1u);  // the caller's, not autoreleased
    label->release();
    CCFileUtils::sharedFileUtils()->setResourceRoot("");
    std::system(("rm -rf '" + root + "'").c_str());
}

// A font or atlas file names its image; a name that leaves the file's folder is refused even
// when the file it points at exists.
TEST_F(ResourceEngineTest, ImagesNamedInsideFontsAndAtlasesStayInTheirFolder)
{
    char pattern[] = "/tmp/qx_contained_XXXXXX";
    const std::string root = mkdtemp(pattern);
    const std::string fixtures = std::string(QX_SOURCE_DIR) + "/tests/engine/fixtures/";
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    files->setResourceRoot(root);
    // The images are put into all three folders so that the outside names point at files that
    // exist. A refusal then comes from the name and not from a failed load.
    for (const char* folder : {"data", "data/fonts", "data/atlases"})
        std::system(("mkdir -p '" + root + "/" + folder + "' && cp '" + fixtures + "font.png' '" + fixtures +
                     "atlas.png' '" + root + "/" + folder + "/'")
                        .c_str());
    // The fixture file with its image name replaced.
    auto write = [&](const char* fixture, const char* image, const std::string& name, const std::string& target) {
        // If the fixture no longer contains the image name, find() returns npos and replace()
        // throws, so the test cannot go on with an unchanged file.
        std::string text = files->getStringFromFile(fixtures + fixture);
        text.replace(text.find(image), std::strlen(image), name);
        std::FILE* f = std::fopen((root + "/" + target).c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    };

    struct Case {
        std::string prefix;
        bool accepted;
    };
    // From data/fonts, ../font.png is data/font.png, sub/../../font.png comes to the same file
    // once resolved, and the third names it by absolute path. The accepted case has to stay last:
    // its walk_0 frame remains in the shared cache and would make a later refusal look like a
    // success.
    const Case cases[] = {{"../", false}, {"sub/../../", false}, {root + "/data/", false}, {"", true}};
    int atlasId = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        auto* font = make<QXModelFont>("QXModelFont");
        write("font.fnt", "font.png", c.prefix + "font.png", font->fontFilePath());
        CCLabelBMFont* label = font->createLabel();
        EXPECT_EQ(label != nullptr, c.accepted);
        // The label is null in the refused cases, which the macro allows for.
        CC_SAFE_RELEASE(label);

        // A new file name for each case, because the frame cache remembers the files it has loaded
        // and could skip a repeated one.
        const std::string atlas = "data/atlases/atlas_ID" + std::to_string(++atlasId) + ".plist";
        write("atlas.plist", "atlas.png", c.prefix + "atlas.png", atlas);
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(atlas.c_str());
        EXPECT_EQ(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("walk_0") != nullptr, c.accepted);
    }
    EXPECT_TRUE(logged("[CCLabelBMFont] refused the page"));
    EXPECT_TRUE(logged("[CCSpriteFrameCache] refused the texture"));
    files->setResourceRoot("");
    std::system(("rm -rf '" + root + "'").c_str());
}
