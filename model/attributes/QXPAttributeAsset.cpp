/*
 * Stores a plain pointer to a model and saves it as the model's id under "value". Loading turns
 * the id back into a pointer through the controller, so the target must be registered before the
 * connections are read.
 */
#include "model/attributes/QXPAttributeAsset.h"
#include "model/QXDataAccess.h"
#include "model/QXModel.h"
#include "model/QXModelController.h"

USING_NS_CC;

void QXPAttributeAsset::setValue(QXModel* model)
{
    m_value = model;
    valueChanged();
}

void QXPAttributeAsset::initConnectionsWithDictionary(CCDictionary* value)
{
    const CCString* text = qxNonEmptyValue(value, "value");
    if (!text)
        return;
    // An id below 1 clears the reference, while a missing or empty entry keeps it. Unlike
    // setValue, loading does not call valueChanged.
    const int id = text->intValue();
    m_value = id > 0 ? QXModelController::sharedInstance()->modelById(static_cast<unsigned int>(id)) : nullptr;
}

CCDictionary* QXPAttributeAsset::getConnectionsDictionary()
{
    CCDictionary* dict = QXPAttribute::getConnectionsDictionary();
    if (dict && m_value)
        dict->setObject(CCString::createWithFormat("%d", static_cast<int>(m_value->id())), "value");
    return dict;
}

void QXPAttributeAsset::copyFrom(QXPAttribute* other)
{
    QXPAttribute::copyFrom(other);
    // Both attributes then point to the same model; nothing is cloned or retained.
    if (auto* asset = dynamic_cast<QXPAttributeAsset*>(other))
        m_value = asset->m_value;
}
