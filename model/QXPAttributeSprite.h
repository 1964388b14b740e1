#pragma once
#include "model/QXPAttribute.h"

// Reference kind, resolved in the connections pass. Placeholder: keeps no reference yet.
class QXPAttributeSprite : public QXPAttribute {
public:
    static constexpr int kTypeCode = kQXAttrSprite;
    QXPAttributeSprite(QXModel* owner, int parameter) : QXPAttribute(owner, kTypeCode, parameter) {}
};
