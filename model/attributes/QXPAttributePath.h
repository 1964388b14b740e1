#pragma once
#include "model/attributes/QXPAttribute.h"

// A path reference kind with no state of its own; no model class of the player declares one.
class QXPAttributePath : public QXPAttribute {
public:
    static constexpr int kTypeCode = kQXAttrPath;
    QXPAttributePath(QXModel* owner, int parameter) : QXPAttribute(owner, kTypeCode, parameter) {}
};
