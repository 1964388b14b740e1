#pragma once
#include "scene/CCNode.h"

// Marks the scene's game-field node (the scrolling camera node that holds every runtime
// object of a level), so that runtime code can recognise it among an object's ancestors.
// The world's camera node derives from it.
class QXPGameFieldNode {
public:
    virtual ~QXPGameFieldNode() = default;

    static bool isGameField(const cocos2d::CCNode* node)
    {
        return dynamic_cast<const QXPGameFieldNode*>(node) != nullptr;
    }
};

// Walks up from `node` through runtime objects and animation objects; when the walk reaches the
// game field, the z order of the last node passed (the one that sits in the game field), else 0.
int qxFieldZOrderFrom(cocos2d::CCNode* node);
