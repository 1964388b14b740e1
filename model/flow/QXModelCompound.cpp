/*
 * Keeps the component list and each component's owner pointer in step, and saves the list as ids.
 * Adding, inserting and removing change the list first and then call setOwner, which calls back
 * into this class; the duplicate and not-found checks end that round trip. Cloned and loaded
 * components both enter through addComponent.
 */
#include "model/flow/QXModelCompound.h"

#include <algorithm>
#include "model/QXDataAccess.h"
#include "model/flow/QXModelComponent.h"
#include "model/QXModelController.h"

USING_NS_CC;

bool QXModelCompound::contains(QXModel* component) const
{
    return std::find(m_components.begin(), m_components.end(), component) != m_components.end();
}

void QXModelCompound::addComponent(QXModel* component)
{
    if (!component || contains(component)) {
        return;
    }
    m_components.push_back(component);
    // Taking over a component that another compound lists also removes it there, through setOwner.
    if (QXModelComponent* c = dynamic_cast<QXModelComponent*>(component)) {
        c->setOwner(this);
    }
}

void QXModelCompound::insertComponent(QXModel* component, int index)
{
    if (!component || contains(component)) {
        return;
    }
    int count = static_cast<int>(m_components.size());
    // With 3 components, -1 gives 3 (append), -2 gives 2 (before the last), and -9 gives -5, which
    // the clamp turns into 0.
    int at = index < 0 ? count + 1 + index : index;
    at = std::max(0, std::min(at, count));
    m_components.insert(m_components.begin() + at, component);
    if (QXModelComponent* c = dynamic_cast<QXModelComponent*>(component)) {
        c->setOwner(this);
    }
}

void QXModelCompound::removeComponent(QXModel* component)
{
    auto it = std::find(m_components.begin(), m_components.end(), component);
    if (it == m_components.end()) {
        return;
    }
    m_components.erase(it);
    QXModelComponent* c = dynamic_cast<QXModelComponent*>(component);
    // When setOwner started the removal, the owner has already changed, so it must not be cleared
    // here.
    if (c && c->owner() == this) {
        c->setOwner(nullptr);
    }
}

QXModel* QXModelCompound::componentOfClass(const std::string& className) const
{
    for (QXModel* component : m_components) {
        if (component->classNameRef() == className) {
            return component;
        }
    }
    return nullptr;
}

void QXModelCompound::copyComponentsFrom(QXModelCompound* other)
{
    if (!other || other == this) {
        return;
    }
    std::vector<QXModel*> theirs = other->m_components;
    for (QXModel* component : theirs) {
        addComponent(component->clone());
    }
}

CCDictionary* QXModelCompound::getConnectionsDictionary()
{
    CCDictionary* dict = QXModel::getConnectionsDictionary();
    // An empty list writes no key, which the reader takes as no components.
    if (!m_components.empty()) {
        CCArray* ids = CCArray::createWithCapacity(static_cast<unsigned int>(m_components.size()));
        for (QXModel* component : m_components) {
            ids->addObject(CCString::createWithFormat("%u", component->id()));
        }
        dict->setObject(ids, "components");
    }
    return dict;
}

void QXModelCompound::initConnectionsWithDictionary(CCDictionary* entry)
{
    QXModel::initConnectionsWithDictionary(entry);
    CCArray* ids = qxArrayForKey(entry, "components");
    if (!ids) {
        return;
    }
    QXModelController* controller = QXModelController::sharedInstance();
    for (unsigned int i = 0; i < ids->count(); ++i) {
        // An element that is not text names no id (it would otherwise read as id 0).
        const CCString* text = dynamic_cast<const CCString*>(ids->objectAtIndex(i));
        if (!text) {
            continue;
        }
        unsigned int id = text->uintValue();
        // Components must be registered before this runs, since an id that finds none is skipped.
        // If two compounds list the same id, the one read later gets the component.
        if (QXModelComponent* component = controller->modelById<QXModelComponent>(id, "QXModelCompound")) {
            addComponent(component);
        }
    }
}
