#pragma once
#include "model/flow/QXModelCompound.h"

class QXModelPolygon;
class QXModelSpriteContainer;
class QXPAttributeShape;

// Base of the asset models (characters, obstacles, powerups): a compound with a collision
// shape. The "Collision Shape" attribute owns its shape model.
class QXModelAsset : public QXModelCompound {
public:
    // The sprite container of the idle animation; none in the base. Not owned.
    virtual QXModelSpriteContainer* idleAnimationSprite() { return nullptr; }

    QXPAttributeShape* collisionShapeAttribute() const { return m_collisionShape; }
    // The shape model (a QXModelPolygon or QXModelCircle), or none.
    QXModelPolygon* shapeModel() const;
    // 0 none, 1 polygon, 2 circle.
    int shapeType() const;

    // False without a shape model or points; else the shape's validity at that scale.
    bool hasValidShape(float scaleX, float scaleY) const;
    // Has `shape` (the asset's own shape model when none is given) add its default shape for
    // that size and offset.
    void makeDefaultShape(const cocos2d::CCSize& size, const cocos2d::CCPoint& offset,
                          QXModelPolygon* shape = nullptr);
    // The same for the container's current frame size and its offset; nothing without one.
    void fitShapeToSprite(QXModelSpriteContainer* container, QXModelPolygon* shape = nullptr);

protected:
    // Declares "Collision Shape" after "Name" and gives it a new, empty polygon.
    QXModelAsset(const std::string& className, const std::string& name);

private:
    QXPAttributeShape* m_collisionShape = nullptr;
};
