#pragma once
// A layer that scrolls its children by a velocity times each child's ratio and wraps a child
// that leaves the range to the far end of its strip, so a strip of tiles never ends.
#include "cocos2d.h"

class CCParallaxScrollOffset;

class CCParallaxScrollNode : public cocos2d::CCLayer {
public:
    // New and initialised, autoreleased; none when `init` fails.
    static CCParallaxScrollNode* createParallaxScrollNode();
    ~CCParallaxScrollNode() override;

    // Range = the window size, anchor (0, 0), child rotation 0.
    bool init() override;

    using cocos2d::CCNode::addChild;
    // One scrolling child, placed at `position` plus half its scaled size, turned by the
    // child rotation, with its record appended.
    void addChild(cocos2d::CCNode* node, int z, const cocos2d::CCPoint& ratio, const cocos2d::CCPoint& position,
                  const cocos2d::CCPoint& scrollOffset, const cocos2d::CCPoint& relVelocity);
    // A wrapping strip: the nodes side by side along `direction`, `spacing` apart, each
    // jumping by the strip's whole length when it wraps.
    void addInfiniteScrollChildren(cocos2d::CCArray* objects, int z, const cocos2d::CCPoint& ratio,
                                   const cocos2d::CCPoint& position, const cocos2d::CCPoint& direction,
                                   const cocos2d::CCPoint& relVelocity, const cocos2d::CCPoint& spacing);
    // Moves every child by (velocity + its relative velocity) x 32 x dt x its ratio, then wraps.
    void updateWithVelocity(const cocos2d::CCPoint& velocity, float dt);

    const cocos2d::CCSize& range() const { return m_range; }
    void setRange(const cocos2d::CCSize& range) { m_range = range; }
    float childRotation() const { return m_childRotation; }
    void setChildRotation(float degrees) { m_childRotation = degrees; }
    // The records, one per child, in the order added. Owned by the node.
    cocos2d::CCArray* offsets() const { return m_offsets; }

private:
    cocos2d::CCSize m_range;
    cocos2d::CCArray* m_offsets = nullptr;
    float m_childRotation = 0.0f;
};
