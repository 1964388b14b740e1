#pragma once
// One child of a `CCParallaxScrollNode`: where it was placed, how far it jumps when it wraps,
// and the ratio and extra velocity of its scrolling.
#include "cocos2d.h"

class CCParallaxScrollOffset : public cocos2d::CCLayer {
public:
    // Zero-filled and initialised, autoreleased; none when `init` fails.
    static CCParallaxScrollOffset* create();
    // `create`, then `initWithChild` with the same values.
    static CCParallaxScrollOffset* scrollWithNode(cocos2d::CCNode* node, const cocos2d::CCPoint& ratio,
                                                  const cocos2d::CCPoint& position,
                                                  const cocos2d::CCPoint& scrollOffset,
                                                  const cocos2d::CCPoint& relVelocity);

    bool init() override;
    // Stores the values and places the node at `position` with anchor (0, 0). Not retained.
    CCParallaxScrollOffset* initWithChild(cocos2d::CCNode* node, const cocos2d::CCPoint& ratio,
                                          const cocos2d::CCPoint& position, const cocos2d::CCPoint& scrollOffset,
                                          const cocos2d::CCPoint& relVelocity);

    virtual cocos2d::CCPoint getScrollOffset() const { return m_scrollOffset; }
    virtual void setScrollOffset(const cocos2d::CCPoint& p) { m_scrollOffset = p; }
    virtual cocos2d::CCPoint getOrigPosition() const { return m_origPosition; }
    virtual void setOrigPosition(const cocos2d::CCPoint& p) { m_origPosition = p; }
    virtual cocos2d::CCPoint getRelVelocity() const { return m_relVelocity; }
    virtual void setRelVelocity(const cocos2d::CCPoint& p) { m_relVelocity = p; }
    virtual cocos2d::CCPoint getRatio() const { return m_ratio; }
    virtual void setRatio(const cocos2d::CCPoint& p) { m_ratio = p; }
    virtual cocos2d::CCPoint getBuffer() const { return m_buffer; }
    virtual void setBuffer(const cocos2d::CCPoint& p) { m_buffer = p; }
    // The scrolled node; owned by the scroll node as its child, not by this record.
    virtual cocos2d::CCNode* getChild() const { return m_child; }
    virtual void setChild(cocos2d::CCNode* child) { m_child = child; }

private:
    cocos2d::CCPoint m_scrollOffset;
    cocos2d::CCPoint m_origPosition;
    cocos2d::CCPoint m_relVelocity;
    cocos2d::CCPoint m_ratio;
    cocos2d::CCPoint m_buffer;
    cocos2d::CCNode* m_child = nullptr;
};
