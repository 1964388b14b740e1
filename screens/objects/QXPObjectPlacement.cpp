/*
 * Shared helpers that copy a model's curve values onto a node, convert opacity to a byte and test
 * visibility up the parent chain.
 */
#include "screens/objects/QXPObjectPlacement.h"

#include <algorithm>

#include "model/flow/QXModelObject.h"
#include "scene/CCNode.h"

USING_NS_CC;

void qxpPlaceFromModel(CCNode* node, QXModelObject* model, float time, int track, bool stickToEdge)
{
    node->setRotation(model->rotation(time, track));
    const CCPoint scale = model->scale(time, track);
    node->setScaleX(scale.x);
    node->setScaleY(scale.y);
    node->setPosition(stickToEdge ? model->screenPosition(time, track) : model->position(time, track));
}

GLubyte qxpOpacityByte(float opacity)
{
    // The clamp comes before the cast because converting an out-of-range float to a byte is
    // undefined; 0.5 becomes 127.
    return static_cast<GLubyte>(std::clamp(opacity, 0.0f, 1.0f) * 255.0f);
}

bool qxpVisibleInTree(CCNode* node)
{
    for (CCNode* at = node; at; at = at->getParent()) {
        if (!at->isVisible())
            return false;
    }
    return true;
}
