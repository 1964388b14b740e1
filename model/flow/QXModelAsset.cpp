/*
 * Ties a compound to the collision shape held in one of its attributes. The constructor puts a
 * fresh polygon in that attribute, and the other methods read the shape back through it, so a
 * model set there later is the one they use. Fitting a shape to a sprite ends in makeDefaultShape
 * with the frame size and offset.
 */
#include "model/flow/QXModelAsset.h"
#include "model/resources/QXModelPolygon.h"
#include "model/resources/QXModelSpriteContainer.h"
#include "model/attributes/QXPAttributeShape.h"

USING_NS_CC;

QXModelAsset::QXModelAsset(const std::string& className, const std::string& name)
    : QXModelCompound(className, name)
{
    m_collisionShape = static_cast<QXPAttributeShape*>(addAttribute("Collision Shape", kQXAttrShape, 0, nullptr, 0));
    QXModelPolygon* shape = new QXModelPolygon();
    m_collisionShape->setShapeModel(shape);
    // The attribute keeps the polygon, so the reference from new is given up here.
    shape->release();
}

QXModelPolygon* QXModelAsset::shapeModel() const
{
    return m_collisionShape->value();
}

int QXModelAsset::shapeType() const
{
    return m_collisionShape->shapeType();
}

bool QXModelAsset::hasValidShape(float scaleX, float scaleY) const
{
    QXModelPolygon* shape = shapeModel();
    if (!shape || shape->isEmpty())
        return false;
    return shape->isValidAtScale(scaleX, scaleY);
}

void QXModelAsset::makeDefaultShape(const CCSize& size, const CCPoint& offset, QXModelPolygon* shape)
{
    if (!shape)
        shape = shapeModel();
    if (shape)
        shape->addDefaultShape(size, offset);
}

void QXModelAsset::fitShapeToSprite(QXModelSpriteContainer* container, QXModelPolygon* shape)
{
    if (container)
        makeDefaultShape(container->currentFrameSize(), container->offset(), shape);
}
