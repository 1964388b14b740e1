#pragma once
#include "model/QXPAttribute.h"

// Reference kind, resolved in the connections pass. Placeholder: keeps no reference yet.
class QXPAttributeAnimation : public QXPAttribute {
public:
    static constexpr int kTypeCode = kQXAttrAnimation;
    QXPAttributeAnimation(QXModel* owner, int parameter) : QXPAttribute(owner, kTypeCode, parameter) {}
};
