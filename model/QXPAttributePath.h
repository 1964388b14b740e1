#pragma once
#include "model/QXPAttribute.h"

// Reference kind, resolved in the connections pass. Placeholder: keeps no reference yet.
class QXPAttributePath : public QXPAttribute {
public:
    static constexpr int kTypeCode = kQXAttrPath;
    QXPAttributePath(QXModel* owner, int parameter) : QXPAttribute(owner, kTypeCode, parameter) {}
};
