/*
 * Packs rectangles into a fixed area by splitting free space. An insertion finds a leaf with room,
 * puts the rectangle in its top left corner and turns the leaf into a split node whose children
 * cover the rest. Space is not given back, so the order of insertions decides the layout.
 */
#include "model/resources/QXRectPackNode.h"
#include <vector>

USING_NS_CC;

QXRectPackNode::QXRectPackNode(float width, float height) : QXRectPackNode(0, 0, width, height) {}

QXRectPackNode::QXRectPackNode(float left, float top, float right, float bottom)
    : m_box(left, top, right, bottom) {}

QXRectPackNode::~QXRectPackNode()
{
    // Children are moved out before their node dies, so each node's own destructor finds two null
    // pointers and goes no deeper.
    std::vector<std::unique_ptr<QXRectPackNode>> doomed;
    doomed.push_back(std::move(m_first));
    doomed.push_back(std::move(m_second));
    while (!doomed.empty()) {
        std::unique_ptr<QXRectPackNode> node = std::move(doomed.back());
        doomed.pop_back();
        if (node) {
            doomed.push_back(std::move(node->m_first));
            doomed.push_back(std::move(node->m_second));
        }
    }
}

std::optional<CCRect> QXRectPackNode::insert(float w, float h)
{
    // Walked with an explicit stack: a tree over many sprites can be as deep as the sprite count.
    std::vector<QXRectPackNode*> pending{this};
    while (!pending.empty()) {
        QXRectPackNode* node = pending.back();
        pending.pop_back();
        if (!node->isLeaf()) {
            pending.push_back(node->m_second.get());
            pending.push_back(node->m_first.get());
            continue;
        }
        const float left = node->m_box.origin.x;
        const float top = node->m_box.origin.y;
        const float right = node->m_box.size.width;
        const float bottom = node->m_box.size.height;
        if (right - left < w || bottom - top < h)
            continue;
        // Negated comparisons above let NaN sizes through; refuse them here.
        if (!(w == w) || !(h == h))
            return std::nullopt;
        // The first child is the strip to the right, h high; the second is the full width below.
        // Placing 30 x 20 in (0, 0, 100, 100) leaves (30, 0, 100, 20) and (0, 20, 100, 100).
        node->m_first = std::make_unique<QXRectPackNode>(left + w, top, right, top + h);
        node->m_second = std::make_unique<QXRectPackNode>(left, top + h, right, bottom);
        return CCRect(left, top, left + w, top + h);
    }
    return std::nullopt;
}
