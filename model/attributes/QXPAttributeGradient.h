#pragma once
#include <map>
#include "model/attributes/QXPAttributeColor.h"

// Colour stops by position.
class QXPAttributeGradient : public QXPAttribute {
public:
    static constexpr int kTypeCode = kQXAttrGradient;
    QXPAttributeGradient(QXModel* owner, int parameter) : QXPAttribute(owner, kTypeCode, parameter) {}

    // Each element of "gradients" sets the stop at its "pos"; stops not named keep their colour.
    void initWithValue(const cocos2d::CCPlistValue& value) override;
    cocos2d::CCDictionary* getDictionary() override;
    void copyFrom(QXPAttribute* other) override;

    void setStop(float position, const QXColor& color) { m_stops[position] = color; }
    const std::map<float, QXColor>& stops() const { return m_stops; }
    int extra() const { return m_extra; }
    void setExtra(int extra) { m_extra = extra; }

private:
    std::map<float, QXColor> m_stops;
    int m_extra = 0;
};
