#pragma once
#include <vector>
#include "base/CCObject.h"

class QXPScreen;
class QXPUiButton;

// A screen's mute buttons: "kMuteAllSound", "kMuteSoundEffects" and "kMuteBackgroundMusic".
// It keeps their pressed look in step with the player store's two mute flags and mutes or
// unmutes music and effects when one is pressed; the flags are written with the store's next
// save. A button looks pressed while what it controls is muted.
//
// Ownership: owned by its screen (created with it, deleted with it); the screen and the
// buttons (the screen's children) are plain pointers.
class QXSoundController : public cocos2d::CCObject {
public:
    explicit QXSoundController(QXPScreen* screen) : m_screen(screen) {}

    // Finds the screen's mute buttons, becomes their menu target and sets their looks.
    void bindButtons();
    void syncAllButtons();
    void muteMusic();
    void unmuteMusic();
    void muteEffects();
    void unmuteEffects();

    void onMuteAll(cocos2d::CCObject* sender);
    void onMuteMusic(cocos2d::CCObject* sender);
    void onMuteEffects(cocos2d::CCObject* sender);

    const std::vector<QXPUiButton*>& allButtons() const { return m_all; }
    const std::vector<QXPUiButton*>& effectsButtons() const { return m_effects; }
    const std::vector<QXPUiButton*>& musicButtons() const { return m_music; }

private:
    QXPScreen* m_screen;
    std::vector<QXPUiButton*> m_all;
    std::vector<QXPUiButton*> m_effects;
    std::vector<QXPUiButton*> m_music;
};
