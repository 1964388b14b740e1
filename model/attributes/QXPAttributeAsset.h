#pragma once
#include "model/attributes/QXPAttribute.h"

// Refers to a model of any class (registry-owned, not retained), resolved in the connections
// pass. Readers check the class they need where they use it.
class QXPAttributeAsset : public QXPAttribute {
public:
    static constexpr int kTypeCode = kQXAttrAsset;
    QXPAttributeAsset(QXModel* owner, int parameter) : QXPAttribute(owner, kTypeCode, parameter) {}

    QXModel* value() const { return m_value; }
    void setValue(QXModel* model);

    void initConnectionsWithDictionary(cocos2d::CCDictionary* value) override;
    cocos2d::CCDictionary* getConnectionsDictionary() override;
    void copyFrom(QXPAttribute* other) override;

private:
    QXModel* m_value = nullptr;
};
