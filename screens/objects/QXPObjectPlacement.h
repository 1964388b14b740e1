#pragma once
#include "base/ccTypes.h"

namespace cocos2d {
class CCNode;
}
class QXModelObject;

// Rotation, scale and position of the model at (time, track) on the node; the position through
// the screen edges when `stickToEdge`.
void qxpPlaceFromModel(cocos2d::CCNode* node, QXModelObject* model, float time, int track, bool stickToEdge);
// A model opacity clamped to 0..1 as a byte, truncated.
GLubyte qxpOpacityByte(float opacity);
// The node and every one of its ancestors are visible (the test menus make before taking a
// touch): hidden controls take no touches.
bool qxpVisibleInTree(cocos2d::CCNode* node);
