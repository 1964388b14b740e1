/*
 * Declares the color value and the attribute that holds it; reading, writing and copying treat its
 * four components as one unit.
 */
#pragma once
#include "model/attributes/QXPAttribute.h"

// Four components on a 0 to 255 scale in the data.
struct QXColor {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;
};

class QXPAttributeColor : public QXPAttribute {
public:
    static constexpr int kTypeCode = kQXAttrColor;
    QXPAttributeColor(QXModel* owner, int parameter) : QXPAttribute(owner, kTypeCode, parameter) {}

    // An absent component reads as 0.
    void initWithValue(const cocos2d::CCPlistValue& value) override;
    cocos2d::CCDictionary* getDictionary() override;
    void copyFrom(QXPAttribute* other) override;
    void setDeclaredDefault(const QXAttributeDefault& def) override;

    // Meant for setup before loading, since it overwrites the color and notifies nobody.
    void setDefaultColor(float r, float g, float b, float a);
    void setColor(float r, float g, float b, float a);
    // The reference follows later changes to the attribute; copy it to keep a color.
    const QXColor& color() const { return m_color; }

private:
    QXColor m_color;
};
