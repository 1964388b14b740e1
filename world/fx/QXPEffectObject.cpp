/*
 * Base of the effect objects: it takes its starting transform from the model and converts points
 * into the game field's coordinates.
 */
#include "world/fx/QXPEffectObject.h"

#include "model/flow/QXModelObjectAsset.h"
#include "model/resources/QXModelSpriteContainer.h"

using namespace cocos2d;

QXPEffectObject::QXPEffectObject(QXModelObjectAsset* model) : m_model(model)
{
    setTypeFlags(kObjectKindEffect);
    // Without a model the node keeps its default transform.
    if (m_model) {
        setPosition(m_model->position(0.0f, 0));
        setRotation(m_model->rotation(0.0f, 0));
        const CCPoint scale = m_model->scale(0.0f, 0);
        setScaleX(scale.x);
        setScaleY(scale.y);
    }
}

QXModelObject* QXPEffectObject::model()
{
    return m_model;
}

// Goes through world space, from the parent to the field. With an unscaled, unrotated parent at
// (100, 50) in the field, (10, 0) becomes (110, 50). A point already in field space, or one with
// no field or parent to convert by, comes back unchanged.
CCPoint QXPEffectObject::toGameField(const CCPoint& point)
{
    CCNode* field = gameFieldNode();
    CCNode* parent = getParent();
    if (!field || !parent || parent == field) {
        return point;
    }
    return field->convertToNodeSpace(parent->convertToWorldSpace(point));
}

CCTexture2D* qxEffectTexture(QXModelSpriteContainer* container)
{
    if (!container) {
        return nullptr;
    }
    if (!container->textureFlag()) {
        container->setTextureFlag(true);
    }
    return container->texture();
}
