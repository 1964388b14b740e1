#pragma once
#include <string>
#include <vector>
#include "input/CCTouchDelegateProtocol.h"
#include "scene/CCNode.h"
#include "screens/QXPUiObject.h"

namespace cocos2d {
class CCLabelBMFont;
class CCMenuItem;
}
class QXModelAnimation;
class QXModelAssetCharacter;
class QXModelObjectCharacterSelector;
class QXModelSound;
class QXPAnimationObject;

// A horizontal carousel with one page per character model: dragged, flung or tapped between
// pages, each page's icon in its regular, selected or locked look, a price and a name label, a
// button that unlocks the current page's character by its purchase method and an optional
// pulsing button that unlocks a random affordable one. Showing an unlocked page selects it in
// the player store.
//
// A page index read from the store is used only inside [0, pages) (0 otherwise, the store left
// as it is); an unlock never charges for a character that is already unlocked; a web-link
// unlock unlocks the page it was asked for. It registers with the touch dispatcher (priority 0,
// not swallowing) and takes touches only while it and its ancestors are visible; the screen
// removes it from the dispatcher.
//
// Ownership: the model is a plain pointer; page nodes, labels and buttons are its children.
class QXPObjectCharacterSelector : public cocos2d::CCNode, public cocos2d::CCTargetedTouchDelegate,
                                   public QXPUiObject {
public:
    static constexpr int kWebLinkFrames = 10;

    static QXPObjectCharacterSelector* create(QXModelObjectCharacterSelector* model);
    // Leaves the purchase and reward callbacks it set, so no late completion reaches it.
    ~QXPObjectCharacterSelector() override;

    bool ccTouchBegan(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchMoved(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchEnded(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void update(float dt) override;
    void setAnimationTrack(int track) override { m_state = track; }
    void resetTimer() override { m_time = 0.0f; }

    void setCurrentPage(int index);
    void showPage(int index);
    void refreshPages();
    void unlockCharacter(int index);
    void onUnlockButton(cocos2d::CCObject* sender);
    void onSuggestionButton(cocos2d::CCObject* sender);
    void rewardedVideoDidComplete();
    void purchaseDidComplete(const std::string& productId);

    struct Page {
        QXPAnimationObject* regular = nullptr;
        QXPAnimationObject* selected = nullptr;
        QXPAnimationObject* locked = nullptr;
    };
    const std::vector<Page>& pages() const { return m_pages; }
    int currentPage() const { return m_currentPage; }
    int suggestion() const { return m_suggestion; }
    float offset() const { return m_offset; }
    float velocity() const { return m_velocity; }
    bool dragging() const { return m_dragging; }
    bool unlockPending() const { return m_unlockPending; }
    cocos2d::CCLabelBMFont* priceLabel() const { return m_priceLabel; }
    cocos2d::CCLabelBMFont* nameLabel() const { return m_nameLabel; }
    cocos2d::CCMenuItem* suggestionButton() const { return m_suggestionButton; }
    cocos2d::CCMenuItem* unlockButton() const { return m_unlockButton; }

private:
    explicit QXPObjectCharacterSelector(QXModelObjectCharacterSelector* model);
    void buildPages();
    QXPAnimationObject* pageNode(QXModelAnimation* animation);
    cocos2d::CCMenuItem* buttonFromFirstFrame(QXModelAnimation* animation, cocos2d::SEL_MenuHandler handler);
    bool inside(cocos2d::CCTouch* touch);
    bool validPage(int index) const { return index >= 0 && index < static_cast<int>(m_pages.size()); }
    int clampedPage(int index) const { return validPage(index) ? index : 0; }
    bool priceShown(int index) const;
    // The price and name labels of a page, selecting nothing.
    void showLabels(int index);
    // The stored selection's page (`m_selected`, `m_currentPage`): shown, or only its labels when
    // the stored index lies outside the pages.
    void showStoredPage();
    // Unlocked and selected, the "Unlock Yes" sound, the store saved.
    void grant(int index);
    static void playSound(QXModelSound* sound);

    std::vector<QXModelAssetCharacter*> m_characters;
    std::vector<Page> m_pages;
    float m_offset = 0.0f;
    float m_targetOffset = 0.0f;
    QXModelObjectCharacterSelector* m_model;
    int m_currentPage = 0;
    int m_selected = 0;
    int m_suggestion = -1;
    bool m_dragging = false;
    bool m_unlockPending = false;
    int m_unlockFrames = 0;
    int m_unlockPage = -1;
    cocos2d::CCLabelBMFont* m_priceLabel = nullptr;
    cocos2d::CCLabelBMFont* m_nameLabel = nullptr;
    cocos2d::CCMenuItem* m_suggestionButton = nullptr;
    cocos2d::CCMenuItem* m_unlockButton = nullptr;
    QXPAnimationObject* m_unlockAnimation = nullptr;
    cocos2d::CCPoint m_baseScale{1.0f, 1.0f};
    float m_pulseTime = 0.0f;
    float m_velocity = 0.0f;
    float m_time = 0.0f;
    int m_state = 0;
    bool m_awaitsPurchase = false;
    bool m_awaitsReward = false;
};
