#pragma once
#include "model/attributes/QXPAttribute.h"

class QXModelPolygon;

// Owns (retains) a collision shape model, read from the attributes file with the owner.
// Shape types: 0 none, 1 QXModelPolygon, 2 QXModelCircle.
class QXPAttributeShape : public QXPAttribute {
public:
    static constexpr int kTypeCode = kQXAttrShape;
    QXPAttributeShape(QXModel* owner, int parameter) : QXPAttribute(owner, kTypeCode, parameter) {}
    ~QXPAttributeShape() override;

    QXModelPolygon* value() const { return m_shape; }
    int shapeType() const { return m_shapeType; }
    // Retains the model (none clears); the type follows its class name.
    void setShapeModel(QXModelPolygon* shape);
    // A new, unregistered shape model of that type with one reference for the caller, or none.
    static QXModelPolygon* createShapeModel(int type);

    // "shapeType" replaces the shape model with a new one of that type, which reads the same
    // dictionary.
    void initWithValue(const cocos2d::CCPlistValue& value) override;
    // The shape model's own entry merged in, plus "shapeType".
    cocos2d::CCDictionary* getDictionary() override;
    // A registered copy of the other's shape model.
    void copyFrom(QXPAttribute* other) override;

private:
    QXModelPolygon* m_shape = nullptr;
    int m_shapeType = 0;
};
