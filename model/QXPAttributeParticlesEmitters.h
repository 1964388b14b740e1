#pragma once
#include "model/QXPAttribute.h"

// Reference kind, resolved in the connections pass. Placeholder: keeps no reference yet.
class QXPAttributeParticlesEmitters : public QXPAttribute {
public:
    static constexpr int kTypeCode = kQXAttrParticlesEmitters;
    QXPAttributeParticlesEmitters(QXModel* owner, int parameter) : QXPAttribute(owner, kTypeCode, parameter) {}
};
