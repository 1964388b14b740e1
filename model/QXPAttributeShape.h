#pragma once
#include "model/QXPAttribute.h"

// Reference kind, resolved in the connections pass. Placeholder: keeps no reference yet.
class QXPAttributeShape : public QXPAttribute {
public:
    static constexpr int kTypeCode = kQXAttrShape;
    QXPAttributeShape(QXModel* owner, int parameter) : QXPAttribute(owner, kTypeCode, parameter) {}
};
