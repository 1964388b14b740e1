/*
 * Provides the clickable items a menu holds: a base item that calls a member function on a target,
 * and variants that show one of up to three images. CCMenu drives them through selected(),
 * unselected() and activate(). In CCMenuItemSprite each change of state or image ends in
 * updateImagesVisibility(), which picks the single image to show from the enabled and selected
 * flags. The images are ordinary children, so the child list keeps them alive.
 */
#include "menu/CCMenuItem.h"

#include "sprite/CCSprite.h"

NS_CC_BEGIN

namespace {
enum { kNormalTag = 0x1, kSelectedTag = 0x2, kDisabledTag = 0x3 };
}

CCMenuItem::CCMenuItem()
{
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    m_bCascadeColorEnabled = true;
    m_bCascadeOpacityEnabled = true;
}

CCMenuItem* CCMenuItem::create()
{
    return create(nullptr, nullptr);
}

CCMenuItem* CCMenuItem::create(CCObject* target, SEL_MenuHandler selector)
{
    CCMenuItem* item = new CCMenuItem();
    item->initWithTarget(target, selector);
    item->autorelease();
    return item;
}

bool CCMenuItem::initWithTarget(CCObject* target, SEL_MenuHandler selector)
{
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    setTarget(target, selector);
    m_bEnabled = true;
    m_bSelected = false;
    return true;
}

void CCMenuItem::setTarget(CCObject* target, SEL_MenuHandler selector)
{
    // No retain is taken here, so the target must stay alive for as long as the item can be
    // activated.
    m_pListener = target;
    m_pfnSelector = selector;
}

// The item's box in its parent's coordinates, without scale or rotation: at x 100 with width 40
// and anchor 0.5 it starts at 80.
CCRect CCMenuItem::rect()
{
    return CCRect(m_obPosition.x - m_obContentSize.width * m_obAnchorPoint.x,
                  m_obPosition.y - m_obContentSize.height * m_obAnchorPoint.y, m_obContentSize.width,
                  m_obContentSize.height);
}

void CCMenuItem::activate()
{
    // A disabled item, or one lacking a target or selector, ignores the call. The handler receives
    // the item itself as sender.
    if (m_bEnabled && m_pListener && m_pfnSelector) {
        (m_pListener->*m_pfnSelector)(this);
    }
}

// CCMenuItemSprite

CCMenuItemSprite* CCMenuItemSprite::create(CCNode* normal, CCNode* selected, CCNode* disabled)
{
    return create(normal, selected, disabled, nullptr, nullptr);
}

CCMenuItemSprite* CCMenuItemSprite::create(CCNode* normal, CCNode* selected, CCObject* target,
                                           SEL_MenuHandler selector)
{
    return create(normal, selected, nullptr, target, selector);
}

CCMenuItemSprite* CCMenuItemSprite::create(CCNode* normal, CCNode* selected, CCNode* disabled,
                                           CCObject* target, SEL_MenuHandler selector)
{
    CCMenuItemSprite* item = new CCMenuItemSprite();
    item->initWithNormalSprite(normal, selected, disabled, target, selector);
    item->autorelease();
    return item;
}

// Any image may be null. The base part goes first because it sets the enabled and selected flags
// that each image setter reads when it updates visibility.
bool CCMenuItemSprite::initWithNormalSprite(CCNode* normal, CCNode* selected, CCNode* disabled,
                                            CCObject* target, SEL_MenuHandler selector)
{
    initWithTarget(target, selector);
    m_bCascadeColorEnabled = true;
    m_bCascadeOpacityEnabled = true;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    if (m_pNormalImage) {
        setContentSize(m_pNormalImage->getContentSize());
    }
    return true;
}

// Swaps the child held in one of the three image members; slot is a reference, so the member
// itself changes. A null image just empties the slot.
void CCMenuItemSprite::replaceImage(CCNode*& slot, CCNode* image, int tag)
{
    // Setting the same node again must stop here: going on would remove it from its parent, which
    // may hold the last reference, and then add it back.
    if (image == slot) {
        return;
    }
    if (slot) {
        removeChild(slot, true);
    }
    // Assigned right after the removal, since the old pointer may no longer be valid and
    // updateImagesVisibility reads all three slots.
    slot = image;
    if (image) {
        addChild(image, 0, tag);
        // Puts the image's lower left corner on the item's, so images of equal size cover each
        // other exactly.
        image->setAnchorPoint(CCPoint(0, 0));
        image->setPosition(CCPoint(0, 0));
        if (CCRGBAProtocol* rgba = dynamic_cast<CCRGBAProtocol*>(image)) {
            // A new child has missed earlier cascades, so it is given the item's current opacity
            // and colour. Nodes without CCRGBAProtocol are left as they are.
            rgba->updateDisplayedOpacity(m_cDisplayedOpacity);
            rgba->updateDisplayedColor(m_tDisplayedColor);
        }
    }
    updateImagesVisibility();
}

void CCMenuItemSprite::setNormalImage(CCNode* image)
{
    replaceImage(m_pNormalImage, image, kNormalTag);
    if (m_pNormalImage) {
        // The content size follows the normal image alone, and CCMenu::itemForTouch tests against
        // it. Larger selected or disabled images do not widen the touch area, and removing the
        // normal image leaves the size unchanged.
        setContentSize(m_pNormalImage->getContentSize());
    }
}

void CCMenuItemSprite::setSelectedImage(CCNode* image) { replaceImage(m_pSelectedImage, image, kSelectedTag); }
void CCMenuItemSprite::setDisabledImage(CCNode* image) { replaceImage(m_pDisabledImage, image, kDisabledTag); }

void CCMenuItemSprite::selected()
{
    // The base call comes first, because the visibility update works from the flags and not from
    // which method was called. The same holds for unselected() and setEnabled().
    CCMenuItem::selected();
    updateImagesVisibility();
}

void CCMenuItemSprite::unselected()
{
    CCMenuItem::unselected();
    updateImagesVisibility();
}

void CCMenuItemSprite::setEnabled(bool enabled)
{
    CCMenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

// Disabled outranks selected: a disabled item that is also selected shows its disabled image, or
// the normal one if it has none. A selected item without a selected image keeps the normal one
// too.
void CCMenuItemSprite::updateImagesVisibility()
{
    CCNode* shown = m_pNormalImage;
    if (!m_bEnabled) {
        if (m_pDisabledImage) {
            shown = m_pDisabledImage;
        }
    } else if (m_bSelected && m_pSelectedImage) {
        shown = m_pSelectedImage;
    }
    for (CCNode* image : {m_pNormalImage, m_pSelectedImage, m_pDisabledImage}) {
        if (image) {
            // With no normal image, shown can be null, and the remaining images are then hidden
            // until their own state comes up.
            image->setVisible(image == shown);
        }
    }
}

CCMenuItemImage* CCMenuItemImage::create(const char* normal, const char* selected, CCObject* target,
                                         SEL_MenuHandler selector)
{
    CCSprite* normalSprite = CCSprite::create(normal);
    // A null name leaves the selected slot empty, so a press causes no change of image. The
    // disabled slot starts empty here and can be filled later with setDisabledImage.
    CCSprite* selectedSprite = selected ? CCSprite::create(selected) : nullptr;
    CCMenuItemImage* item = new CCMenuItemImage();
    item->initWithNormalSprite(normalSprite, selectedSprite, nullptr, target, selector);
    item->autorelease();
    return item;
}

NS_CC_END
