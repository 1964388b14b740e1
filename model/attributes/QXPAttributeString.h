/*
 * Keeps a current text beside its declared default, so loading or copying replaces the first and
 * leaves the second for comparison.
 */
#pragma once
#include "model/attributes/QXPAttribute.h"

// A text; an absent "value" reads as empty text.
class QXPAttributeString : public QXPAttribute {
public:
    static constexpr int kTypeCode = kQXAttrString;
    QXPAttributeString(QXModel* owner, int parameter) : QXPAttribute(owner, kTypeCode, parameter) {}

    void initWithValue(const cocos2d::CCPlistValue& value) override;
    cocos2d::CCDictionary* getDictionary() override;
    void copyFrom(QXPAttribute* other) override;
    void setDeclaredDefault(const QXAttributeDefault& def) override;

    // Overwrites the current text as well, so calling this after a load discards the loaded text.
    // It does not call valueChanged.
    void setDefaultValue(const std::string& text) { m_value = text; m_default = text; }
    void setValue(const std::string& text);
    // Returns a copy, which stays as it is when the attribute changes later; the reference from
    // valueRef follows the change.
    std::string value() const { return m_value; }
    // For readers that run every frame: no copy.
    const std::string& valueRef() const { return m_value; }
    const std::string& defaultValue() const { return m_default; }

private:
    std::string m_value;
    std::string m_default;
};
