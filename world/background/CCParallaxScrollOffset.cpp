/*
 * Holds the placing and scrolling values of one node and places that node once, when the record is
 * filled. It moves nothing afterwards: the scroll node reads the ratio, extra velocity and jump
 * back through the getters on each update. `scrollWithNode` is the usual way in and joins `create`
 * and `initWithChild`.
 */
#include "world/background/CCParallaxScrollOffset.h"

using namespace cocos2d;

CCParallaxScrollOffset* CCParallaxScrollOffset::create()
{
    CCParallaxScrollOffset* record = new CCParallaxScrollOffset();
    if (record->init()) {
        record->autorelease();
        return record;
    }
    delete record;
    return nullptr;
}

CCParallaxScrollOffset* CCParallaxScrollOffset::scrollWithNode(CCNode* node, const CCPoint& ratio,
                                                               const CCPoint& position, const CCPoint& scrollOffset,
                                                               const CCPoint& relVelocity)
{
    CCParallaxScrollOffset* record = create();
    // `initWithChild` returns the record itself, so null can only come from a failed `create`.
    return record ? record->initWithChild(node, ratio, position, scrollOffset, relVelocity) : nullptr;
}

bool CCParallaxScrollOffset::init()
{
    if (!CCLayer::init()) {
        return false;
    }
    m_relVelocity = CCPointZero;
    m_scrollOffset = CCPointZero;
    m_origPosition = CCPointZero;
    m_ratio = CCPointZero;
    return true;
}

CCParallaxScrollOffset* CCParallaxScrollOffset::initWithChild(CCNode* node, const CCPoint& ratio,
                                                              const CCPoint& position, const CCPoint& scrollOffset,
                                                              const CCPoint& relVelocity)
{
    m_ratio = ratio;
    m_scrollOffset = scrollOffset;
    m_relVelocity = relVelocity;
    m_origPosition = position;
    // A record without a node is allowed; the scroll node passes over it when moving.
    if (node) {
        node->setPosition(position);
        node->setAnchorPoint(CCPointZero);
    }
    m_child = node;
    return this;
}
