#pragma once
// Lists of model ids in connections entries ("children", "sprites" ...).
#include "model/QXDataAccess.h"
#include "model/QXModel.h"
#include "model/QXModelController.h"

// The "%d" ids of the models in the list, in order.
cocos2d::CCArray* qxModelIdList(cocos2d::CCArray* models);

// Appends, in order, every id of the list under the key that names a T. A key that holds no
// list and elements that are not text read as absent; an id that names a model of another
// class counts as missing and logs "[owner] - object type id mismatch".
template <class T>
void qxAppendModelsById(cocos2d::CCDictionary* entry, const char* key, cocos2d::CCArray* target,
                        const char* owner)
{
    cocos2d::CCArray* ids = qxArrayForKey(entry, key);
    if (!ids)
        return;
    for (unsigned int i = 0; i < ids->count(); ++i) {
        const int id = qxStringAt(ids, i)->intValue();
        if (id <= 0)
            continue;
        if (T* model = QXModelController::sharedInstance()->modelById<T>(static_cast<unsigned int>(id), owner))
            target->addObject(model);
    }
}
