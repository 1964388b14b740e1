#pragma once
#include "model/attributes/QXPAttribute.h"

class QXModelSound;

// Refers to a sound model (registry-owned, not retained), resolved in the connections pass.
class QXPAttributeSound : public QXPAttribute {
public:
    static constexpr int kTypeCode = kQXAttrSound;
    QXPAttributeSound(QXModel* owner, int parameter) : QXPAttribute(owner, kTypeCode, parameter) {}

    QXModelSound* value() const { return m_value; }
    void setValue(QXModelSound* sound);

    // An id that names a model of another class counts as none.
    void initConnectionsWithDictionary(cocos2d::CCDictionary* value) override;
    cocos2d::CCDictionary* getConnectionsDictionary() override;
    void copyFrom(QXPAttribute* other) override;

private:
    QXModelSound* m_value = nullptr;
};
