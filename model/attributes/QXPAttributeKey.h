#pragma once
#include "model/attributes/QXPAttribute.h"

// A key binding in the Qt::Key numbering; -1 is no key.
class QXPAttributeKey : public QXPAttribute {
public:
    static constexpr int kTypeCode = kQXAttrKey;
    QXPAttributeKey(QXModel* owner, int parameter) : QXPAttribute(owner, kTypeCode, parameter) {}

    // An absent "value" reads as 0, not as "keep".
    void initWithValue(const cocos2d::CCPlistValue& value) override;
    cocos2d::CCDictionary* getDictionary() override;
    void copyFrom(QXPAttribute* other) override;
    void setDeclaredDefault(const QXAttributeDefault& def) override;

    void setDefaultValue(int key);
    void setValue(int key);
    int value() const { return m_value; }
    int defaultValue() const { return m_default; }

private:
    int m_value = -1;
    int m_default = -1;
};
