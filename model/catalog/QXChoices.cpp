/*
 * Rebuilds enum choice lists from fixed keys or registered models while preserving the selected
 * key. The model helpers forward to the controller at each call and keep no list of their own.
 */
#include "model/catalog/QXChoices.h"

#include "model/QXModelController.h"

USING_NS_CC;

void qxRefreshChoices(QXPAttributeEnum* attribute, const std::function<void()>& offer)
{
    const std::string kept = attribute->value();
    // With an empty key, the first item offered may become the selection; the last line replaces
    // it with the remembered key, even if that was empty.
    attribute->setValue(std::string());
    offer();
    attribute->setValue(kept);
}

void qxOfferKeys(QXPAttributeEnum* attribute, std::initializer_list<const char*> keys)
{
    for (const char* key : keys)
        attribute->addItem(key, key);
}

void qxOfferModelIds(QXPAttributeEnum* attribute, const std::string& className)
{
    for (QXModel* model : QXModelController::sharedInstance()->modelsOfClassRef(className))
        attribute->addItem(model->name(), std::to_string(model->id()));
}

int qxEnumInt(const QXPAttributeEnum* attribute)
{
    // Parsing stops at the first non-digit, so "12abc" reads as 12.
    return CCString(attribute->value()).intValue();
}

const std::vector<QXModel*>& qxModelsOfClassRef(const std::string& className)
{
    return QXModelController::sharedInstance()->modelsOfClassRef(className);
}

bool qxRefreshEnabled()
{
    return QXModelController::sharedInstance()->isRefreshEnabled();
}
