/*
 * Loads, saves and copies colour stops held in a map sorted by position. Loading merges into the
 * stops already present, while copying replaces the whole map. A position identifies its stop, so
 * it can occur only once.
 */
#include "model/attributes/QXPAttributeGradient.h"

#include "model/QXDataAccess.h"

USING_NS_CC;

void QXPAttributeGradient::initWithValue(const CCPlistValue& value)
{
    QXPAttribute::initWithValue(value);
    for (CCPlistCursor c(value.arrayForKey("gradients")); c.next();) {
        const CCPlistValue& stop = c.value();
        // An element that is not a dictionary is skipped and the rest are still read.
        if (!stop.isDict()) {
            continue;
        }
        // floatValue never yields NaN, so the position is a valid map key.
        float position = stop.valueForKey("pos").floatValue();
        // When two elements share a position such as 0.5, the later one wins.
        m_stops[position] = QXColor{stop.valueForKey("r").floatValue(), stop.valueForKey("g").floatValue(),
                                    stop.valueForKey("b").floatValue(), stop.valueForKey("a").floatValue()};
    }
}

CCDictionary* QXPAttributeGradient::getDictionary()
{
    CCDictionary* dict = QXPAttribute::getDictionary();
    // Without stops the "gradients" key is left out, and reading such a dictionary changes no
    // stops.
    if (m_stops.empty()) {
        return dict;
    }
    CCArray* list = CCArray::createWithCapacity(static_cast<unsigned int>(m_stops.size()));
    for (const auto& stop : m_stops) {
        CCDictionary* element = CCDictionary::create();
        // Six decimals are written, so 0.1234561 and 0.1234564 both become "0.123456" and load as
        // one stop.
        element->setObject(CCString::createWithFormat("%f", stop.first), "pos");
        element->setObject(CCString::createWithFormat("%f", stop.second.r), "r");
        element->setObject(CCString::createWithFormat("%f", stop.second.g), "g");
        element->setObject(CCString::createWithFormat("%f", stop.second.b), "b");
        element->setObject(CCString::createWithFormat("%f", stop.second.a), "a");
        list->addObject(element);
    }
    dict->setObject(list, "gradients");
    return dict;
}

void QXPAttributeGradient::copyFrom(QXPAttribute* other)
{
    QXPAttribute::copyFrom(other);
    if (QXPAttributeGradient* source = dynamic_cast<QXPAttributeGradient*>(other)) {
        m_stops = source->m_stops;
        // Copying is what carries m_extra across; neither initWithValue nor getDictionary touches
        // it.
        m_extra = source->m_extra;
    }
}
