#pragma once
#include "scene/CCNode.h"

NS_CC_BEGIN

// A pressable node. The listener is not retained; `activate` calls the selector only when the
// item is enabled and both are set. `rect` is in the parent's space.
class CCMenuItem : public CCNodeRGBA {
public:
    CCMenuItem();
    static CCMenuItem* create();
    static CCMenuItem* create(CCObject* target, SEL_MenuHandler selector);
    bool initWithTarget(CCObject* target, SEL_MenuHandler selector);

    CCRect rect();
    virtual void activate();
    virtual void selected() { m_bSelected = true; }
    virtual void unselected() { m_bSelected = false; }
    virtual void setEnabled(bool enabled) { m_bEnabled = enabled; }
    virtual bool isEnabled() { return m_bEnabled; }
    virtual bool isSelected() { return m_bSelected; }
    void setTarget(CCObject* target, SEL_MenuHandler selector);

protected:
    bool m_bSelected = false;
    bool m_bEnabled = true;
    CCObject* m_pListener = nullptr;
    SEL_MenuHandler m_pfnSelector = nullptr;
};

// An item shown by images: normal, and optionally selected and disabled. The images become
// children at anchor and position (0, 0); the content size is the normal image's. Colour and
// opacity cascade to the images.
class CCMenuItemSprite : public CCMenuItem {
public:
    static CCMenuItemSprite* create(CCNode* normal, CCNode* selected, CCNode* disabled = nullptr);
    static CCMenuItemSprite* create(CCNode* normal, CCNode* selected, CCObject* target, SEL_MenuHandler selector);
    static CCMenuItemSprite* create(CCNode* normal, CCNode* selected, CCNode* disabled, CCObject* target,
                                    SEL_MenuHandler selector);
    // A second call replaces the images, removing the old ones.
    bool initWithNormalSprite(CCNode* normal, CCNode* selected, CCNode* disabled, CCObject* target,
                              SEL_MenuHandler selector);

    void setNormalImage(CCNode* image);
    CCNode* getNormalImage() const { return m_pNormalImage; }
    void setSelectedImage(CCNode* image);
    CCNode* getSelectedImage() const { return m_pSelectedImage; }
    void setDisabledImage(CCNode* image);
    CCNode* getDisabledImage() const { return m_pDisabledImage; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    virtual void updateImagesVisibility();
    void replaceImage(CCNode*& slot, CCNode* image, int tag);

    CCNode* m_pNormalImage = nullptr;
    CCNode* m_pSelectedImage = nullptr;
    CCNode* m_pDisabledImage = nullptr;
};

class CCMenuItemImage : public CCMenuItemSprite {
public:
    static CCMenuItemImage* create(const char* normal, const char* selected, CCObject* target = nullptr,
                                   SEL_MenuHandler selector = nullptr);
};

NS_CC_END
