#pragma once
#include <memory>
#include <optional>
#include "base/CCGeometry.h"

// One node of the atlas packing tree. The box keeps its edges in a CCRect: origin = (left, top),
// size = (right, bottom). A leaf is free space; a split node holds none of its own and owns its
// two children.
class QXRectPackNode {
public:
    // A leaf over (0, 0, width, height).
    QXRectPackNode(float width, float height);
    QXRectPackNode(float left, float top, float right, float bottom);
    // Frees the subtree without recursing: the tree can be as deep as the sprite count.
    ~QXRectPackNode();
    QXRectPackNode(const QXRectPackNode&) = delete;
    QXRectPackNode& operator=(const QXRectPackNode&) = delete;

    // Places a w x h rectangle in the first free leaf, in depth-first order (first child before
    // second), and returns the placed box as edges. None when nothing has room. A rectangle that
    // exactly fills the free width or height fits.
    std::optional<cocos2d::CCRect> insert(float w, float h);

    const cocos2d::CCRect& box() const { return m_box; }
    bool isLeaf() const { return !m_first; }
    const QXRectPackNode* firstChild() const { return m_first.get(); }
    const QXRectPackNode* secondChild() const { return m_second.get(); }

private:
    cocos2d::CCRect m_box;
    std::unique_ptr<QXRectPackNode> m_first;
    std::unique_ptr<QXRectPackNode> m_second;
};
