/*
 * Stores a key code beside its default and exchanges the code with the plist. The default is not
 * saved or copied, so it comes from setDefaultValue alone.
 */
#include "model/attributes/QXPAttributeKey.h"

#include "model/attributes/QXAttributeRow.h"

USING_NS_CC;

void QXPAttributeKey::setDefaultValue(int key)
{
    m_value = key;
    // Runs before m_default is updated.
    valueChanged();
    m_default = key;
}

void QXPAttributeKey::setValue(int key)
{
    m_value = key;
    valueChanged();
}

void QXPAttributeKey::initWithValue(const CCPlistValue& value)
{
    QXPAttribute::initWithValue(value);
    m_value = value.valueForKey("value").intValue();
}

CCDictionary* QXPAttributeKey::getDictionary()
{
    CCDictionary* dict = QXPAttribute::getDictionary();
    // Written even when it equals the default, because an absent key loads as 0 and would turn an
    // unset -1 into 0.
    dict->setObject(CCString::createWithFormat("%d", m_value), "value");
    return dict;
}

void QXPAttributeKey::copyFrom(QXPAttribute* other)
{
    QXPAttribute::copyFrom(other);
    if (QXPAttributeKey* source = dynamic_cast<QXPAttributeKey*>(other)) {
        m_value = source->m_value;
    }
}

void QXPAttributeKey::setDeclaredDefault(const QXAttributeDefault& def)
{
    if (def.kind == QXAttributeDefault::kKey) {
        setDefaultValue(def.i);
    }
}
