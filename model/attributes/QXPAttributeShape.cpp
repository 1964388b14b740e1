/*
 * Owns one shape model together with its type number and stores both in a single dictionary.
 * Assigning a model derives the type from its class, while loading goes the other way and creates
 * the model from the stored type. The model held is released whenever another takes its place.
 */
#include "model/attributes/QXPAttributeShape.h"
#include "model/QXDataAccess.h"
#include "model/resources/QXModelPolygon.h"

USING_NS_CC;

namespace {

int typeOf(const QXModelPolygon* shape)
{
    if (!shape)
        return 0;
    if (shape->isClass("QXModelPolygon"))
        return 1;
    if (shape->isClass("QXModelCircle"))
        return 2;
    return 0;
}

}  // namespace

QXPAttributeShape::~QXPAttributeShape()
{
    CC_SAFE_RELEASE(m_shape);
}

void QXPAttributeShape::setShapeModel(QXModelPolygon* shape)
{
    // Retaining first matters when the same model is set again: releasing first could destroy it
    // before it is stored.
    CC_SAFE_RETAIN(shape);
    CC_SAFE_RELEASE(m_shape);
    m_shape = shape;
    m_shapeType = typeOf(shape);
    valueChanged();
}

QXModelPolygon* QXPAttributeShape::createShapeModel(int type)
{
    if (type == 1)
        return new QXModelPolygon();
    if (type == 2)
        return new QXModelCircle();
    return nullptr;
}

void QXPAttributeShape::initWithValue(const CCPlistValue& value)
{
    QXPAttribute::initWithValue(value);
    CCPlistValue type = value.nonEmptyText("shapeType");
    // Without "shapeType" the present shape and type both stay.
    if (!type)
        return;
    m_shapeType = type.intValue();
    QXModelPolygon* shape = createShapeModel(m_shapeType);
    CC_SAFE_RELEASE(m_shape);
    // The reference from createShapeModel is taken over, so no retain is needed here. Type 0
    // leaves no shape.
    m_shape = shape;
    if (m_shape)
        m_shape->initWithEntry(value);
}

CCDictionary* QXPAttributeShape::getDictionary()
{
    CCDictionary* dict = QXPAttribute::getDictionary();
    if (m_shape)
        mergeDictionary(dict, m_shape->getDictionary());
    // Set after the merge, so this type stands even if the shape's entry has the same key.
    dict->setObject(CCString::createWithFormat("%d", m_shapeType), "shapeType");
    return dict;
}

void QXPAttributeShape::copyFrom(QXPAttribute* other)
{
    QXPAttribute::copyFrom(other);
    auto* shape = dynamic_cast<QXPAttributeShape*>(other);
    // A source without a shape does not clear the one held here.
    if (!shape || !shape->m_shape)
        return;
    setShapeModel(static_cast<QXModelPolygon*>(shape->m_shape->clone()));
}
