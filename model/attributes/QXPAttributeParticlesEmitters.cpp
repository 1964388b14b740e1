/*
 * Keeps a retained list of emitter models and treats them as its own: unlinking removes them and
 * copying clones them. The list is saved in the connections dictionary as model ids, which loading
 * looks up in the controller, so the emitters have to be registered there first. Loading and
 * copying both add through addEmitter, which filters by class.
 */
#include "model/attributes/QXPAttributeParticlesEmitters.h"
#include "model/QXModelIdList.h"
#include "model/QXModelRemoval.h"

USING_NS_CC;

QXPAttributeParticlesEmitters::QXPAttributeParticlesEmitters(QXModel* owner, int parameter)
    : QXPAttribute(owner, kTypeCode, parameter), m_emitters(new CCArray())
{
}

QXPAttributeParticlesEmitters::~QXPAttributeParticlesEmitters()
{
    m_emitters->release();
}

void QXPAttributeParticlesEmitters::addEmitter(QXModel* emitter)
{
    // The null test lets callers pass the result of a lookup or clone unchecked.
    if (emitter && emitter->isClass(kEmitterClass))
        m_emitters->addObject(emitter);
}

void QXPAttributeParticlesEmitters::initConnectionsWithDictionary(CCDictionary* value)
{
    CCArray* ids = qxArrayForKey(value, "emitters");
    if (!ids)
        return;
    QXModelController* controller = QXModelController::sharedInstance();
    // Ids are appended to the present list in file order; the list is not cleared first.
    for (unsigned int i = 0; i < ids->count(); ++i)
        addEmitter(controller->modelById(qxStringAt(ids, i)->uintValue()));
}

CCDictionary* QXPAttributeParticlesEmitters::getConnectionsDictionary()
{
    CCDictionary* dict = QXPAttribute::getConnectionsDictionary();
    // A null dictionary from the base is passed on, and an empty list writes no key.
    if (!dict || m_emitters->count() == 0)
        return dict;
    CCArray* ids = CCArray::createWithCapacity(m_emitters->count());
    CCObject* object = nullptr;
    CCARRAY_FOREACH(m_emitters, object) {
        ids->addObject(CCString::createWithFormat("%u", static_cast<QXModel*>(object)->id()));
    }
    dict->setObject(ids, "emitters");
    return dict;
}

void QXPAttributeParticlesEmitters::unlink()
{
    // The copy retains the models while the member list is emptied, so each one is still alive
    // when it is removed, and m_emitters no longer changes during the loop.
    CCArray* emitters = CCArray::createWithArray(m_emitters);
    m_emitters->removeAllObjects();
    CCObject* object = nullptr;
    CCARRAY_FOREACH(emitters, object) {
        qxRemoveOwnedModel(static_cast<QXModel*>(object));
    }
}

void QXPAttributeParticlesEmitters::copyFrom(QXPAttribute* other)
{
    QXPAttribute::copyFrom(other);
    // Comes before the type test, so the present emitters are removed even when the source is of
    // another kind.
    unlink();
    auto* source = dynamic_cast<QXPAttributeParticlesEmitters*>(other);
    if (!source)
        return;
    CCObject* object = nullptr;
    CCARRAY_FOREACH(source->m_emitters, object) {
        addEmitter(static_cast<QXModel*>(object)->clone());
    }
}
