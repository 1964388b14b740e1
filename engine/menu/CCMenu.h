#pragma once
#include "menu/CCMenuItem.h"
#include "scene/CCLayer.h"

NS_CC_BEGIN

// Holds menu items and tracks one touch on them. A targeted touch delegate of priority -128
// from onEnter to onExit. A touch that hits an item is claimed; it is also swallowed unless
// the menu was created with blockTouch = false. Colour and opacity cascade to the items.
class CCMenu : public CCLayer, public CCRGBAProtocol {
public:
    enum State { kCCMenuStateWaiting, kCCMenuStateTrackingTouch };

    static CCMenu* create();
    static CCMenu* create(bool blockTouch);
    static CCMenu* create(CCMenuItem* item, ...);
    static CCMenu* createWithArray(CCArray* items);
    static CCMenu* createWithItem(CCMenuItem* item);
    bool init() override;
    bool initWithArray(CCArray* items, bool blockTouch);

    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(CCTouch* touch, CCEvent* event) override;
    void ccTouchMoved(CCTouch* touch, CCEvent* event) override;
    void ccTouchEnded(CCTouch* touch, CCEvent* event) override;
    void ccTouchCancelled(CCTouch* touch, CCEvent* event) override;
    void onExit() override;

    void setEnabled(bool enabled) { m_bEnabled = enabled; }
    bool isEnabled() const { return m_bEnabled; }
    bool isBlockTouch() const { return m_bBlockTouch; }
    State state() const { return m_eState; }
    CCMenuItem* selectedItem() const { return m_pSelectedItem; }
    void alignItemsVertically(float padding = 5.0f);
    void alignItemsHorizontally(float padding = 5.0f);

    // CCRGBAProtocol, cascading to the items.
    void setColor(const ccColor3B& color) override;
    const ccColor3B& getColor() override { return m_tRealColor; }
    const ccColor3B& getDisplayedColor() override { return m_tDisplayedColor; }
    GLubyte getDisplayedOpacity() override { return m_cDisplayedOpacity; }
    GLubyte getOpacity() override { return m_cRealOpacity; }
    void setOpacity(GLubyte opacity) override;
    bool isCascadeColorEnabled() override { return true; }
    void setCascadeColorEnabled(bool) override {}
    void updateDisplayedColor(const ccColor3B& parentColor) override;
    bool isCascadeOpacityEnabled() override { return true; }
    void setCascadeOpacityEnabled(bool) override {}
    void updateDisplayedOpacity(GLubyte parentOpacity) override;

protected:
    CCMenuItem* itemForTouch(CCTouch* touch);

    bool m_bEnabled = true;
    bool m_bBlockTouch = true;
    State m_eState = kCCMenuStateWaiting;
    CCMenuItem* m_pSelectedItem = nullptr;
    GLubyte m_cDisplayedOpacity = 255;
    GLubyte m_cRealOpacity = 255;
    ccColor3B m_tDisplayedColor = ccc3(255, 255, 255);
    ccColor3B m_tRealColor = ccc3(255, 255, 255);
};

NS_CC_END
