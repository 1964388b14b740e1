/*
 * Holds a point, its variation and two separate curve maps, one for each axis. addCurveKey feeds
 * both maps at the same time, while loading, copying and setCurvesForState can change one axis
 * without the other. Saving always writes the value but leaves out a zero variation and flags in
 * their initial state. Loading keeps the present value for missing keys, except for the two empty
 * flags, which fall back to false.
 */
#include "model/attributes/QXPAttributePoint.h"

#include "base/DebugLog.h"
#include "model/attributes/QXAttributeRow.h"
#include "model/QXDataAccess.h"
#include "model/QXNumeric.h"

USING_NS_CC;

void QXPAttributePoint::setDefaultValue(const CCPoint& value)
{
    // Stores value and default without calling valueChanged().
    m_value = value;
    m_default = value;
}

void QXPAttributePoint::setValue(const CCPoint& value, bool silent)
{
    m_value = value;
    if (!silent) {
        valueChanged();
    }
}

CCPoint QXPAttributePoint::randomValue() const
{
    // Two statements fix the order of the draws, since C++ leaves the order of evaluating function
    // arguments unspecified. With value {10,20}, variation {2,4} and draws 0.5 then -1, y is 22
    // and x is 8.
    float fy = qxRandSigned();
    float fx = qxRandSigned();
    return CCPoint(m_value.x + fx * m_variation.x, m_value.y + fy * m_variation.y);
}

CCPoint QXPAttributePoint::valueAtTime(float time, int state) const
{
    return CCPoint(curveValueAt(m_curvesX, state, time), curveValueAt(m_curvesY, state, time));
}

void QXPAttributePoint::addCurveKey(const CCPoint& value, float time, int state)
{
    // Both axes get a key at the same time, which keeps their key frames aligned for
    // curvePointsForState.
    addCurvePoint(m_curvesX, state, value.x, time);
    addCurvePoint(m_curvesY, state, value.y, time);
}

std::vector<int> QXPAttributePoint::curvePointsForState(int state)
{
    // A key frame that exists only on the Y curve is not reported.
    return curveKeyFrames(m_curvesX, state);
}

std::vector<QXAnimationCurve*> QXPAttributePoint::curvesForState(int state)
{
    QXAnimationCurve* x = curveOfState(m_curvesX, state);
    QXAnimationCurve* y = curveOfState(m_curvesY, state);
    // A state with just one axis yields nothing, so a non-empty result always has X at index 0 and
    // Y at index 1.
    if (!x || !y) {
        return {};
    }
    return {x, y};
}

void QXPAttributePoint::setCurvesForState(QXCurveList curves, int state)
{
    // The index picks the axis, in the order curvesForState returns. A null entry keeps that axis
    // as it is: {null, curve} replaces only Y.
    if (curves.size() >= 1 && curves[0]) {
        m_curvesX[state] = std::move(curves[0]);
    }
    if (curves.size() >= 2 && curves[1]) {
        m_curvesY[state] = std::move(curves[1]);
    }
}

void QXPAttributePoint::initWithValue(const CCPlistValue& value)
{
    QXPAttribute::initWithValue(value);
    if (CCPlistValue text = value.nonEmptyText("value")) {
        m_value = text.pointValue();
    }
    if (CCPlistValue text = value.nonEmptyText("variableValue")) {
        m_variation = text.pointValue();
    }
    // Both empty flags are reset when their key is missing, so an earlier true does not survive a
    // reload.
    CCPlistValue xEmpty = value.nonEmptyText("isXEmpty");
    m_xEmpty = xEmpty ? xEmpty.boolValue() : false;
    CCPlistValue yEmpty = value.nonEmptyText("isYEmpty");
    m_yEmpty = yEmpty ? yEmpty.boolValue() : false;
    if (CCPlistValue text = value.nonEmptyText("useDefault")) {
        m_useDefault = text.boolValue();
    }
    // Each axis is replaced as a whole and on its own: a dictionary with only "animationsX" leaves
    // the Y curves alone.
    if (CCPlistValue list = value.arrayForKey("animationsX")) {
        m_curvesX = curvesFromArray(list);
    }
    if (CCPlistValue list = value.arrayForKey("animationsY")) {
        m_curvesY = curvesFromArray(list);
    }
}

CCDictionary* QXPAttributePoint::getDictionary()
{
    CCDictionary* dict = QXPAttribute::getDictionary();
    // Three decimals are kept, so {1.23456,2} is written as "{1.235,2.000}". The value is written
    // even when it equals m_default.
    dict->setObject(CCString::createWithFormat("{%.3f,%.3f}", m_value.x, m_value.y), "value");
    // One non-zero component is enough to write both: {0,2} becomes "{0.000,2.000}".
    if (m_variation.x != 0.0f || m_variation.y != 0.0f) {
        dict->setObject(CCString::createWithFormat("{%.3f,%.3f}", m_variation.x, m_variation.y), "variableValue");
    }
    if (m_xEmpty) {
        dict->setObject(CCString::createWithFormat("%d", 1), "isXEmpty");
    }
    if (m_yEmpty) {
        dict->setObject(CCString::createWithFormat("%d", 1), "isYEmpty");
    }
    if (!m_useDefault) {
        dict->setObject(CCString::createWithFormat("%d", 0), "useDefault");
    }
    if (CCArray* list = curvesToArray(m_curvesX)) {
        dict->setObject(list, "animationsX");
    }
    if (CCArray* list = curvesToArray(m_curvesY)) {
        dict->setObject(list, "animationsY");
    }
    return dict;
}

void QXPAttributePoint::copyFrom(QXPAttribute* other)
{
    QXPAttribute::copyFrom(other);
    QXPAttributePoint* source = dynamic_cast<QXPAttributePoint*>(other);
    if (!source) {
        return;
    }
    // m_default is not copied and stays that of this attribute.
    m_value = source->m_value;
    m_variation = source->m_variation;
    m_xEmpty = source->m_xEmpty;
    m_yEmpty = source->m_yEmpty;
    m_useDefault = source->m_useDefault;
    // Checked per axis: an axis without curves in the source keeps the curves it has here.
    if (!source->m_curvesX.empty()) {
        m_curvesX = copyCurves(source->m_curvesX);
    }
    if (!source->m_curvesY.empty()) {
        m_curvesY = copyCurves(source->m_curvesY);
    }
}

void QXPAttributePoint::debugPrint()
{
    debugLog("name: %s - {%f,%f}", m_name.c_str(), m_value.x, m_value.y);
}

void QXPAttributePoint::setDeclaredDefault(const QXAttributeDefault& def)
{
    if (def.kind == QXAttributeDefault::kPoint) {
        // The declared pair is read as a for x and b for y.
        setDefaultValue(CCPoint(def.a, def.b));
    }
}
