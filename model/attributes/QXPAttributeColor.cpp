/*
 * Holds one color and moves its four components between the attribute and the keys "r", "g", "b"
 * and "a". No separate default is kept, so all four are written on each save, whether or not they
 * were changed.
 */
#include "model/attributes/QXPAttributeColor.h"

#include "model/attributes/QXAttributeRow.h"

USING_NS_CC;

// Replaces the current color without calling valueChanged, unlike setColor.
void QXPAttributeColor::setDefaultColor(float r, float g, float b, float a)
{
    m_color = QXColor{r, g, b, a};
}

void QXPAttributeColor::setColor(float r, float g, float b, float a)
{
    m_color = QXColor{r, g, b, a};
    valueChanged();
}

void QXPAttributeColor::initWithValue(const CCPlistValue& value)
{
    QXPAttribute::initWithValue(value);
    // Without a dictionary the color set so far stays, including a declared default.
    if (!value) {
        return;
    }
    m_color.r = value.valueForKey("r").floatValue();
    m_color.g = value.valueForKey("g").floatValue();
    m_color.b = value.valueForKey("b").floatValue();
    m_color.a = value.valueForKey("a").floatValue();
}

CCDictionary* QXPAttributeColor::getDictionary()
{
    CCDictionary* dict = QXPAttribute::getDictionary();
    // The %f format writes six decimals, so 127.5 is stored as "127.500000".
    dict->setObject(CCString::createWithFormat("%f", m_color.r), "r");
    dict->setObject(CCString::createWithFormat("%f", m_color.g), "g");
    dict->setObject(CCString::createWithFormat("%f", m_color.b), "b");
    dict->setObject(CCString::createWithFormat("%f", m_color.a), "a");
    return dict;
}

void QXPAttributeColor::copyFrom(QXPAttribute* other)
{
    QXPAttribute::copyFrom(other);
    if (QXPAttributeColor* source = dynamic_cast<QXPAttributeColor*>(other)) {
        m_color = source->m_color;
    }
}

void QXPAttributeColor::setDeclaredDefault(const QXAttributeDefault& def)
{
    if (def.kind == QXAttributeDefault::kColor) {
        // The default's fields are positional: its a is red, b green, c blue and d alpha.
        setDefaultColor(def.a, def.b, def.c, def.d);
    }
}
