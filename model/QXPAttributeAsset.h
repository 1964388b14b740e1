#pragma once
#include "model/QXPAttribute.h"

// Reference kind, resolved in the connections pass. Placeholder: keeps no reference yet.
class QXPAttributeAsset : public QXPAttribute {
public:
    static constexpr int kTypeCode = kQXAttrAsset;
    QXPAttributeAsset(QXModel* owner, int parameter) : QXPAttribute(owner, kTypeCode, parameter) {}
};
