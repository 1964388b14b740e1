#pragma once
#include "model/QXPAttribute.h"

// Reference kind, resolved in the connections pass. Placeholder: keeps no reference yet.
class QXPAttributeAction : public QXPAttribute {
public:
    static constexpr int kTypeCode = kQXAttrAction;
    QXPAttributeAction(QXModel* owner, int parameter) : QXPAttribute(owner, kTypeCode, parameter) {}
};
