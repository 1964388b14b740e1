/*
 * Moves one text between memory and its plist entry: the base class handles the common fields
 * first, then "value" is read or written here. Of the methods here, setValue alone calls
 * valueChanged; loading, copying and defaulting assign the text directly.
 */
#include "model/attributes/QXPAttributeString.h"

#include "model/attributes/QXAttributeRow.h"

USING_NS_CC;

void QXPAttributeString::setValue(const std::string& text)
{
    m_value = text;
    valueChanged();
}

void QXPAttributeString::initWithValue(const CCPlistValue& value)
{
    QXPAttribute::initWithValue(value);
    m_value = value.valueForKey("value").text();
}

CCDictionary* QXPAttributeString::getDictionary()
{
    CCDictionary* dict = QXPAttribute::getDictionary();
    dict->setObject(CCString::create(m_value), "value");
    return dict;
}

void QXPAttributeString::copyFrom(QXPAttribute* other)
{
    QXPAttribute::copyFrom(other);
    // An attribute of another kind leaves the text as it was. The declared default is not copied
    // here.
    if (QXPAttributeString* source = dynamic_cast<QXPAttributeString*>(other)) {
        m_value = source->m_value;
    }
}

void QXPAttributeString::setDeclaredDefault(const QXAttributeDefault& def)
{
    // Other kinds of row default are ignored, and a null text counts as empty.
    if (def.kind == QXAttributeDefault::kText) {
        setDefaultValue(def.text ? def.text : "");
    }
}
