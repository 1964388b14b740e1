/*
 * Scrolls a set of child nodes and wraps them round, with one record per child that holds its
 * ratio, extra velocity and jump length. `addInfiniteScrollChildren` measures the whole strip
 * first and passes that length to `addChild` as the jump of each tile. `updateWithVelocity` then
 * walks the records, moves each child and jumps those that have left. The range has to be set
 * before scrolling towards positive x or y, since that side wraps at the range and the other at
 * zero.
 */
#include "world/background/CCParallaxScrollNode.h"

#include <cmath>

#include "world/background/CCParallaxScrollOffset.h"

using namespace cocos2d;

CCParallaxScrollNode* CCParallaxScrollNode::createParallaxScrollNode()
{
    CCParallaxScrollNode* node = new CCParallaxScrollNode();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

CCParallaxScrollNode::~CCParallaxScrollNode()
{
    // `init` can fail before the array is made, so the pointer may still be null here.
    CC_SAFE_RELEASE(m_offsets);
}

bool CCParallaxScrollNode::init()
{
    if (!CCLayer::init()) {
        return false;
    }
    // A repeated `init` keeps the records already collected. The new array is autoreleased, and
    // the retain pairs with the release in the destructor.
    if (!m_offsets) {
        m_offsets = CCArray::create();
        m_offsets->retain();
    }
    m_range = CCDirector::sharedDirector()->getWinSize();
    setAnchorPoint(CCPointZero);
    m_childRotation = 0.0f;
    return true;
}

void CCParallaxScrollNode::addChild(CCNode* node, int z, const CCPoint& ratio, const CCPoint& position,
                                    const CCPoint& scrollOffset, const CCPoint& relVelocity)
{
    if (!node) {
        return;
    }
    const CCSize size = node->getContentSize();
    // The node's centre: a node 100 wide at scale 2, placed at x = 10, gets 10 + 2 * 100 * 0.5 =
    // 110, so its left edge lies at 10.
    const CCPoint placed(position.x + node->getScaleX() * size.width * 0.5f,
                         position.y + node->getScaleY() * size.height * 0.5f);
    CCParallaxScrollOffset* record =
        CCParallaxScrollOffset::scrollWithNode(node, ratio, placed, scrollOffset, relVelocity);
    if (!record) {
        return;
    }
    m_offsets->addObject(record);
    // Has to follow the making of the record, which sets the anchor to (0, 0); `placed` is right
    // only for a centre anchor.
    node->setAnchorPoint(CCPoint(0.5f, 0.5f));
    node->setRotation(m_childRotation);
    CCNode::addChild(node, z);
}

void CCParallaxScrollNode::addInfiniteScrollChildren(CCArray* objects, int z, const CCPoint& ratio,
                                                     const CCPoint& position, const CCPoint& direction,
                                                     const CCPoint& relVelocity, const CCPoint& spacing)
{
    if (!objects) {
        return;
    }
    // The lengths are summed before any child is added, because each record needs the full strip
    // as its jump. Two tiles 100 wide with spacing -1 along (1, 0) give 99 + 99 = 198 and start at
    // 0 and 99.
    float totalWidth = 0.0f;
    float totalHeight = 0.0f;
    for (unsigned int i = 0; i < objects->count(); ++i) {
        CCNode* node = dynamic_cast<CCNode*>(objects->objectAtIndex(i));
        if (!node) {
            continue;
        }
        totalWidth += node->getScaleX() * node->getContentSize().width + spacing.x * direction.x;
        totalHeight += node->getScaleY() * node->getContentSize().height + spacing.y * direction.y;
    }
    CCPoint cur = position;
    for (unsigned int i = 0; i < objects->count(); ++i) {
        CCNode* node = dynamic_cast<CCNode*>(objects->objectAtIndex(i));
        if (!node) {
            continue;
        }
        const CCPoint step((node->getScaleX() * node->getContentSize().width + spacing.x) * direction.x,
                           (node->getScaleY() * node->getContentSize().height + spacing.y) * direction.y);
        addChild(node, z, ratio, cur, CCPoint(totalWidth, totalHeight), relVelocity);
        cur = cur + step;
    }
}

void CCParallaxScrollNode::updateWithVelocity(const CCPoint& velocity, float dt)
{
    const CCPoint v = velocity * 32.0f;
    for (unsigned int i = 0; i < m_offsets->count(); ++i) {
        CCParallaxScrollOffset* record = static_cast<CCParallaxScrollOffset*>(m_offsets->objectAtIndex(i));
        CCNode* child = record->getChild();
        if (!child) {
            continue;
        }
        const CCPoint total = v + record->getRelVelocity() * 32.0f;
        // A ratio of 0 on an axis gives an offset of 0 there, which stops both the movement and
        // the wrapping on that axis.
        const CCPoint offset = ccpCompMult(total * dt, record->getRatio());
        child->setPosition(child->getPosition() + offset);

        const CCSize size = child->getContentSize();
        const CCPoint jump = record->getScrollOffset();
        CCPoint p = child->getPosition();
        // The sign of the offset picks the side, so a child is never thrown back against its
        // direction of travel. With a jump of 198, a tile 100 wide moving left to x = -101 goes to
        // 97.
        if ((offset.x < 0 && p.x + size.width * child->getScaleX() < 0) || (offset.x > 0 && p.x > m_range.width)) {
            p.x += (offset.x > 0 ? -1.0f : 1.0f) * std::fabs(jump.x);
        }
        if ((offset.y < 0 && p.y + size.height * child->getScaleY() < 0) || (offset.y > 0 && p.y > m_range.height)) {
            p.y += (offset.y > 0 ? -1.0f : 1.0f) * std::fabs(jump.y);
        }
        child->setPosition(p);
    }
}
