#pragma once
#include <string>
#include "screens/QXPObjectButton.h"

class QXModelAssetCharacter;
class QXModelObjectButtonCharacterUnlock;
class QXPAnimationObject;

// Shows one character's icon in its regular, locked or selected look and unlocks or selects
// that character. A button whose "Character" names no character has index -1: it shows only
// its black square and does nothing. The looks are its children.
class QXPObjectButtonUnlockCharacter : public QXPObjectButton {
public:
    enum Look { kLookNone = 0, kLookUnlocked = 1, kLookLocked = 2, kLookSelected = 3 };
    static constexpr int kWebLinkDelay = 10;

    static QXPObjectButtonUnlockCharacter* create();

    void setModel(QXModelObjectButton* model) override;
    void activate() override;
    void update(float dt) override;
    void unlockCharacter(int index);
    // The purchase, rewarded-video and web-link completion: unlocks and selects the character.
    void completeUnlock();
    void purchaseDidComplete(const std::string&) { completeUnlock(); }
    void setLook(int look);

    int look() const { return m_look; }
    int characterIndex() const { return m_characterIndex; }
    bool isUnlockPending() const { return m_unlockPending; }
    QXPAnimationObject* regularLook() const { return m_regular; }
    QXPAnimationObject* lockedLook() const { return m_locked; }
    QXPAnimationObject* selectedLook() const { return m_selected; }

private:
    QXPObjectButtonUnlockCharacter() = default;
    QXModelAssetCharacter* character() const;

    QXModelObjectButtonCharacterUnlock* m_unlockModel = nullptr;
    QXPAnimationObject* m_regular = nullptr;
    QXPAnimationObject* m_locked = nullptr;
    QXPAnimationObject* m_selected = nullptr;
    int m_look = kLookNone;
    int m_characterIndex = -1;
    bool m_unlockPending = false;
    int m_countdown = 0;
};
