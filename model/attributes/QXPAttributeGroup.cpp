/*
 * Forwards update, show and hide to a retained list of child attributes, with the base class
 * handling the group's own show and hide first. Copying pairs children by index, so two groups
 * need the same child order for a full copy.
 */
#include "model/attributes/QXPAttributeGroup.h"

USING_NS_CC;

// The array from new starts with one reference, which the destructor gives back. Releasing the
// array also drops its hold on the children.
QXPAttributeGroup::QXPAttributeGroup(QXModel* owner, int parameter)
    : QXPAttribute(owner, kTypeCode, parameter), m_children(new CCArray())
{
}

QXPAttributeGroup::~QXPAttributeGroup()
{
    m_children->release();
}

void QXPAttributeGroup::update(float dt)
{
    // The cast relies on addChild, which accepts nothing but attributes.
    for (CCObject* child : m_children->data()) {
        static_cast<QXPAttribute*>(child)->update(dt);
    }
}

void QXPAttributeGroup::show()
{
    QXPAttribute::show();
    for (CCObject* child : m_children->data()) {
        static_cast<QXPAttribute*>(child)->show();
    }
}

void QXPAttributeGroup::hide()
{
    QXPAttribute::hide();
    for (CCObject* child : m_children->data()) {
        static_cast<QXPAttribute*>(child)->hide();
    }
}

void QXPAttributeGroup::copyFrom(QXPAttribute* other)
{
    QXPAttribute::copyFrom(other);
    QXPAttributeGroup* source = dynamic_cast<QXPAttributeGroup*>(other);
    if (!source) {
        return;
    }
    // With 3 children here and 5 in the source, indexes 0 to 2 are tried and the last two are
    // ignored.
    unsigned int n = std::min(m_children->count(), source->m_children->count());
    for (unsigned int i = 0; i < n; ++i) {
        QXPAttribute* mine = static_cast<QXPAttribute*>(m_children->data()[i]);
        QXPAttribute* theirs = static_cast<QXPAttribute*>(source->m_children->data()[i]);
        if (mine->typeCode() == theirs->typeCode()) {
            mine->copyFrom(theirs);
        }
    }
}

void QXPAttributeGroup::addChild(QXPAttribute* child)
{
    m_children->addObject(child);
}
