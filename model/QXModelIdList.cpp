/*
 * Writes the models' ids as decimal text, the form qxAppendModelsById reads back; a null list
 * gives an empty one.
 */
#include "model/QXModelIdList.h"

USING_NS_CC;

CCArray* qxModelIdList(CCArray* models)
{
    CCArray* ids = CCArray::createWithCapacity(models ? models->count() : 0);
    CCObject* object = nullptr;
    CCARRAY_FOREACH(models, object) {
        ids->addObject(CCString::createWithFormat("%d", static_cast<int>(static_cast<QXModel*>(object)->id())));
    }
    return ids;
}
