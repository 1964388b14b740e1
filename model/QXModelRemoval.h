#pragma once

class QXModel;

// Removes a member model that its container owns (`QXModel::remove`). When the model was
// registered, the registry's reference passes to the remover, who gives it up here; the
// model lives on while other lists still retain it.
void qxRemoveOwnedModel(QXModel* model);
