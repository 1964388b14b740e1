/*
 * Removes a model under a temporary reference, so the releases that follow act on a live object.
 */
#include "model/QXModelRemoval.h"
#include "model/QXModel.h"
#include "model/QXModelController.h"

void qxRemoveOwnedModel(QXModel* model)
{
    if (!model)
        return;
    // Read before remove(), which can change what the registry holds.
    const bool registered = QXModelController::sharedInstance()->modelById(model->id()) == model;
    model->retain();
    model->remove();
    if (registered)
        model->release();
    model->release();
}
