/*
 * Declares a boolean attribute that remembers its default beside its value, so that saving can
 * leave out an unchanged flag.
 */
#pragma once
#include "model/attributes/QXPAttribute.h"

// A flag with one curve per object state.
class QXPAttributeBoolean : public QXPAttribute {
public:
    static constexpr int kTypeCode = kQXAttrBoolean;
    QXPAttributeBoolean(QXModel* owner, int parameter) : QXPAttribute(owner, kTypeCode, parameter) {}

    void initWithValue(const cocos2d::CCPlistValue& value) override;
    cocos2d::CCDictionary* getDictionary() override;
    void copyFrom(QXPAttribute* other) override;
    std::vector<int> curvePointsForState(int state) override;
    std::vector<QXAnimationCurve*> curvesForState(int state) override;
    void setDeclaredDefault(const QXAttributeDefault& def) override;

    // Sets both fields, so it also discards a value set or loaded earlier, and it does not call
    // valueChanged.
    void setDefaultValue(bool value) { m_value = value; m_default = value; }
    // Passing silent as true stores the value without calling valueChanged.
    void setValue(bool value, bool silent = false);
    bool value() const { return m_value; }
    bool defaultValue() const { return m_default; }
    const QXCurveMap& curves() const { return m_curves; }

private:
    bool m_value = false;
    // The reference that getDictionary compares the value with.
    bool m_default = false;
    QXCurveMap m_curves;
};
