#pragma once
#include "model/attributes/QXPAttribute.h"

// Section heading over other attributes of the same model. Reads nothing from its value
// dictionary, not even "visible"; show, hide and update pass on to the children.
class QXPAttributeGroup : public QXPAttribute {
public:
    static constexpr int kTypeCode = kQXAttrGroup;
    QXPAttributeGroup(QXModel* owner, int parameter);
    ~QXPAttributeGroup() override;

    void update(float dt) override;
    void initWithValue(const cocos2d::CCPlistValue&) override {}
    void show() override;
    void hide() override;
    // Child by child, over the smaller of the two child counts, and only where both children
    // are of the same kind.
    void copyFrom(QXPAttribute* other) override;

    // Retained.
    void addChild(QXPAttribute* child);
    cocos2d::CCArray* children() const { return m_children; }

private:
    cocos2d::CCArray* m_children;
};
