/*
 * Keeps one selected key and stores it in the plist under "selectedStringValue". A declared text
 * default goes through addItem, so it takes effect only while the selection is empty, whereas
 * setValue and initWithValue overwrite whatever is there.
 */
#include "model/attributes/QXPAttributeEnum.h"

#include "model/attributes/QXAttributeRow.h"

USING_NS_CC;

void QXPAttributeEnum::addItem(const std::string&, const std::string& key)
{
    if (m_value.empty()) {
        m_value = key;
        valueChanged();
    }
}

void QXPAttributeEnum::setValue(const std::string& key)
{
    m_value = key;
    valueChanged();
}

void QXPAttributeEnum::initWithValue(const CCPlistValue& value)
{
    QXPAttribute::initWithValue(value);
    m_value = value.valueForKey("selectedStringValue").text();
    valueChanged();
}

CCDictionary* QXPAttributeEnum::getDictionary()
{
    CCDictionary* dict = QXPAttribute::getDictionary();
    dict->setObject(CCString::create(m_value), "selectedStringValue");
    return dict;
}

void QXPAttributeEnum::copyFrom(QXPAttribute* other)
{
    QXPAttribute::copyFrom(other);
    if (QXPAttributeEnum* source = dynamic_cast<QXPAttributeEnum*>(other)) {
        // Assigned directly, without the valueChanged() call that setValue makes.
        m_value = source->m_value;
    }
}

void QXPAttributeEnum::setDeclaredDefault(const QXAttributeDefault& def)
{
    // The pointer test matters because addItem takes std::string, which must not be built from
    // null.
    if (def.kind == QXAttributeDefault::kText && def.text) {
        addItem(def.text, def.text);
    }
}
