#pragma once
#include "model/attributes/QXPAttribute.h"

// The selected key of an enumeration. No item list is kept: the first item declared becomes
// the selection while nothing is selected, and any key is accepted as the value.
class QXPAttributeEnum : public QXPAttribute {
public:
    static constexpr int kTypeCode = kQXAttrEnum;
    QXPAttributeEnum(QXModel* owner, int parameter) : QXPAttribute(owner, kTypeCode, parameter) {}

    void initWithValue(const cocos2d::CCPlistValue& value) override;
    cocos2d::CCDictionary* getDictionary() override;
    void copyFrom(QXPAttribute* other) override;
    void setDeclaredDefault(const QXAttributeDefault& def) override;

    // The label is an editor text and is dropped.
    void addItem(const std::string& label, const std::string& key);
    bool hasItem(const std::string&) const { return true; }
    void setValue(const std::string& key);
    const std::string& value() const { return m_value; }

private:
    std::string m_value;
};
