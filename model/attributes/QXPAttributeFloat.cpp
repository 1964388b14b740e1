/*
 * Holds a number with a variation and per-state curves, and moves them between memory and the
 * plist. Values set from code pass through clamp, while loading and copying assign m_value
 * directly. Saving omits a number that equals its default, and loading keeps the current number
 * when its key is missing, so the declared default has to be in place before initWithValue runs.
 */
#include "model/attributes/QXPAttributeFloat.h"

#include "base/DebugLog.h"
#include "model/attributes/QXAttributeRow.h"
#include "model/QXDataAccess.h"
#include "model/QXNumeric.h"

USING_NS_CC;

float QXPAttributeFloat::clamp(float value) const
{
    // The upper bound is tested last and wins if the bounds cross: with min 5 and max 3, a value
    // of 4 becomes 5 and then 3. NaN fails both comparisons and is returned unchanged.
    if (value <= m_min) {
        value = m_min;
    }
    if (value > m_max) {
        value = m_max;
    }
    return value;
}

void QXPAttributeFloat::setDefaultValue(float value)
{
    m_value = clamp(value);
    // The default is the clamped number, not the argument: with a maximum of 1, passing 2 makes
    // both fields 1, so getDictionary sees no difference to write.
    m_default = m_value;
}

void QXPAttributeFloat::setDefaultVariableValue(float variation)
{
    m_variation = variation;
    // This call runs while m_defaultVariation still holds the previous default.
    valueChanged();
    m_defaultVariation = variation;
}

void QXPAttributeFloat::setValue(float value, bool silent)
{
    m_value = clamp(value);
    if (!silent) {
        valueChanged();
    }
}

void QXPAttributeFloat::setIntValue(int value)
{
    m_value = clamp(static_cast<float>(value));
    valueChanged();
}

int QXPAttributeFloat::intValue() const
{
    return qxTruncToInt(m_value);
}

float QXPAttributeFloat::randomValue() const
{
    // The sum is not clamped: value 10 with variation 2 gives results from 8 to 12 even when m_max
    // is 10.
    return m_value + qxRandSigned() * m_variation;
}

float QXPAttributeFloat::valueAtTime(float time, int state) const
{
    return curveValueAt(m_curves, state, time);
}

void QXPAttributeFloat::addCurveKey(float value, float time, int state)
{
    addCurvePoint(m_curves, state, value, time);
}

std::vector<int> QXPAttributeFloat::curvePointsForState(int state)
{
    return curveKeyFrames(m_curves, state);
}

std::vector<QXAnimationCurve*> QXPAttributeFloat::curvesForState(int state)
{
    QXAnimationCurve* curve = curveOfState(m_curves, state);
    // A state without a curve gives an empty vector, not a vector holding null.
    return curve ? std::vector<QXAnimationCurve*>{curve} : std::vector<QXAnimationCurve*>();
}

void QXPAttributeFloat::setCurvesForState(QXCurveList curves, int state)
{
    // Only the first curve is used. An empty list or a null first entry leaves the state's present
    // curve in place.
    if (!curves.empty() && curves.front()) {
        m_curves[state] = std::move(curves.front());
    }
}

void QXPAttributeFloat::initWithValue(const CCPlistValue& value)
{
    QXPAttribute::initWithValue(value);
    if (CCPlistValue text = value.nonEmptyText("value")) {
        m_value = text.floatValue();
    }
    if (CCPlistValue text = value.nonEmptyText("variableValue")) {
        m_variation = text.floatValue();
    }
    if (CCPlistValue text = value.nonEmptyText("useDefault")) {
        m_useDefault = text.boolValue();
    }
    // Missing means false here, so reloading clears an earlier true. The other flags and numbers
    // keep their value when their key is missing.
    CCPlistValue empty = value.nonEmptyText("isEmpty");
    m_empty = empty ? empty.boolValue() : false;
    if (CCPlistValue text = value.nonEmptyText("useDefaultVarible")) {
        m_useDefaultVariation = text.boolValue();
    }
    if (CCPlistValue list = value.arrayForKey("animations")) {
        // The whole map is replaced, so a state that the list does not name loses its curve.
        m_curves = curvesFromArray(list);
    }
}

CCDictionary* QXPAttributeFloat::getDictionary()
{
    CCDictionary* dict = QXPAttribute::getDictionary();
    // The comparison is exact, and the omitted value is recovered only by a reader whose attribute
    // has the same default.
    if (m_value != m_default) {
        dict->setObject(CCString::createWithFormat("%f", m_value), "value");
    }
    if (m_variation != m_defaultVariation) {
        dict->setObject(CCString::createWithFormat("%f", m_variation), "variableValue");
    }
    if (!m_useDefault) {
        dict->setObject(CCString::createWithFormat("%d", 0), "useDefault");
    }
    if (m_empty) {
        dict->setObject(CCString::createWithFormat("%d", 1), "isEmpty");
    }
    if (!m_useDefaultVariation) {
        dict->setObject(CCString::createWithFormat("%d", 0), "useDefaultVarible");
    }
    if (CCArray* list = curvesToArray(m_curves)) {
        dict->setObject(list, "animations");
    }
    return dict;
}

void QXPAttributeFloat::copyFrom(QXPAttribute* other)
{
    QXPAttribute::copyFrom(other);
    QXPAttributeFloat* source = dynamic_cast<QXPAttributeFloat*>(other);
    if (!source) {
        return;
    }
    // The bounds and both defaults stay this attribute's own, so a later save compares the copied
    // numbers with the defaults of the target, not those of the source.
    m_value = source->m_value;
    m_variation = source->m_variation;
    m_empty = source->m_empty;
    m_useDefault = source->m_useDefault;
    m_useDefaultVariation = source->m_useDefaultVariation;
    // A source without any curves leaves the existing ones here untouched.
    if (!source->m_curves.empty()) {
        m_curves = copyCurves(source->m_curves);
    }
}

void QXPAttributeFloat::debugPrint()
{
    debugLog("name: %s - %f", m_name.c_str(), m_value);
}

void QXPAttributeFloat::setDeclaredDefault(const QXAttributeDefault& def)
{
    if (def.kind != QXAttributeDefault::kNumber) {
        return;
    }
    setDefaultValue(def.a);
    // Zero counts as no variation declared: a = 5, b = 0 sets the value to 5 and leaves the
    // variation as it was.
    if (def.b != 0.0f) {
        setDefaultVariableValue(def.b);
    }
}
