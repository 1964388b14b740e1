/*
 * Turns presses on the mute buttons into changes of the store's two flags, then brings the
 * buttons' looks and the sound output into line with them. bindButtons has to run first: until
 * then the three lists are empty and no button calls back. The handlers go through the mute and
 * unmute methods, which return at once when their flag already has the wanted value. The state of
 * all sound has no flag of its own; it is derived from the other two.
 */
#include "screens/QXSoundController.h"

#include "audio/AudioEngine.h"
#include "audio/SimpleAudioEngine.h"
#include "host/store/QXPSettingsController.h"
#include "menu/CCMenuItem.h"
#include "model/QXModelController.h"
#include "model/flow/QXModelScreen.h"
#include "model/resources/QXModelSound.h"
#include "screens/QXPScreen.h"
#include "screens/QXPUiObject.h"

USING_NS_CC;

namespace {

QXPSettingsController* store()
{
    return QXPSettingsController::sharedInstance();
}

// Only the look: a button's own selected / unselected are its press and release.
void setPressedLook(const std::vector<QXPUiButton*>& buttons, bool pressed)
{
    for (QXPUiButton* button : buttons) {
        CCMenuItem* item = button->menuItem();
        // The class-qualified calls bypass virtual dispatch, so a button's override, which would
        // act as a real press, does not run when only the look has to change.
        if (CCMenuItemSprite* sprite = dynamic_cast<CCMenuItemSprite*>(item)) {
            if (pressed)
                sprite->CCMenuItemSprite::selected();
            else
                sprite->CCMenuItemSprite::unselected();
        } else if (pressed) {
            item->CCMenuItem::selected();
        } else {
            item->CCMenuItem::unselected();
        }
    }
}

bool musicPlaying()
{
    return CocosDenshion::SimpleAudioEngine::getInstance()->isBackgroundMusicPlaying();
}

}  // namespace

void QXSoundController::bindButtons()
{
    if (!m_screen)
        return;
    m_all = m_screen->buttonsWithFunction("kMuteAllSound");
    m_effects = m_screen->buttonsWithFunction("kMuteSoundEffects");
    m_music = m_screen->buttonsWithFunction("kMuteBackgroundMusic");
    for (QXPUiButton* button : m_all)
        button->setTarget(this, menu_selector(QXSoundController::onMuteAll));
    for (QXPUiButton* button : m_effects)
        button->setTarget(this, menu_selector(QXSoundController::onMuteEffects));
    for (QXPUiButton* button : m_music)
        button->setTarget(this, menu_selector(QXSoundController::onMuteMusic));
    // The looks start from the stored flags, so a mute that is already in force shows on a newly
    // bound screen.
    setPressedLook(m_effects, store()->effectsMuted);
    setPressedLook(m_music, store()->musicMuted);
    syncAllButtons();
}

void QXSoundController::syncAllButtons()
{
    // Pressed only while both flags are set: with effects muted and music on, these buttons look
    // released.
    setPressedLook(m_all, store()->effectsMuted && store()->musicMuted);
}

void QXSoundController::muteMusic()
{
    if (store()->musicMuted)
        return;
    // The flag changes before the looks, because syncAllButtons reads it back from the store.
    store()->musicMuted = true;
    setPressedLook(m_music, true);
    syncAllButtons();
    if (m_screen)
        m_screen->stopBackgroundMusic();
}

void QXSoundController::muteEffects()
{
    if (store()->effectsMuted)
        return;
    store()->effectsMuted = true;
    setPressedLook(m_effects, true);
    syncAllButtons();
    experimental::AudioEngine::stopAll();
}

void QXSoundController::unmuteMusic()
{
    if (!store()->musicMuted)
        return;
    store()->musicMuted = false;
    setPressedLook(m_music, false);
    syncAllButtons();
    if (m_screen)
        m_screen->playBackgroundMusic();
    // Two fallbacks follow, each tried only while nothing is heard: first the sounds that report
    // themselves as music, then the music of the screen models.
    QXModelController* models = QXModelController::sharedInstance();
    if (!musicPlaying()) {
        // The music that was playing before the mute.
        for (QXModel* model : models->modelsOfClassRef("QXModelSound")) {
            auto* sound = dynamic_cast<QXModelSound*>(model);
            if (sound && sound->isMusic())
                sound->playMusic(sound->musicLoops());
        }
    }
    // Asked again because the loop above may have started something.
    if (!musicPlaying()) {
        // Any screen's music; each start stops the others, so the last one is heard.
        for (QXModel* model : models->modelsOfClassRef("QXModelScreen")) {
            auto* screen = dynamic_cast<QXModelScreen*>(model);
            if (QXModelSound* music = screen ? screen->music() : nullptr) {
                music->stop();
                music->playMusic(screen->loopMusic());
            }
        }
    }
}

void QXSoundController::unmuteEffects()
{
    if (!store()->effectsMuted)
        return;
    // Only the flag and the looks change here; effects cut off by the mute are not started again.
    store()->effectsMuted = false;
    setPressedLook(m_effects, false);
    syncAllButtons();
}

void QXSoundController::onMuteAll(CCObject*)
{
    // Unmutes only when both are muted. With music muted and effects on, a press mutes the
    // effects, muteMusic returns early, and the next press unmutes both.
    if (store()->effectsMuted && store()->musicMuted) {
        unmuteEffects();
        unmuteMusic();
    } else {
        muteEffects();
        muteMusic();
    }
}

void QXSoundController::onMuteMusic(CCObject*)
{
    if (store()->musicMuted)
        unmuteMusic();
    else
        muteMusic();
}

void QXSoundController::onMuteEffects(CCObject*)
{
    if (store()->effectsMuted)
        unmuteEffects();
    else
        muteEffects();
}
