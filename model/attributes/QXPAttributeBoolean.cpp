/*
 * Loads, saves and copies a flag together with its per-state curves. The value is written only
 * when it differs from the default, so the declared default must be applied before initWithValue:
 * applying it later would overwrite the loaded value.
 */
#include "model/attributes/QXPAttributeBoolean.h"

#include "model/attributes/QXAttributeRow.h"
#include "model/QXDataAccess.h"

USING_NS_CC;

void QXPAttributeBoolean::setValue(bool value, bool silent)
{
    m_value = value;
    if (!silent) {
        valueChanged();
    }
}

std::vector<int> QXPAttributeBoolean::curvePointsForState(int state)
{
    return curveKeyFrames(m_curves, state);
}

// The list holds one curve at most, and the map keeps ownership of it.
std::vector<QXAnimationCurve*> QXPAttributeBoolean::curvesForState(int state)
{
    QXAnimationCurve* curve = curveOfState(m_curves, state);
    return curve ? std::vector<QXAnimationCurve*>{curve} : std::vector<QXAnimationCurve*>();
}

void QXPAttributeBoolean::initWithValue(const CCPlistValue& value)
{
    QXPAttribute::initWithValue(value);
    // Without a "value" entry the flag keeps what it had, normally the declared default. An
    // "animations" array replaces the whole map instead of being merged into it.
    if (CCPlistValue text = value.nonEmptyText("value")) {
        m_value = text.boolValue();
    }
    if (CCPlistValue list = value.arrayForKey("animations")) {
        m_curves = curvesFromArray(list);
    }
}

CCDictionary* QXPAttributeBoolean::getDictionary()
{
    CCDictionary* dict = QXPAttribute::getDictionary();
    // With a default of true, a false flag is saved as "value" = "0" and a true one leaves the key
    // out.
    if (m_value != m_default) {
        dict->setObject(CCString::createWithFormat("%d", m_value ? 1 : 0), "value");
    }
    if (CCArray* list = curvesToArray(m_curves)) {
        dict->setObject(list, "animations");
    }
    return dict;
}

void QXPAttributeBoolean::copyFrom(QXPAttribute* other)
{
    QXPAttribute::copyFrom(other);
    QXPAttributeBoolean* source = dynamic_cast<QXPAttributeBoolean*>(other);
    if (!source) {
        return;
    }
    // The default is not copied, so the copy is saved by comparison with its own default.
    m_value = source->m_value;
    if (!source->m_curves.empty()) {
        m_curves = copyCurves(source->m_curves);
    }
}

void QXPAttributeBoolean::setDeclaredDefault(const QXAttributeDefault& def)
{
    // Defaults of other kinds are ignored.
    if (def.kind == QXAttributeDefault::kFlag) {
        setDefaultValue(def.i != 0);
    }
}
