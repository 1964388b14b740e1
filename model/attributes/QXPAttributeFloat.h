/*
 * Declares a bounded number whose current value, default and variation are stored apart, so that
 * saving can write only what differs. The bounds start at the full finite float range and are
 * applied at the moment a value is set, so they need to be in place before the values they should
 * limit.
 */
#pragma once
#include <cfloat>
#include "model/attributes/QXPAttribute.h"

// A float with bounds, a random variation and one curve per object state.
class QXPAttributeFloat : public QXPAttribute {
public:
    static constexpr int kTypeCode = kQXAttrFloat;
    QXPAttributeFloat(QXModel* owner, int parameter) : QXPAttribute(owner, kTypeCode, parameter) {}

    void initWithValue(const cocos2d::CCPlistValue& value) override;
    cocos2d::CCDictionary* getDictionary() override;
    void copyFrom(QXPAttribute* other) override;
    void debugPrint() override;
    std::vector<int> curvePointsForState(int state) override;
    std::vector<QXAnimationCurve*> curvesForState(int state) override;
    // Takes over the first curve of the list; further entries are ignored.
    void setCurvesForState(QXCurveList curves, int state) override;
    void setDeclaredDefault(const QXAttributeDefault& def) override;

    // Clamps, then stores value and default; no notification.
    void setDefaultValue(float value);
    // Sets the variation and its default together and, unlike setDefaultValue, calls
    // valueChanged().
    void setDefaultVariableValue(float variation);
    // A silent call still clamps; it only skips valueChanged().
    void setValue(float value, bool silent = false);
    void setIntValue(int value);
    // Changing a bound does not touch the stored value: 8 stays 8 after setMax(5) until the next
    // set call clamps it.
    void setMin(float min) { m_min = min; }
    void setMax(float max) { m_max = max; }
    void setEmpty(bool empty) { m_empty = empty; }
    void setUseDefault(bool useDefault) { m_useDefault = useDefault; }
    void setUseDefaultVariation(bool useDefault) { m_useDefaultVariation = useDefault; }

    float value() const { return m_value; }
    // Truncated toward zero; NaN and out-of-range values are clamped first.
    int intValue() const;
    // value + (r / 32767 * 2 - 1) * variation with r in 0..32767.
    float randomValue() const;
    // Gives 0 when the state has no curve.
    float valueAtTime(float time, int state) const;
    void addCurveKey(float value, float time, int state);

    float minValue() const { return m_min; }
    float maxValue() const { return m_max; }
    // A stored flag that is independent of the number in m_value.
    bool isEmpty() const { return m_empty; }
    bool useDefault() const { return m_useDefault; }
    bool useDefaultVariation() const { return m_useDefaultVariation; }
    float defaultValue() const { return m_default; }
    float defaultVariation() const { return m_defaultVariation; }
    float variation() const { return m_variation; }
    const QXCurveMap& curves() const { return m_curves; }

private:
    float clamp(float value) const;

    // The lowest finite float is -FLT_MAX; FLT_MIN is the smallest positive normal number.
    float m_min = -FLT_MAX;
    float m_max = FLT_MAX;
    bool m_empty = false;
    // Starts true, and getDictionary writes the key only when it is false.
    bool m_useDefault = true;
    bool m_useDefaultVariation = true;
    float m_default = 0.0f;
    float m_defaultVariation = 0.0f;
    float m_variation = 0.0f;
    float m_value = 0.0f;
    QXCurveMap m_curves;
};
