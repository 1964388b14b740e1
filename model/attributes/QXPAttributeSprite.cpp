/*
 * Points at a sprite container and passes m_spriteFlag to it when one is set or resolved from its
 * saved id. The flag comes from the declared default, so setDeclaredDefault has to run before
 * either of those steps for the container to receive the declared flag.
 */
#include "model/attributes/QXPAttributeSprite.h"
#include "model/attributes/QXAttributeRow.h"
#include "model/QXDataAccess.h"
#include "model/QXModelController.h"
#include "model/resources/QXModelSpriteContainer.h"

USING_NS_CC;

void QXPAttributeSprite::setValue(QXModelSpriteContainer* container)
{
    m_container = container;
    if (m_container)
        m_container->setTextureFlag(m_spriteFlag);
    // The owner is told before valueChanged() runs, and both happen even when the container is
    // cleared with null.
    if (m_owner)
        m_owner->attributeChanged(this);
    valueChanged();
}

void QXPAttributeSprite::initConnectionsWithDictionary(CCDictionary* value)
{
    const CCString* text = qxNonEmptyValue(value, "value");
    if (!text)
        return;
    QXModel* model = QXModelController::sharedInstance()->modelById(text->uintValue());
    // A model of another class gives null here, which drops the earlier container and logs the
    // mismatch.
    m_container = dynamic_cast<QXModelSpriteContainer*>(model);
    if (m_container)
        m_container->setTextureFlag(m_spriteFlag);
    else
        debugLog("[QXPAttributeSprite] - object type id mismatch");
}

CCDictionary* QXPAttributeSprite::getConnectionsDictionary()
{
    CCDictionary* dict = QXPAttribute::getConnectionsDictionary();
    if (dict && m_container)
        dict->setObject(CCString::createWithFormat("%d", static_cast<int>(m_container->id())), "value");
    return dict;
}

void QXPAttributeSprite::copyFrom(QXPAttribute* other)
{
    QXPAttribute::copyFrom(other);
    // The container is shared with the source, and the flag of this attribute is not passed to it
    // here.
    if (auto* sprite = dynamic_cast<QXPAttributeSprite*>(other))
        m_container = sprite->m_container;
}

void QXPAttributeSprite::setDeclaredDefault(const QXAttributeDefault& def)
{
    if (def.kind == QXAttributeDefault::kFlag)
        m_spriteFlag = def.i != 0;
}
