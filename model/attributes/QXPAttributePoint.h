#pragma once
#include "model/attributes/QXPAttribute.h"

// A point with a per-component random variation and X and Y curves per object state.
class QXPAttributePoint : public QXPAttribute {
public:
    static constexpr int kTypeCode = kQXAttrPoint;
    QXPAttributePoint(QXModel* owner, int parameter) : QXPAttribute(owner, kTypeCode, parameter) {}

    void initWithValue(const cocos2d::CCPlistValue& value) override;
    cocos2d::CCDictionary* getDictionary() override;
    void copyFrom(QXPAttribute* other) override;
    void debugPrint() override;
    // Key frames of the state's X curve.
    std::vector<int> curvePointsForState(int state) override;
    // (X curve, Y curve) when the state has both, else empty.
    std::vector<QXAnimationCurve*> curvesForState(int state) override;
    void setCurvesForState(QXCurveList curves, int state) override;
    void setDeclaredDefault(const QXAttributeDefault& def) override;

    void setDefaultValue(const cocos2d::CCPoint& value);
    void setValue(const cocos2d::CCPoint& value, bool silent = false);
    void setVariableValue(const cocos2d::CCPoint& variation) { m_variation = variation; }
    void setUseDefault(bool useDefault) { m_useDefault = useDefault; }
    void setXEmpty(bool empty) { m_xEmpty = empty; }
    void setYEmpty(bool empty) { m_yEmpty = empty; }

    const cocos2d::CCPoint& value() const { return m_value; }
    // The variation, not the value.
    const cocos2d::CCPoint& variableValue() const { return m_variation; }
    const cocos2d::CCPoint& defaultValue() const { return m_default; }
    bool isXEmpty() const { return m_xEmpty; }
    bool isYEmpty() const { return m_yEmpty; }
    bool useDefault() const { return m_useDefault; }
    // Y takes the first draw, X the second.
    cocos2d::CCPoint randomValue() const;
    // A component without a curve for the state is 0.
    cocos2d::CCPoint valueAtTime(float time, int state) const;
    void addCurveKey(const cocos2d::CCPoint& value, float time, int state);
    const QXCurveMap& curvesX() const { return m_curvesX; }
    const QXCurveMap& curvesY() const { return m_curvesY; }

private:
    cocos2d::CCPoint m_variation;
    cocos2d::CCPoint m_value;
    cocos2d::CCPoint m_default;
    bool m_xEmpty = false;
    bool m_yEmpty = false;
    bool m_useDefault = true;
    QXCurveMap m_curvesX;
    QXCurveMap m_curvesY;
};
