// The sound controller: mute buttons in step with the store's flags, muting and unmuting music
// and effects, and the music fallbacks on unmute.
#include "buttons_fixture.h"

#include "audio/SimpleAudioEngine.h"

USING_NS_CC;
using namespace qxscreens;

namespace {

class SoundControllerTest : public ButtonsTest {
protected:
    // A screen "Options" with one button per mute function, opened and running.
    QXPScreen* openOptions(QXModelSound* music)
    {
        options = uiScreen("Options");
        // May be null, which gives the screen no music of its own and leads to the fallbacks
        // tested last.
        options->setMusic(music);
        all = button(options, "kMuteAllSound", "All", "QXModelObjectButtonSoundControl");
        effects = button(options, "kMuteSoundEffects", "Effects", "QXModelObjectButtonSoundControl");
        musicButton = button(options, "kMuteBackgroundMusic", "Music", "QXModelObjectButtonSoundControl");
        startGraph(node("QXNodeUI", options));
        // Follows the start node's "Load" link. The buttons are added before this, since
        // runCurrent builds the views from the screen's models.
        flow()->pushUi("Load", false);
        runCurrent();
        return running();
    }
    // Asks for the real button class, not the FakeButton of the base fixture, and gives null for a
    // model without such a view.
    QXPObjectButton* buttonOf(QXModel* model) { return dynamic_cast<QXPObjectButton*>(running()->objectForModel(model)); }
    void click(QXModel* model)
    {
        QXPObjectButton* pressed = buttonOf(model);
        ASSERT_NE(pressed, nullptr);
        // Press first, then release with activation, the order a finger produces. The assertion
        // above leaves only this helper, not the test.
        pressed->selected();
        pressed->releaseAndActivate();
    }
    static QXPSettingsController* store() { return QXPSettingsController::sharedInstance(); }
    static bool musicPlaying() { return CocosDenshion::SimpleAudioEngine::getInstance()->isBackgroundMusicPlaying(); }

    QXModelScreen* options = nullptr;
    QXModelObjectButton* all = nullptr;
    QXModelObjectButton* effects = nullptr;
    QXModelObjectButton* musicButton = nullptr;
};

// Walks both flags through a preset value, mute all twice, and one single mute, comparing the
// buttons' look after each step.
TEST_F(SoundControllerTest, ButtonsLookPressedWhileTheirSoundIsMutedAndMuteAllFollowsBoth)
{
    store()->load();  // a store that never loaded writes nothing
    // Set before the screen opens, so this checks the look a button starts with. Mute all stays
    // unpressed because only one of the two flags is on.
    store()->musicMuted = true;
    QXPScreen* screen = openOptions(nullptr);
    ASSERT_NE(screen->soundController(), nullptr);
    EXPECT_EQ(screen->soundController()->allButtons().size(), 1u);
    EXPECT_TRUE(buttonOf(musicButton)->isSelected());
    EXPECT_FALSE(buttonOf(effects)->isSelected());
    EXPECT_FALSE(buttonOf(all)->isSelected());

    // Music is already muted, so a click that flipped each flag would turn it back on. Both have
    // to end up muted.
    click(all);
    EXPECT_TRUE(store()->effectsMuted);
    EXPECT_TRUE(store()->musicMuted);
    EXPECT_TRUE(buttonOf(all)->isSelected());
    EXPECT_TRUE(buttonOf(effects)->isSelected());
    // Effects stay silent while muted.
    EXPECT_EQ(sound()->play(false), -1);

    click(all);
    EXPECT_FALSE(store()->effectsMuted);
    EXPECT_FALSE(store()->musicMuted);
    EXPECT_FALSE(buttonOf(all)->isSelected());
    EXPECT_FALSE(buttonOf(musicButton)->isSelected());

    // From both flags off, this sets only one, so mute all must not look pressed.
    click(effects);
    EXPECT_TRUE(store()->effectsMuted);
    EXPECT_FALSE(store()->musicMuted);
    EXPECT_FALSE(buttonOf(all)->isSelected());

    // The flags reach the user defaults with the store's save.
    store()->save();
    // Drops the instance in memory, so the flags checked below can only come from what was saved.
    QXPSettingsController::purgeSharedInstance();
    store()->load();
    EXPECT_TRUE(store()->effectsMuted);
    EXPECT_FALSE(store()->musicMuted);
}

TEST_F(SoundControllerTest, PressingTheMusicButtonTwiceRestoresTheScreensMusic)
{
    QXModelSound* music = sound();
    openOptions(music);
    running()->playBackgroundMusic();
    EXPECT_EQ(QXModelSound::currentMusic(), music);
    // The first click mutes and stops the music, the second has to start the same sound again as
    // music.
    click(musicButton);
    EXPECT_TRUE(store()->musicMuted);
    EXPECT_FALSE(musicPlaying());
    click(musicButton);
    EXPECT_FALSE(store()->musicMuted);
    EXPECT_EQ(QXModelSound::currentMusic(), music);
    EXPECT_TRUE(music->isMusic());
}

TEST_F(SoundControllerTest, UnmutingWithoutScreenMusicFallsBackToTheLastMusicThenAnyScreensMusic)
{
    QXModelSound* theme = sound();
    QXModelScreen* other = uiScreen("Other");
    // This screen is never opened; it only exists in the registry, where the last fallback finds
    // its music.
    other->setMusic(theme);
    openOptions(nullptr);
    // One click to mute and one to unmute, with no music played before either.
    click(musicButton);
    click(musicButton);
    // Nothing played before: the last screen with music is heard.
    EXPECT_EQ(QXModelSound::currentMusic(), theme);
    EXPECT_TRUE(theme->isMusic());
}

}  // namespace
