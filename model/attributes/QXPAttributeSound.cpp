/*
 * Keeps a plain pointer to a sound model and saves it as the model's id. Loading looks the id up
 * in the controller, so the sounds must be registered before the connections pass.
 */
#include "model/attributes/QXPAttributeSound.h"
#include "model/QXDataAccess.h"
#include "model/QXModelIdList.h"
#include "model/resources/QXModelSound.h"

USING_NS_CC;

void QXPAttributeSound::setValue(QXModelSound* sound)
{
    m_value = sound;
    valueChanged();
}

void QXPAttributeSound::initConnectionsWithDictionary(CCDictionary* value)
{
    const CCString* text = qxNonEmptyValue(value, "value");
    // No id text means the present sound is kept.
    if (!text)
        return;
    m_value = QXModelController::sharedInstance()->modelById<QXModelSound>(text->uintValue(), "QXPAttributeSound");
}

CCDictionary* QXPAttributeSound::getConnectionsDictionary()
{
    CCDictionary* dict = QXPAttribute::getConnectionsDictionary();
    // Without a sound the key is left out.
    if (dict && m_value)
        dict->setObject(CCString::createWithFormat("%u", m_value->id()), "value");
    return dict;
}

void QXPAttributeSound::copyFrom(QXPAttribute* other)
{
    QXPAttribute::copyFrom(other);
    if (auto* sound = dynamic_cast<QXPAttributeSound*>(other)) {
        // Both attributes then refer to the same sound model; it is not cloned.
        m_value = sound->m_value;
        valueChanged();
    }
}
