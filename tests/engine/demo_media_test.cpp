// The demo game's generated media read through the engine's own loaders: the atlas and its
// frames, the bitmap font, the effect textures, the splash image and the window icon.
#include <fstream>
#include <iterator>
#include "EngineFixture.h"
#include "label/CCLabelBMFont.h"
#include "platform/CCIcoReader.h"
#include "render/CCTextureCache.h"
#include "sprite/CCSpriteFrameCache.h"

USING_NS_CC;

namespace {

class DemoMedia : public EngineTest {
protected:
    void SetUp() override
    {
        // Runs before the root is set, so nothing in the base set-up can replace the demo root.
        EngineTest::SetUp();
        CCFileUtils::sharedFileUtils()->setResourceRoot(QX_SOURCE_DIR "/demo");
    }
    // The ids of the atlas and the font models, from their model files.
    static unsigned int firstId(const char* modelFile)
    {
        // Built as a full path from the source directory, so it does not depend on the resource
        // root.
        std::string path = std::string(QX_SOURCE_DIR "/demo/data/") + modelFile;
        CCDictionary* file = CCDictionary::createWithContentsOfFile(path.c_str());
        // Each step passes null on, so a file that is missing, has no ROOT array or has an empty
        // one ends in 0 instead of a crash. Callers can therefore take 0 as "no id".
        auto* root = file ? dynamic_cast<CCArray*>(file->objectForKey("ROOT")) : nullptr;
        auto* entry = root && root->count() ? dynamic_cast<CCDictionary*>(root->objectAtIndex(0)) : nullptr;
        return entry ? entry->valueForKey("id")->uintValue() : 0;
    }
};

TEST_F(DemoMedia, AtlasFramesFontAndTexturesLoad)
{
    const unsigned int atlas = firstId("QXModelAtlas.0.attributes.xml");
    ASSERT_NE(atlas, 0u);
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    // The id is part of the file name: an id of 7 would give data/atlases/atlas_ID7.plist.
    frames->addSpriteFramesWithFile(("data/atlases/atlas_ID" + std::to_string(atlas) + ".plist").c_str());

    // Every sprite model has its frame, of its size.
    std::string spritesPath = QX_SOURCE_DIR "/demo/data/QXModelSprite.0.attributes.xml";
    CCDictionary* sprites = CCDictionary::createWithContentsOfFile(spritesPath.c_str());
    ASSERT_NE(sprites, nullptr);
    auto* root = dynamic_cast<CCArray*>(sprites->objectForKey("ROOT"));
    ASSERT_NE(root, nullptr);
    // Equal counts together with the lookups below catch both a sprite without a frame and a frame
    // left over from no sprite.
    EXPECT_EQ(frames->count(), root->count());
    for (unsigned int i = 0; i < root->count(); ++i) {
        auto* sprite = dynamic_cast<CCDictionary*>(root->objectAtIndex(i));
        ASSERT_NE(sprite, nullptr);
        std::string name = std::string("QXModelSprite_ID") + sprite->valueForKey("id")->getCString();
        CCSpriteFrame* frame = frames->spriteFrameByName(name.c_str());
        ASSERT_NE(frame, nullptr) << name;
        // Compared exactly, so a frame packed even one pixel too large or small fails.
        EXPECT_EQ(frame->getRect().size, sprite->valueForKey("size")->sizeValue()) << name;
    }

    const unsigned int font = firstId("QXModelFont.0.attributes.xml");
    CCBMFontConfiguration* config = FNTConfigLoadFile(("data/fonts/QXModelFont_ID" + std::to_string(font) + ".fnt").c_str());
    ASSERT_NE(config, nullptr);
    // One sample each of upper case, lower case and digits, plus the space and colon that the
    // label text below needs.
    for (unsigned int code : {unsigned('A'), unsigned('z'), unsigned('7'), unsigned(' '), unsigned(':')}) {
        EXPECT_NE(config->glyph(code), nullptr) << code;
    }
    // Created with new, so the test owns the one reference and releases it itself.
    auto* label = new CCLabelBMFont();
    EXPECT_TRUE(label->initWithString("SCORE: 120", ("data/fonts/QXModelFont_ID" + std::to_string(font) + ".fnt").c_str()));
    label->release();

    for (const char* png : {"data/fx/lightMap.png", "data/fx/trailMap.png", "data/fx/flagMap.png", "Default.png"}) {
        EXPECT_NE(CCTextureCache::sharedTextureCache()->addImage(png), nullptr) << png;
    }
}

TEST_F(DemoMedia, IconDecodes)
{
    std::ifstream in(QX_SOURCE_DIR "/demo/icon.ico", std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration. A file that
    // cannot be opened leaves the vector empty, and decoding then fails below.
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(ccDecodeIco(data.data(), data.size(), 32, rgba, w, h));
    // The decoder returns the nearest entry at its own size, so this proves that the icon really
    // holds a 32 x 32 image.
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 32);
}

} // namespace
