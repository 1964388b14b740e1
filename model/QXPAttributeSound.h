#pragma once
#include "model/QXPAttribute.h"

// Reference kind, resolved in the connections pass. Placeholder: keeps no reference yet.
class QXPAttributeSound : public QXPAttribute {
public:
    static constexpr int kTypeCode = kQXAttrSound;
    QXPAttributeSound(QXModel* owner, int parameter) : QXPAttribute(owner, kTypeCode, parameter) {}
};
