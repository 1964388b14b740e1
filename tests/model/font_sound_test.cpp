/*
 * Checks which sound file extensions are accepted, what muted sounds do, and the defaults of a
 * font model. The sound helper makes a model and loads it from a small dictionary, and the tests
 * then read back its path, its written entry or its play state. The mute queries are set on the
 * sound class rather than on one model, so tear-down has to clear them after each test.
 */
#include "resource_test_support.h"
#include "model/resources/QXModelFont.h"
#include "model/resources/QXModelSound.h"
#include "model/attributes/QXPAttributeColor.h"
#include "model/attributes/QXPAttributeFloat.h"
#include "model/attributes/QXPAttributeString.h"

USING_NS_CC;

namespace {

class FontSoundTest : public ResourceModelTest {
protected:
    void TearDown() override
    {
        // The mute test installs lambdas that refer to its own local variables. Those are gone
        // once the test body ends, so the queries must not outlive it.
        QXModelSound::setMuteQueries({}, {});
        ResourceModelTest::TearDown();
    }
    // A null format leaves the key out of the entry, while an empty string is stored as it is.
    // Both end in mp3.
    QXModelSound* sound(const char* format)
    {
        auto* s = make<QXModelSound>("QXModelSound");
        CCDictionary* entry = dict({{"id", std::to_string(s->id()).c_str()}});
        if (format)
            entry->setObject(CCString::create(format), "fileFormat");
        s->initWithDictionary(entry);
        return s;
    }
};

}  // namespace

TEST_F(FontSoundTest, SoundPathTakesOnlyAPlainExtension)
{
    struct Case {
        const char* format;
        const char* extension;
    };
    // Ten letters pass and eleven do not. Case is kept, so WAV stays WAV. Dots, slashes, spaces, a
    // newline, percent signs and bytes outside ASCII all lead back to mp3.
    const Case cases[] = {
        {nullptr, "mp3"},     {"", "mp3"},         {"ogg", "ogg"},       {"WAV", "WAV"},
        {"m4a", "m4a"},       {"abcdefghij", "abcdefghij"},
        {"abcdefghijk", "mp3"},                    // too long
        {"../x", "mp3"},      {"/etc/passwd", "mp3"}, {"ogg/..", "mp3"},
        {"o g", "mp3"},       {"ogg\n", "mp3"},    {"\xc3\xa9t\xc3\xa9", "mp3"},
        {"%s%n", "mp3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format ? c.format : "(absent)");
        QXModelSound* s = sound(c.format);
        EXPECT_EQ(s->filePath(), "data/sounds/QXModelSound_ID" + std::to_string(s->id()) + "." + c.extension);
        // The written entry holds the extension in use, so a refused text does not come back on
        // the next load.
        EXPECT_EQ(s->getDictionary()->valueForKey("fileFormat")->m_sString, c.extension);
    }
    EXPECT_TRUE(logged("refused file format"));
}

TEST_F(FontSoundTest, MutedEffectsPlayNothing)
{
    bool effectsMuted = true;
    bool musicMuted = true;
    QXModelSound::setMuteQueries([&] { return effectsMuted; }, [&] { return musicMuted; });
    QXModelSound* s = sound("ogg");
    EXPECT_EQ(s->play(false), -1);
    EXPECT_EQ(s->playId(), -1);
    EXPECT_FALSE(s->isEffectPlaying());

    // Muted music marks the model as the music and plays nothing.
    s->playMusic(true);
    EXPECT_TRUE(s->isMusic());
    EXPECT_TRUE(s->musicLoops());
    EXPECT_FALSE(s->isEffectPlaying());
    // Being marked as music is separate from being the current music, which stays null while
    // muted.
    EXPECT_EQ(QXModelSound::currentMusic(), nullptr);
}

TEST_F(FontSoundTest, FontDefaults)
{
    auto* font = make<QXModelFont>("QXModelFont");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->name(), "Default Font");
    EXPECT_EQ(font->attributeCount(), 14);
    auto* name = dynamic_cast<QXPAttributeString*>(font->attributeNamed("Font name"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->value(), "Arial");
    auto* size = dynamic_cast<QXPAttributeFloat*>(font->attributeNamed("Font size"));
    ASSERT_NE(size, nullptr);
    EXPECT_FLOAT_EQ(size->value(), 60.0f);
    size->setValue(1000);
    // 1000 reads back as 300, so the attribute limits what is set instead of rejecting it and
    // keeping 60.
    EXPECT_FLOAT_EQ(size->value(), 300.0f);
    auto* shadow = dynamic_cast<QXPAttributeColor*>(font->attributeNamed("Shadow Color"));
    ASSERT_NE(shadow, nullptr);
    // The path comes from the model id and not from the font name.
    EXPECT_EQ(font->fontFilePath(), "data/fonts/QXModelFont_ID" + std::to_string(font->id()) + ".fnt");
}
